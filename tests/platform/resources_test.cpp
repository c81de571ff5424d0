/*
 * Checks how resources are found by type and name, each of which may be text or a numeric
 * identifier. Embedded resources are compared with the fixture files read from disk. Others are
 * added to the main module while the tests run and are recognised by address, so their arrays are
 * static and outlive the test that adds them. No test takes an added resource out again, so each
 * uses a type of its own.
 */
#include "kelvo/platform/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "kelvo/platform/modules.h"

namespace kelvo::platform {
namespace {

std::vector<std::uint8_t> FixtureBytes(const char* leaf) {
  std::ifstream in(std::string(KELVO_PLATFORM_TEST_DATA) + "/" + leaf, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> data) {
  return {data.begin(), data.end()};
}

TEST(ResourcesTest, BitmapResourceIsTheBmpWithoutItsFileHeader) {
  const std::vector<std::uint8_t> file = FixtureBytes("tiny_2x2.bmp");
  // Must hold before the 14-byte BMP file header is skipped: with a shorter file the unsigned
  // subtraction would wrap and begin() + 14 would run past the end.
  ASSERT_GT(file.size(), 14u);

  const auto found = FindResource(KelvoMainModule(), KELVO_RT_BITMAP, "Tiny2x2");

  ASSERT_EQ(found.size(), file.size() - 14);
  EXPECT_EQ(Bytes(found), std::vector<std::uint8_t>(file.begin() + 14, file.end()));
  // The info header's size field is little-endian, so its low byte, 40, comes first.
  EXPECT_EQ(found[0], 40);  // starts with the info header's size
}

struct Lookup {
  const char* type;
  const char* name;

  // Null is tested first, then identifiers, because an identifier is a number in pointer form and
  // must not be read as text. For identifier 42 the name text is "#42", and the + 1 drops the hash
  // to give "id 42".
  static std::string Describe(const char* text) {
    if (!text) return "null";
    if (KELVO_IS_RESOURCE_ID(text)) return std::string("id ") + (ResourceNameText(text).c_str() + 1);
    return "'" + std::string(text) + "'";
  }
  // GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a
  // failing case.
  friend void PrintTo(const Lookup& l, std::ostream* os) {
    *os << Describe(l.type) << " " << Describe(l.name);
  }
};

class RawLookupTest : public ::testing::TestWithParam<Lookup> {};

TEST_P(RawLookupTest, FindsTheEmbeddedBytes) {
  const auto found = FindResource(KelvoMainModule(), GetParam().type, GetParam().name);
  EXPECT_EQ(Bytes(found), FixtureBytes("raw_16.bin"));
}

// ASCII case does not matter, and an identifier and its "#number" text are interchangeable in type
// and name alike. The same fixture bytes are expected under the text name and under number 42.
INSTANTIATE_TEST_SUITE_P(Spellings, RawLookupTest,
                         ::testing::Values(Lookup{"ROP", "RawSample"}, Lookup{"rop", "RAWSAMPLE"},
                                           Lookup{"Rop", "rawsample"},
                                           Lookup{KELVO_RT_RCDATA, KELVO_RESOURCE_ID(42)},
                                           Lookup{"#10", "#42"}, Lookup{KELVO_RT_RCDATA, "#42"},
                                           Lookup{"#10", KELVO_RESOURCE_ID(42)}));

class MissLookupTest : public ::testing::TestWithParam<Lookup> {};

TEST_P(MissLookupTest, FindsNothing) {
  EXPECT_TRUE(FindResource(KelvoMainModule(), GetParam().type, GetParam().name).empty());
}

// Near misses: a name one letter short, a type one letter long, and BITMAP as text, which is not
// the KELVO_RT_BITMAP identifier. "10" without a hash stays plain text, "#42x" is not a number,
// and null on either side finds nothing.
INSTANTIATE_TEST_SUITE_P(Misses, MissLookupTest,
                         ::testing::Values(Lookup{"ROP", "RawSampl"}, Lookup{"ROPS", "RawSample"},
                                           Lookup{"BITMAP", "Tiny2x2"},
                                           Lookup{KELVO_RT_RCDATA, "Tiny2x2"}, Lookup{"10", "42"},
                                           Lookup{KELVO_RT_RCDATA, KELVO_RESOURCE_ID(43)},
                                           Lookup{"#10", "#42x"}, Lookup{"ROP", nullptr},
                                           Lookup{nullptr, "RawSample"}));

TEST(ResourcesTest, NullModuleMeansTheMainModule) {
  EXPECT_EQ(FindResource(nullptr, "ROP", "RawSample").data(),
            FindResource(KelvoMainModule(), "ROP", "RawSample").data());
}

TEST(ResourcesTest, OtherModulesDoNotShareTheMainModulesResources) {
  RegisterModule("KELVO-RESOURCE-TEST.DLL", {});
  KELVOMODULE other = LoadModule("KELVO-RESOURCE-TEST.DLL");
  ASSERT_NE(other, nullptr);
  // The main module does have this resource, so an empty result shows that the search does not
  // fall back to it.
  EXPECT_TRUE(FindResource(other, "ROP", "RawSample").empty());
  FreeModule(other);
}

TEST(ResourcesTest, OnlyAsciiLettersAreComparedWithoutCase) {
  static const std::uint8_t data[] = {1, 2, 3};
  // The accented letters must match byte for byte, while the ASCII letters around them may differ
  // in case. So "Étype" finds the entry, but "éTYPE" does not.
  AddMainModuleResource("ÉTYPE", "nameÀ", data, sizeof data);

  EXPECT_EQ(FindResource(nullptr, "Étype", "NAMEÀ").data(), data);
  EXPECT_TRUE(FindResource(nullptr, "éTYPE", "nameÀ").empty());
  EXPECT_TRUE(FindResource(nullptr, "ÉTYPE", "nameà").empty());
}

TEST(ResourcesTest, IdentifierTextStandsForTheNumberOnlyWhenItIsOne) {
  static const std::uint8_t idData[] = {7};
  static const std::uint8_t textData[] = {8};
  AddMainModuleResource("#300", "#65535", idData, sizeof idData);
  // 65535 is the largest identifier, so "#65536" is kept as text and found only by that spelling.
  // Cut to 16 bits it would become 0, which the last check rules out.
  AddMainModuleResource("#300", "#65536", textData, sizeof textData);

  EXPECT_EQ(FindResource(nullptr, KELVO_RESOURCE_ID(300), KELVO_RESOURCE_ID(65535)).data(), idData);
  EXPECT_EQ(FindResource(nullptr, KELVO_RESOURCE_ID(300), "#65536").data(), textData);
  EXPECT_TRUE(FindResource(nullptr, KELVO_RESOURCE_ID(300), KELVO_RESOURCE_ID(0)).empty());
}

TEST(ResourcesTest, NameTextShowsIdentifiersAsHashNumbers) {
  EXPECT_STREQ(ResourceNameText(KELVO_RESOURCE_ID(123)).c_str(), "#123");
  EXPECT_STREQ(ResourceNameText(KELVO_RESOURCE_ID(65535)).c_str(), "#65535");
  EXPECT_STREQ(ResourceNameText("ROP1").c_str(), "ROP1");
  EXPECT_STREQ(ResourceNameText("#77").c_str(), "#77");
}

}  // namespace
}  // namespace kelvo::platform
