// tintora(1) documents every option the tool's usage prints, and renders
// without a warning.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "app/qt/command_line.h"
#include "support/man_page.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

TEST(TintoraManPage, DocumentsEveryOptionTheUsagePrints) {
  const std::string source = ManPageSource(TINTORA_MAN_PAGE);
  ASSERT_TRUE(source.starts_with(".TH TINTORA 1 ")) << source.substr(0, 40);
  const std::string_view usage = tintora::qt::kUsage;
  int options = 0;
  // An option is "--" and the lowercase letters that follow it. The search goes on from the end of
  // each option, so every round moves at least two characters forward.
  for (std::size_t at = usage.find("--"); at != std::string_view::npos; at = usage.find("--", at)) {
    std::size_t end = at + 2;
    while (end < usage.size() && (std::islower(static_cast<unsigned char>(usage[end])) != 0)) ++end;
    std::string roff;
    // A man page source writes a literal hyphen as "\-", so an option --abc is looked up as
    // "\-\-abc".
    for (const char c : usage.substr(at, end - at)) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    ++options;
    EXPECT_NE(source.find(roff), std::string::npos) << usage.substr(at, end - at);
    at = end;
  }
  // Without this the test would pass if the usage held no options at all.
  EXPECT_GT(options, 0);
  // Headings of two words carry their quotes here because the source passes them to .SH as one
  // quoted argument.
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "\"EXIT STATUS\"", "\"SEE ALSO\""}) {
    EXPECT_NE(source.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
  }
}

TEST(TintoraManPage, RendersWithoutWarnings) {
  const TempDir scratch;
  const std::optional<std::string> warnings = ManPageWarnings(TINTORA_MAN_PAGE, scratch.path());
  // No value means groff could not be used; an empty string means it ran and printed no warnings.
  if (!warnings) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(*warnings, "");
}

}  // namespace
}  // namespace kelvo::testing
