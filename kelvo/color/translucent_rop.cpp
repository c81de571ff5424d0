// The translucent ROP: each (source, destination) pair becomes the palette
// entry nearest to their mix at the given opacity.
//
// A search reads its start candidate only through that candidate's
// differences from the target, and falls back to the candidate itself when
// nothing beats it (it is never accepted: that needs a strictly smaller
// sum). So two pairs with one target whose start candidates lie as far from
// it in every channel run the same search, and one's answer gives the
// other's. The table asks that of whole rows and columns when the palette
// repeats a colour, and at 50 % of a pair and its mirror when every channel
// difference is even; such pairs are copied instead of searched.
#include <algorithm>
#include <array>

#include "kelvo/color/mix.h"
#include "kelvo/color/nearest_color.h"
#include "kelvo/color/rop_index.h"
#include "kelvo/core/parallel.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"

namespace kelvo::color {
namespace {

// Which pairs are searched and where the others take their answers from.
class PairPlan {
 public:
  PairPlan(const KELVOCOLOR* palette, int first, int last, std::int32_t opacity)
      : opacity_(opacity), first_(first), last_(last) {
    // Each colour stands for itself at its first entry: among all columns,
    // and among the rows built. Sorting by colour puts those entries first.
    std::array<std::uint32_t, 256> byColour;
    for (int i = 0; i < 256; ++i) {
      const KELVOCOLOR& c = palette[i];
      byColour[i] = static_cast<std::uint32_t>(c.red << 24 | c.green << 16 | c.blue << 8 | i);
      parity_[i] = static_cast<std::uint8_t>((c.red & 1) | (c.green & 1) << 1 | (c.blue & 1) << 2);
    }
    std::sort(byColour.begin(), byColour.end());
    for (std::size_t group = 0, end; group < byColour.size(); group = end) {
      end = group;
      int rowEntry = -1;
      while (end < byColour.size() && byColour[end] >> 8 == byColour[group] >> 8) {
        const int i = static_cast<int>(byColour[end++] & 0xFF);
        column_[i] = static_cast<std::uint8_t>(byColour[group] & 0xFF);
        if (rowEntry < 0 && i >= first) rowEntry = i;
        row_[i] = static_cast<std::uint8_t>(rowEntry < 0 ? i : rowEntry);
      }
    }
  }

  std::uint8_t StartOf(int s, int d) const {
    return static_cast<std::uint8_t>(opacity_ >= 50 ? s : d);
  }
  bool StandsForItsRow(int s) const { return row_[s] == s; }
  bool StandsForItsColumn(int d) const { return column_[d] == d; }

  // At 50 % the pair (s, d) with every channel difference even mixes to the
  // target of (d, s), halfway between the two starts; the row built first
  // answers for both.
  bool MirrorsAnEarlierRow(int s, int d) const {
    return opacity_ == 50 && d < s && d >= first_ && StandsForItsRow(d) && StandsForItsColumn(d) &&
           StandsForItsColumn(s) && parity_[s] == parity_[d];
  }
  bool IsSearched(int s, int d) const {
    return StandsForItsRow(s) && StandsForItsColumn(d) && !MirrorsAnEarlierRow(s, d);
  }

  // Copies every pair not searched from the one that was, once every
  // searched pair is in the table: mirrors first, since columns of a
  // repeated colour may copy a mirrored pair, then repeated columns, then
  // repeated rows, which copy whole finished rows.
  void CopyTheRest(std::uint8_t* table) const {
    for (int s = first_; s <= last_; ++s) {
      if (!StandsForItsRow(s)) continue;
      for (int d = first_; d < s; ++d) {
        if (MirrorsAnEarlierRow(s, d)) table[RopIndex(s, d)] = Answer(table, d, s, s, d);
      }
      for (int d = 0; d < 256; ++d) {
        if (!StandsForItsColumn(d)) table[RopIndex(s, d)] = Answer(table, s, column_[d], s, d);
      }
    }
    for (int s = first_; s <= last_; ++s) {
      if (StandsForItsRow(s)) continue;
      for (int d = 0; d < 256; ++d) table[RopIndex(s, d)] = Answer(table, row_[s], d, s, d);
    }
  }

 private:
  // The answer of pair (s, d) from that of the pair (fromS, fromD) that
  // runs the same search.
  std::uint8_t Answer(const std::uint8_t* table, int fromS, int fromD, int s, int d) const {
    const std::uint8_t answer = table[RopIndex(fromS, fromD)];
    return answer == StartOf(fromS, fromD) ? StartOf(s, d) : answer;
  }

  std::int32_t opacity_;
  int first_, last_;
  std::array<std::uint8_t, 256> row_, column_, parity_;
};

void SearchTranslucentRow(const PairPlan& plan, const RedIndex& index, const KELVOCOLOR* palette,
                          std::uint8_t* row, int source, std::int32_t opacity) {
  const KELVOCOLOR& s = palette[source];
  std::array<Target, 256> targets;
  std::array<std::uint8_t, 256> starts;
  std::array<std::uint8_t, 256> columns;
  std::array<std::uint8_t, 256> answers;
  std::size_t count = 0;
  for (int d = 0; d < 256; ++d) {
    if (!plan.IsSearched(source, d)) continue;
    const KELVOCOLOR& dst = palette[d];
    targets[count] = {MixChannel(dst.red, s.red, opacity), MixChannel(dst.green, s.green, opacity),
                      MixChannel(dst.blue, s.blue, opacity)};
    // The nearer end of the mix is the better first guess.
    starts[count] = plan.StartOf(source, d);
    columns[count++] = static_cast<std::uint8_t>(d);
  }
  FindNearestMany(index, palette, std::span(targets).first(count), std::span(starts).first(count),
                  answers.data());
  for (std::size_t i = 0; i < count; ++i) row[columns[i]] = answers[i];
}

}  // namespace
}  // namespace kelvo::color

extern "C" void TranslucentRop(const KELVOCOLOR* palette, uint8_t* table, uint8_t first,
                               uint8_t last, int32_t opacity) {
  using namespace kelvo::color;
  if (table == nullptr) return kelvo::Fail(KELVO_ERR_ROP_NOT_CREATED, "TranslucentRop");
  if (opacity == 100) {
    for (int s = first; s <= last; ++s) VisibleRop(table, static_cast<uint8_t>(s));
    return;
  }
  if (opacity == 0) {
    for (int s = first; s <= last; ++s) TransparentRop(table, static_cast<uint8_t>(s));
    return;
  }
  const RedIndex index(palette);
  const PairPlan plan(palette, first, last, opacity);
  std::array<std::uint8_t, 256> searchedRows;
  int rows = 0;
  for (int s = first; s <= last; ++s) {
    if (plan.StandsForItsRow(s))
      searchedRows[static_cast<std::size_t>(rows++)] = static_cast<std::uint8_t>(s);
  }
  // Below this many rows another thread costs more than it saves.
  constexpr int kRowsPerThread = 8;
  kelvo::ForEachInParallel(0, rows - 1, kRowsPerThread, [&](int item) {
    const int s = searchedRows[static_cast<std::size_t>(item)];
    SearchTranslucentRow(plan, index, palette, table + RopIndex(s, 0), s, opacity);
  });
  plan.CopyTheRest(table);
}
