// Archive images built byte by byte, so reader tests show their fault on
// their face.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::testing {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& bytes, int value);

// Entry headers: the first 8 bytes, then optional longer forms.
Bytes Header(int width, int rows, int pitch, int key);
Bytes HeaderWithHotSpot(int width, int rows, int pitch, int key, int hotX, int hotY, int visible);
// Adds the name field (the name, its zero byte) and, when bits > 0, the bits byte and 3 extras.
Bytes HeaderWithName(int width, int rows, int pitch, int key, const std::string& name, int bits);

// Rows given top row first, each as a list of pixels with -1 for transparent
// (the key); written bottom row first in runs with the given pitch.
Bytes RunRows(const std::vector<std::vector<int>>& rowsTopFirst, int pitch);

class DarImage {
 public:
  explicit DarImage(int version) : version_(version) {}
  DarImage& Add(Bytes header, Bytes data);
  DarImage& Count(int count);
  DarImage& TableOffset(std::uint32_t offset);
  Bytes Build() const;

 private:
  struct Entry {
    Bytes header, data;
  };
  int version_;
  int count_ = -1;
  std::uint32_t tableOffset_ = 4;
  std::vector<Entry> entries_;
};

}  // namespace kelvo::testing
