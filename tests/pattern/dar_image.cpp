/*
 * Assembles archive images for the tests. A header helper makes an entry's header, RunRows encodes
 * its pixels, and DarImage collects such pairs until Build lays them out after the signature,
 * version, count, table offset and colour table. Nothing is validated, so a test can pass
 * inconsistent values to get a broken archive.
 */
#include "pattern/dar_image.h"

#include <cstddef>

namespace kelvo::testing {

// Low byte first. Negative values keep their two's complement bits, so -4 becomes FC FF.
void Put16(Bytes& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

Bytes Header(int width, int rows, int pitch, int key) {
  Bytes h;
  Put16(h, width);
  Put16(h, rows);
  Put16(h, pitch);
  Put16(h, key);
  return h;
}

Bytes HeaderWithHotSpot(int width, int rows, int pitch, int key, int hotX, int hotY, int visible) {
  Bytes h = Header(width, rows, pitch, key);
  Put16(h, hotX);
  Put16(h, hotY);
  Put16(h, visible);
  return h;
}

Bytes HeaderWithName(int width, int rows, int pitch, int key, const std::string& name, int bits) {
  Bytes h = HeaderWithHotSpot(width, rows, pitch, key, 0, 0, rows);
  // Counts itself, the name and the zero: "Abc" gives 5.
  h.push_back(static_cast<std::uint8_t>(name.size() + 2));
  h.insert(h.end(), name.begin(), name.end());
  h.push_back(0);
  if (bits > 0) {
    h.push_back(static_cast<std::uint8_t>(bits));
    h.insert(h.end(), {7, 8, 9});
  }
  return h;
}

Bytes RunRows(const std::vector<std::vector<int>>& rowsTopFirst, int pitch) {
  Bytes data;
  for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row) {
    const std::size_t start = data.size();
    std::size_t x = 0;
    while (x < row->size()) {
      // Each run is a skip of transparent pixels, then a copy of solid ones. The row {5, 6, -1}
      // gives (0, 2) and (1, 0), the last with no pixel bytes.
      std::size_t skip = 0, copy = 0;
      while (x + skip < row->size() && (*row)[x + skip] < 0) ++skip;
      while (x + skip + copy < row->size() && (*row)[x + skip + copy] >= 0) ++copy;
      Put16(data, static_cast<int>(skip));
      Put16(data, static_cast<int>(copy));
      for (std::size_t i = 0; i < copy; ++i) data.push_back(static_cast<std::uint8_t>((*row)[x + skip + i]));
      while ((data.size() - start) % 4 != 0) data.push_back(0xCC);
      x += skip + copy;
    }
    // Fills the row up to the pitch, or cuts it when its runs are longer.
    data.resize(start + static_cast<std::size_t>(pitch), 0xDD);
  }
  return data;
}

DarImage& DarImage::Add(Bytes header, Bytes data) {
  entries_.push_back({std::move(header), std::move(data)});
  return *this;
}

DarImage& DarImage::Count(int count) {
  count_ = count;
  return *this;
}

DarImage& DarImage::TableOffset(std::uint32_t offset) {
  tableOffset_ = offset;
  return *this;
}

Bytes DarImage::Build() const {
  Bytes image{'D', 'A', 'R', ':', '8', static_cast<std::uint8_t>(version_)};
  // A count of -1 means the real number of entries.
  Put16(image, count_ >= 0 ? count_ : static_cast<int>(entries_.size()));
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(tableOffset_ >> (8 * i)));
  for (int i = 0; i < 256; ++i) {
    image.insert(image.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i / 2), 0});
  }
  for (const Entry& e : entries_) {
    // Only version 1 stores a length before each header.
    if (version_ == 1) Put16(image, static_cast<int>(e.header.size()));
    image.insert(image.end(), e.header.begin(), e.header.end());
    image.insert(image.end(), e.data.begin(), e.data.end());
  }
  return image;
}

}  // namespace kelvo::testing
