// Draws the sample artwork and writes it as a DAR archive with
// PatWriteDARFile: every picture becomes one entry with the archive's
// transparent key, its hot spot at the top-left corner and a name.
//
//   make_sample_archive [OUT.DAR]     (default data/samples/sample.DAR)
#include <cstdio>
#include <vector>

#include "examples/sample_archive/artwork.h"
#include "kelvo/kelvo.h"

namespace {

struct NamedPicture {
  const char* name;
  sample::PixelCanvas canvas;
};

PATDARENTRY EntryOf(const NamedPicture& picture) {
  const sample::PixelCanvas& c = picture.canvas;
  return PATDARENTRY{.pixels = c.TopRow(),
                     .stride = c.Width(),
                     .width = c.Width(),
                     .rows = c.Height(),
                     .key = sample::kKey,
                     .hotX = 0,
                     .hotY = 0,
                     .visibleRows = c.Height(),
                     .name = picture.name};
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "data/samples/sample.DAR";
  const std::vector<NamedPicture> pictures = {
      {"landscape", sample::DrawLandscape()}, {"sphere", sample::DrawSphere()},
      {"rocket", sample::DrawRocket()},       {"tree", sample::DrawTree()},
      {"coin", sample::DrawCoin()},           {"heart", sample::DrawHeart()},
  };
  std::vector<PATDARENTRY> entries;
  for (const NamedPicture& picture : pictures) entries.push_back(EntryOf(picture));
  const auto palette = sample::SamplePalette();
  if (!PatWriteDARFile(path, palette.data(), entries.data(), static_cast<int>(entries.size()))) {
    return 1;
  }
  std::printf("wrote %zu patterns to %s\n", entries.size(), path);
  return 0;
}
