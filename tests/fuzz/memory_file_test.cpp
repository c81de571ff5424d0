// The file the fuzz targets hand to readers that take a path: its own for
// each holder, in no folder, and read back by the library's loaders.
#include "fuzz/memory_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/image_bytes.h"
#include "kelvo/kelvo.h"
#include "cli/palette_bytes.h"

namespace kelvo::testing {
namespace {

Bytes Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MemoryFileTest, EachHolderHasItsOwnFileThatNoFolderNames) {
  MemoryFile first;
  MemoryFile second;
  EXPECT_TRUE(first.Path().starts_with("/proc/self/fd/")) << first.Path();
  EXPECT_NE(first.Path(), second.Path());
  const Bytes longer = {1, 2, 3, 4, 5};
  const Bytes shorter = {9, 8};
  ASSERT_TRUE(first.Hold(longer.data(), longer.size()));
  ASSERT_TRUE(second.Hold(shorter.data(), shorter.size()));
  EXPECT_EQ(Read(first.Path()), longer);
  EXPECT_EQ(Read(second.Path()), shorter);
  ASSERT_TRUE(first.Hold(shorter.data(), shorter.size()));
  EXPECT_EQ(Read(first.Path()), shorter) << "the next input replaces the whole content";
}

TEST(MemoryFileTest, TheLibrarysBmpLoaderReadsIt) {
  const Bytes bmp = IndexedBmpBytes({2, 2, {1, 2, 3, 4}}, SamplePalette(), 16);
  MemoryFile file;
  ASSERT_TRUE(file.Hold(bmp.data(), bmp.size()));
  void* block = PatLoadBmpFile(file.Path().c_str());
  ASSERT_NE(block, nullptr);
  PatFreeFile(block);
}

}  // namespace
}  // namespace kelvo::testing
