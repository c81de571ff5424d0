/*
 * Checks the library's version number and the package's version string against the header's three
 * parts, where 1.2.3 encodes as 10203.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvo/kelvo.h"

namespace {

TEST(KelvoVersionTest, LibraryHeaderAndPackageGiveOneVersion) {
  EXPECT_EQ(KelvoVersion(),
            KELVO_VERSION_MAJOR * 10000 + KELVO_VERSION_MINOR * 100 + KELVO_VERSION_PATCH);
  EXPECT_EQ(std::to_string(KELVO_VERSION_MAJOR) + "." + std::to_string(KELVO_VERSION_MINOR) + "." +
                std::to_string(KELVO_VERSION_PATCH),
            KELVO_PACKAGE_VERSION);
}

}  // namespace
