// kelvo(3): a manual page with its sections that points to the installed
// reference, naming only calls the installed headers declare.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/man_page.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

const std::string kPage = KELVO_SOURCE_DIR "/docs/kelvo.3";

TEST(LibraryManPage, HasItsSectionsAndPointsToTheReference) {
  const std::string source = ManPageSource(kPage);
  ASSERT_TRUE(source.starts_with(".TH KELVO 3 ")) << source.substr(0, 40);
  for (const char* section : {"NAME", "LIBRARY", "SYNOPSIS", "DESCRIPTION", "FILES", "\"SEE ALSO\""}) {
    EXPECT_NE(source.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
  }
  EXPECT_NE(source.find("share/doc/kelvo/html/index.html"), std::string::npos);
}

// A call renamed or dropped in the headers must not live on in the page.
TEST(LibraryManPage, NamesOnlyCallsTheHeadersDeclare) {
  const std::string source = ManPageSource(kPage);
  std::string headers;
  for (const char* header :
       {"/kelvo/kelvo.h", "/kelvo/platform/kelvo_platform.h", "/hosts/sdl2/kelvo_sdl.h"}) {
    headers += ManPageSource(std::string(KELVO_SOURCE_DIR) + header);
  }
  ASSERT_FALSE(headers.empty());
  int calls = 0;
  const std::string marker = "\n.BR ";
  for (std::size_t at = source.find(marker); at != std::string::npos;
       at = source.find(marker, at + 1)) {
    const std::size_t name = at + marker.size();
    const std::size_t end = source.find(' ', name);
    if (end == std::string::npos || source.compare(end, 3, " ()") != 0) continue;
    const std::string call = source.substr(name, end - name);
    ++calls;
    EXPECT_NE(headers.find(call + "("), std::string::npos) << call << " is in no installed header";
  }
  EXPECT_GT(calls, 0);
}

TEST(LibraryManPage, RendersWithoutWarnings) {
  const TempDir scratch;
  const std::optional<std::string> warnings = ManPageWarnings(kPage, scratch.path());
  if (!warnings) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(*warnings, "");
}

}  // namespace
}  // namespace kelvo::testing
