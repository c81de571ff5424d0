// The man page documents every command and long option the tool's help
// prints, and renders without a warning.
#include <optional>
#include <set>
#include <sstream>

#include "cli/cli_test.h"
#include "support/man_page.h"

namespace kelvo::testing {
namespace {

std::string ManSource() { return ManPageSource(KELVO_MAN_PAGE); }

// The page's text as a reader sees its words: font changes dropped, "\-" a
// hyphen.
std::string Words(const std::string& source) {
  std::string words;
  for (std::size_t i = 0; i < source.size(); ++i) {
    // A font escape is three characters, such as "\fB": two are skipped here and the third by the
    // loop's own step, so "\fBrop\fR" becomes "rop". An escape cut short by the end of the page is
    // copied as it stands.
    if (source.compare(i, 2, "\\f") == 0 && i + 2 < source.size()) {
      i += 2;
    } else if (source.compare(i, 2, "\\-") == 0) {
      // "\-\-help" becomes "--help", the spelling OptionsIn gives, so the two can be compared.
      words += '-';
      ++i;
    } else {
      words += source[i];
    }
  }
  return words;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// The names listed as "  name  what it does", one a line, in a help text.
std::set<std::string> ListedNames(const std::string& help) {
  std::set<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // A name line has exactly two spaces and then a lower-case letter. Deeper indents and option
    // lines, which start with a hyphen, are passed over; the size check comes before line[2] is
    // read.
    if (!line.starts_with("  ") || line.size() < 3 || line[2] < 'a' || line[2] > 'z') continue;
    // In "  rop  text" the next space is at 5, so three characters are taken. With no space after
    // the name, the count is still huge and substr takes the rest of the line.
    names.insert(line.substr(2, line.find(' ', 2) - 2));
  }
  return names;
}

// Every "--name" and "-o" in a help text.
std::set<std::string> OptionsIn(const std::string& help) {
  std::set<std::string> options;
  for (std::size_t at = help.find('-'); at != std::string::npos; at = help.find('-', at + 1)) {
    // A hyphen inside a word, as in "8-bit", starts no option.
    if (at > 0 && IsNameCharacter(help[at - 1])) continue;
    if (help.compare(at, 2, "--") == 0) {
      std::size_t end = at + 2;
      while (end < help.size() && IsNameCharacter(help[end])) ++end;
      if (end > at + 2) options.insert(help.substr(at, end - at));
      // The character at `end` is no hyphen, so the search may resume after it without missing an
      // option.
      at = end;
    } else if (help.compare(at, 2, "-o") == 0 &&
               (at + 2 == help.size() || !IsNameCharacter(help[at + 2]))) {
      options.insert("-o");
    }
  }
  return options;
}

class CliManPage : public CliTest {
 protected:
  // `args` is a copy, so the caller's list stays as it was; an empty list asks for the tool's own
  // help.
  std::string Help(std::vector<std::string> args) const {
    args.push_back("--help");
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
  }
};

TEST_F(CliManPage, DocumentsEveryCommandAndOptionTheHelpPrints) {
  const std::string source = ManSource();
  ASSERT_FALSE(source.empty()) << KELVO_MAN_PAGE;
  const std::string words = Words(source);

  std::vector<std::vector<std::string>> commands;
  for (const std::string& command : ListedNames(Help({}))) commands.push_back({command});
  // If the help's layout changed so that ListedNames found nothing, the loops below would pass
  // without checking anything; this stops that.
  ASSERT_GE(commands.size(), 6u);
  for (const std::string& sub : ListedNames(Help({"dar"}))) commands.push_back({"dar", sub});

  // The top-level help is read only for command names, not for options, so these two are given by
  // hand.
  std::set<std::string> options = {"--help", "--version"};
  for (const std::vector<std::string>& command : commands) {
    std::string heading = ".SS ";
    const std::string name = command.size() == 1 ? command[0] : command[0] + " " + command[1];
    // A two-word heading is quoted to make it one macro argument: .SS "dar name". The line feeds
    // around it in the search demand the whole line, so a longer heading with the same start does
    // not count.
    heading += command.size() == 1 ? name : "\"" + name + "\"";
    EXPECT_NE(source.find("\n" + heading + "\n"), std::string::npos) << "no section for " << name;
    options.merge(OptionsIn(Help(command)));
  }
  for (const std::string& option : options) {
    EXPECT_NE(words.find(option), std::string::npos) << option << " is not in the man page";
  }
}

TEST_F(CliManPage, HasTheSectionsOfAManualPage) {
  const std::string source = ManSource();
  EXPECT_TRUE(source.starts_with(".TH KELVO 1 ")) << source.substr(0, 40);
  for (const char* section :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "\"EXIT STATUS\"", "EXAMPLES"}) {
    // The leading line feed ties the request to the start of a line. The quotes around EXIT STATUS
    // are part of the line looked for.
    EXPECT_NE(source.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
  }
}

// Skipped where groff is not installed.
TEST_F(CliManPage, RendersWithoutWarnings) {
  const std::optional<std::string> warnings = ManPageWarnings(KELVO_MAN_PAGE, PathOf(""));
  if (!warnings) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(*warnings, "");
}

}  // namespace
}  // namespace kelvo::testing
