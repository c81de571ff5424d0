/*
 * Loads a whole file into a string, and runs groff through the shell with its complaints sent to a
 * scratch file that the same loader reads back.
 */
#include "support/man_page.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kelvo::testing {

std::string ManPageSource(const std::filesystem::path& page) {
  std::ifstream in(page);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> ManPageWarnings(const std::filesystem::path& page,
                                           const std::filesystem::path& scratch) {
  // The shell's own lookup decides whether groff can be run.
  if (std::system("command -v groff >/dev/null 2>&1") != 0) return std::nullopt;
  const std::filesystem::path warnings = scratch / "groff_warnings.txt";
  const std::string command = "groff -man -Tutf8 -ww -z '" + page.string() + "' 2>'" +
                              warnings.string() + "'";
  const int status = std::system(command.c_str());
  std::string said = ManPageSource(warnings);
  // groff may fail or die of a signal without a word, and an empty answer would pass for a clean
  // page.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += "groff failed: " + command + "\n";
  return said;
}

}  // namespace kelvo::testing
