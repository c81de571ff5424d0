// A literal, slow transcription of the nearest-colour search's steps, kept
// apart from the library's code so that the two check each other.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::testing {

// Sorts the palette's entries by red once, then answers each call by scanning a window of reds
// that shrinks as better entries turn up. The palette is held by pointer, so it must outlive this
// object and keep its colours.
class ReferenceSearch {
 public:
  explicit ReferenceSearch(const KELVOCOLOR* palette) : palette_(palette) {
    for (int i = 0; i < 256; ++i) {
      if (i != 8 && i != 9 && i != 246 && i != 247) listed_.push_back(i);
    }
    std::stable_sort(listed_.begin(), listed_.end(),
                     [&](int a, int b) { return palette[a].red < palette[b].red; });
    // start_[r] is the first position in listed_ whose red is at least r, and start_[256] is 252,
    // one past the end. For reds 0, 0, 5, slots 1 to 5 would all hold 2.
    for (int r = 0; r <= 256; ++r) {
      start_.push_back(static_cast<int>(std::count_if(
          listed_.begin(), listed_.end(), [&](int i) { return palette[i].red < r; })));
    }
  }

  std::uint8_t operator()(int R, int G, int B, int startCandidate) const {
    auto diff = [](int c, int t) { return static_cast<std::int16_t>(std::abs(c - t)); };
    const KELVOCOLOR& b = palette_[startCandidate];
    int best = startCandidate;
    std::int16_t dR = diff(b.red, R), dG = diff(b.green, G), dB = diff(b.blue, B);
    auto bestSum = static_cast<std::int16_t>(dR + dG + dB);
    std::int16_t m = std::max({dR, dG, dB});
    int pos = start_[std::max(R - m, 0)];
    int end = start_[std::min(R + m, 255)];
    while (pos <= end && pos < 252) {
      const KELVOCOLOR& c = palette_[listed_[pos]];
      const std::int16_t g = diff(c.green, G);
      const std::int16_t bl = diff(c.blue, B);
      const std::int16_t r = diff(c.red, R);
      const auto sum = static_cast<std::int16_t>(r + g + bl);
      // The strict comparison keeps the earlier find on a tie, so the start candidate beats its
      // equals even when it is one of the four unlisted entries.
      if (g <= m && bl <= m && sum < bestSum) {
        best = listed_[pos];
        bestSum = sum;
        if (sum == 0) break;
        m = std::max({r, g, bl});
        // Skips ahead to the first red above R - m; the - 1 cancels the ++pos below. With R 100
        // and m 20 the scan goes on at red 81 or higher.
        const int lo = start_[std::max(R - m + 1, 0)];
        if (lo > pos) pos = lo - 1;
        end = start_[std::min(R + m, 256)];
      }
      ++pos;
    }
    return static_cast<std::uint8_t>(best);
  }

 private:
  const KELVOCOLOR* palette_;
  std::vector<int> listed_;
  std::vector<int> start_;
};

}  // namespace kelvo::testing
