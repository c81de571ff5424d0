#include "kelvo/pattern/picture_runs.h"

#include <algorithm>
#include <cstring>

#include "kelvo/pattern/key_runs.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/platform/memory.h"

namespace kelvo::pattern {
namespace {

// Writes a row made by MakeRowRuns from its words, which end exactly where
// they cover its width (there is always at least one); returns the bytes
// written and moves `words` past the row's. The end is found as the words
// are written rather than kept, so that nothing but the words is stored.
std::size_t WriteRowFromWords(const std::uint32_t*& words, std::uint32_t width, const std::uint8_t* pixels,
                              std::uint8_t* out) {
  std::size_t offset = 0;
  std::uint32_t covered = 0;
  do {
    const std::uint32_t skip = *words & 0xFFFF;
    const std::uint32_t copy = *words >> 16;
    ++words;
    offset = WriteRun(out, offset, skip, copy, pixels + covered + skip);
    covered += skip + copy;
  } while (covered < width);
  return offset;
}

constexpr std::size_t kZeroBlock = 64;

}  // namespace

RunWords::RunWords(std::uint32_t width, std::size_t rows)
    : rowCapacity_(RowRunCapacity(width)),
      size_(4 * rows + rowCapacity_),
      words_(rows > 0 ? static_cast<std::uint32_t*>(platform::AllocateBlock(size_ * 4)) : nullptr) {}

RunWords::~RunWords() { platform::FreeBlock(words_); }

bool RunWords::RoomAfter(std::size_t used) {
  if (used + rowCapacity_ <= size_) return true;
  void* grown = platform::ResizeBlock(words_, 8 * size_);
  if (grown == nullptr) return false;
  words_ = static_cast<std::uint32_t*>(grown);
  size_ *= 2;
  return true;
}

bool MakePictureRuns(const DibRows& picture, RunWords& words, std::size_t& used, RunLayout& layout) {
  layout = {PlainPitch(picture.width), false};
  // A key outside the indices matches no pixel.
  if (picture.key < 0 || picture.key > 255) return true;
  const std::size_t start = used;
  std::size_t longest = 0;
  for (std::size_t r = 0; r < picture.rows;) {
    if (!words.RoomAfter(used)) return false;
    const RowsOfRuns made = MakeRowsOfRuns(picture, r, words.At(used), words.Room(used));
    layout.keyed = layout.keyed || made.keyed;
    longest = std::max(longest, made.longest);
    used += made.words;
    r += made.rows;
  }
  if (layout.keyed) {
    layout.pitch = longest;
  } else {
    used = start;  // plain rows are written without them
  }
  return true;
}

const std::uint32_t* WritePictureRuns(const DibRows& picture, const RunLayout& layout,
                                      const std::uint32_t* words, std::uint8_t* out) {
  // In locals: the byte stores might otherwise be taken to change them.
  const std::uint32_t width = picture.width;
  const std::size_t pitch = layout.pitch;
  const bool keyed = layout.keyed;
  const std::ptrdiff_t stride = picture.stride;
  const std::uint8_t* pixels = picture.first;
  std::uint8_t* const end = out + picture.rows * pitch;
  for (std::uint8_t* row = out; row != end; row += pitch, pixels += stride) {
    std::size_t written;
    if (keyed) {
      written = WriteRowFromWords(words, width, pixels, row);
    } else {
      WritePlainRow(pixels, width, row);
      written = PlainPitch(width);
    }
    // The rest of the row up to the pitch. Mostly short and of a different
    // length in every row, where a library call or a loop of stores
    // mispredicts: one block of zeros of fixed size, running on into the
    // next row, which is written after it.
    if (pitch - written <= kZeroBlock && end - row > static_cast<std::ptrdiff_t>(written + kZeroBlock)) {
      std::memset(row + written, 0, kZeroBlock);
    } else {
      std::memset(row + written, 0, pitch - written);
    }
  }
  return words;
}

}  // namespace kelvo::pattern
