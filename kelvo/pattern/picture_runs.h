// The DAR pixel form of a picture's DIB rows, made in two steps: the run
// words of every row first (which fix the pitch, the longest row's bytes),
// then the rows of runs written `pitch` apart. A slot's rebuild makes one
// picture at a time; a sheet makes all of its cells' runs before writing
// them into one block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo::pattern {

// Run words of rows, in a block that grows as they come: room for a few
// runs a row and one row's worst case to start with, doubled whenever the
// next row might not fit. Sized for every row's worst case at once, the
// block would mostly be memory never touched, which the system maps in and
// out again on every build.
class RunWords {
 public:
  // For `rows` rows of `width` pixels; no block at all for none.
  RunWords(std::uint32_t width, std::size_t rows);
  ~RunWords();
  RunWords(const RunWords&) = delete;
  RunWords& operator=(const RunWords&) = delete;

  bool Held() const { return words_ != nullptr; }
  const std::uint32_t* words() const { return words_; }
  // Room for one more row's runs after the `used` words; false when memory is short.
  bool RoomAfter(std::size_t used);
  std::uint32_t* At(std::size_t used) { return words_ + used; }
  // Words there are room for after the `used` words.
  std::size_t Room(std::size_t used) const { return size_ - used; }

 private:
  std::size_t rowCapacity_;
  std::size_t size_;  // in words
  std::uint32_t* words_;
};

// 8-bit DIB rows: row r of the picture's stored rows at first + r * stride.
struct DibRows {
  const std::uint8_t* first;
  std::ptrdiff_t stride;
  std::uint32_t width;
  std::size_t rows;
  std::int32_t key;  // -1: none
  const std::uint8_t* Row(std::size_t r) const { return first + static_cast<std::ptrdiff_t>(r) * stride; }
};

// How the runs of a picture are laid out: rows `pitch` bytes apart, each one
// run word copying the whole row unless `keyed`.
struct RunLayout {
  std::size_t pitch;
  bool keyed;
};

// Makes the run words of the picture's rows after the `used` words (moved
// past them) and gives the layout; false when memory is short. A picture
// whose key is -1 or appears nowhere needs no words: the plain layout.
bool MakePictureRuns(const DibRows& picture, RunWords& words, std::size_t& used, RunLayout& layout);

// Writes the picture's rows of runs from `out` on, `layout.pitch` apart,
// every byte of them, from the words that MakePictureRuns made at `words`;
// returns the words after the picture's.
const std::uint32_t* WritePictureRuns(const DibRows& picture, const RunLayout& layout,
                                      const std::uint32_t* words, std::uint8_t* out);

}  // namespace kelvo::pattern
