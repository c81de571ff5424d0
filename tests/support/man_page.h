// Reading manual pages and rendering them with groff, for the tests of each
// installed page.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kelvo::testing {

// The page's roff source; empty when it cannot be read.
std::string ManPageSource(const std::filesystem::path& page);

// What groff says while rendering the page with every warning on (empty
// when it renders cleanly), or nothing where groff is not installed.
// Its output goes through a file in `scratch`, which must exist.
std::optional<std::string> ManPageWarnings(const std::filesystem::path& page,
                                           const std::filesystem::path& scratch);

}  // namespace kelvo::testing
