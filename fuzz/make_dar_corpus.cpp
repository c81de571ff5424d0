// Writes the seed corpus of dar_fuzz with the library's own archive writer:
// make_dar_corpus OUTDIR (fuzz/corpus/dar).
#include <cstdio>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"

namespace {

// Builds small 8-bit test images and writes them, with one 256-colour table, as two archives of
// one and three entries. Images with a key of 0 or more get holes in a repeating pattern, and a
// key of -1 leaves them solid. The exit code is 2 for wrong usage and 1 when a write fails.
std::vector<std::uint8_t> Pixels(int width, int rows, int key) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool hole = key >= 0 && (x * x + y) % 4 == 0;
      pixels.push_back(static_cast<std::uint8_t>(hole ? key : 1 + (x + 3 * y) % 250));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_dar_corpus OUTDIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<KELVOCOLOR> colours;
  for (int i = 0; i < 256; ++i) {
    colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2),
                       static_cast<std::uint8_t>(255 - i), 0});
  }
  const auto keyed = Pixels(7, 5, 0);
  const auto plain = Pixels(3, 2, -1);
  const auto wide = Pixels(33, 2, 9);
  const PATDARENTRY one[] = {{keyed.data(), 7, 7, 5, 0, 2, 4, 5, "one"}};
  const PATDARENTRY three[] = {{keyed.data(), 7, 7, 5, 0, -1, 1, 3, "keyed"},
                               {plain.data(), 3, 3, 2, -1, 0, 0, 2, nullptr},
                               {wide.data(), 33, 33, 2, 9, 16, 1, 2, "wide"}};
  // The && stops at the first failure, so three.dar is not tried when one.dar could not be
  // written.
  const bool ok = PatWriteDARFile((folder + "/one.dar").c_str(), colours.data(), one, 1) &&
                  PatWriteDARFile((folder + "/three.dar").c_str(), colours.data(), three, 3);
  return ok ? 0 : 1;
}
