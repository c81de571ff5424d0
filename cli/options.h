// A small argument parser shared by the commands: known options with or
// without a value ("--name value", "--name=value"), positionals, and "--"
// to end the options. Every problem is thrown as a UsageError.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::cli {

struct OptionSpec {
  std::string_view name;
  bool takesValue;
};

class ParsedOptions {
 public:
  ParsedOptions(std::span<const std::string_view> args, std::span<const OptionSpec> known);

  bool Has(std::string_view name) const;
  std::optional<std::string_view> Value(std::string_view name) const;
  std::string_view RequiredValue(std::string_view name) const;
  std::span<const std::string_view> Positionals() const { return positionals_; }
  // The one positional argument, described as `what` when it is missing.
  std::string_view OnlyPositional(std::string_view what) const;
  // Rejects each of `names` that was given without `mode`.
  void RequireModeFor(std::initializer_list<std::string_view> names, std::string_view mode) const;

 private:
  std::vector<std::pair<std::string_view, std::string_view>> given_;
  std::vector<std::string_view> positionals_;
};

// True when "--help" comes before any "--".
bool WantsHelp(std::span<const std::string_view> args);

// A decimal integer in min..max, or a UsageError naming the option.
std::int32_t ParseInteger(std::string_view text, std::string_view option, std::int32_t min,
                          std::int32_t max);
// Six hexadecimal digits RRGGBB, as red << 16 | green << 8 | blue.
std::uint32_t ParseRgb(std::string_view text, std::string_view option);
// A 32-bit unsigned number, decimal or hexadecimal after "0x".
std::uint32_t ParseUnsigned(std::string_view text, std::string_view option);
// One to eight hexadecimal digits, with or without "0x" before them.
std::uint32_t ParseHex32(std::string_view text, std::string_view option);
// Comma-separated integers in min..max, one for each of `fields` ("X", "Y"):
// "3,-2". A missing or extra field, or a bad one, is a UsageError naming it.
std::vector<std::int32_t> ParseIntegerList(std::string_view text, std::string_view option,
                                           std::initializer_list<std::string_view> fields,
                                           std::int32_t min, std::int32_t max);

}  // namespace kelvo::cli
