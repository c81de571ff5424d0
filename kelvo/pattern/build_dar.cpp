// Building a slot's DAR pixel form from its DIB rows.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/picture_runs.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/memory.h"

namespace {

using kelvo::pattern::DibStride;
using kelvo::pattern::MakePictureRuns;
using kelvo::pattern::RunLayout;
using kelvo::pattern::RunWords;
using kelvo::pattern::WritePictureRuns;

// `format` must take two integers, width then rows.
std::int32_t OutOfMemory(const char* format, const PATSLOT* slot) {
  char subject[64];
  std::snprintf(subject, sizeof subject, format, slot->width, slot->rows);
  return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, subject, 0);
}

}  // namespace

// MakePictureRuns settles the pitch, which sizes the block that WritePictureRuns then fills. On
// failure the result is 0, with the slot's pitch at the DIB stride and no colour map.
extern "C" int32_t PatBuildDAR(PATSLOT* slot) {
  const std::int32_t stride = DibStride(slot->info);
  slot->pitch = stride;
  // Cleared at once, so that a later failure does not leave the slot pointing at a map it has
  // released.
  if (slot->colorMap != nullptr) {
    KelvoColorMapRelease(slot->colorMap);
    slot->colorMap = nullptr;
  }
  const kelvo::pattern::DibRows picture{slot->dib, stride, static_cast<std::uint32_t>(slot->width),
                                        static_cast<std::size_t>(slot->rows), slot->key};
  // Without a key, zero rows are asked for, and Held is tested for keyed pictures only.
  RunWords words(picture.width, picture.key >= 0 ? picture.rows : 0);
  if (picture.key >= 0 && !words.Held()) return OutOfMemory("PatBuildDAR %dx%d", slot);
  std::size_t used = 0;
  RunLayout layout;
  if (!MakePictureRuns(picture, words, used, layout)) return OutOfMemory("PatBuildDAR %dx%d", slot);
  auto* out = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(picture.rows * layout.pitch));
  if (out == nullptr) return OutOfMemory("PatBuildDAR:%dx%d", slot);
  WritePictureRuns(picture, layout, words.words(), out);
  // The slot takes the block only once it is written; its pitch then changes from the DIB stride
  // to the layout's.
  slot->pitch = static_cast<std::int32_t>(layout.pitch);
  slot->runs = out;
  slot->colorMap = KelvoColorMapNew();
  return 1;
}
