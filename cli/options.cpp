/*
 * Turns a command's arguments into options and positionals, and option texts into checked numbers.
 * The constructor makes one pass and stores views in two lists, which the lookups then search, so
 * the strings behind the arguments must outlive the parsed object. The number parsers keep no
 * state and accept a text only when the whole of it is a number in range.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "cli/exit_status.h"

namespace kelvo::cli {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

const OptionSpec* Find(std::span<const OptionSpec> known, std::string_view name) {
  const auto it = std::find_if(known.begin(), known.end(),
                               [name](const OptionSpec& spec) { return spec.name == name; });
  return it == known.end() ? nullptr : &*it;
}

// A lone "-" is a positional, while "-5" counts as an option unless it follows "--" or is taken as
// an option's value.
bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

bool StripHexPrefix(std::string_view& text) {
  if (!text.starts_with("0x") && !text.starts_with("0X")) return false;
  text.remove_prefix(2);
  return true;
}

// The whole of `text` as an unsigned number in `base`; from_chars takes no
// sign or prefix for it.
std::optional<std::uint32_t> WholeUnsigned(std::string_view text, int base) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // The stop test rejects trailing text: "12x" parses as 12 but stops at the x. A value over
  // 4294967295 sets the error.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions::ParsedOptions(std::span<const std::string_view> args,
                             std::span<const OptionSpec> known) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || !LooksLikeOption(arg)) {
      positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only an argument with two dashes is split at "=": "--key=3" gives "--key" and "3", while
    // "-k=3" is looked up whole, since substr up to npos keeps everything.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const OptionSpec* spec = Find(known, name);
    if (spec == nullptr) throw UsageError("unknown option " + Quoted(name));
    // Rejecting a repeat keeps each name in given_ at most once, so Value can stop at its first
    // match.
    if (Has(name)) throw UsageError(std::string(name) + " is given twice");

    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!spec->takesValue) throw UsageError(std::string(name) + " takes no value");
      // "--name=" gives an empty value, which still counts as given.
      value = arg.substr(equals + 1);
    } else if (spec->takesValue) {
      if (i + 1 == args.size()) throw UsageError(std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like, so "-3" works as a value; the increment
      // keeps the loop from reading it again.
      value = args[++i];
    }
    given_.emplace_back(name, value);
  }
}

bool ParsedOptions::Has(std::string_view name) const { return Value(name).has_value(); }

std::optional<std::string_view> ParsedOptions::Value(std::string_view name) const {
  for (const auto& [given, value] : given_) {
    if (given == name) return value;
  }
  return std::nullopt;
}

std::string_view ParsedOptions::RequiredValue(std::string_view name) const {
  const auto value = Value(name);
  if (!value) throw UsageError(std::string(name) + " is required");
  return *value;
}

std::string_view ParsedOptions::OnlyPositional(std::string_view what) const {
  if (positionals_.empty()) throw UsageError(std::string(what) + " is missing");
  if (positionals_.size() > 1) throw UsageError("unexpected argument " + Quoted(positionals_[1]));
  return positionals_.front();
}

void ParsedOptions::RequireModeFor(std::initializer_list<std::string_view> names,
                                   std::string_view mode) const {
  for (const std::string_view name : names) {
    if (Has(name) && !Has(mode)) {
      throw UsageError(std::string(name) + " can only be used with " + std::string(mode));
    }
  }
}

bool WantsHelp(std::span<const std::string_view> args) {
  for (const std::string_view arg : args) {
    // The scan knows no option specs, so before "--" a "--help" standing as another option's value
    // counts as well.
    if (arg == "--") return false;
    if (arg == "--help") return true;
  }
  return false;
}

std::int32_t ParseInteger(std::string_view text, std::string_view option, std::int32_t min,
                          std::int32_t max) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Empty text and numbers beyond 32 bits set the error. from_chars takes a minus but no plus, so
  // "-3" can pass and "+3" cannot.
  if (error != std::errc{} || stop != end || value < min || value > max) {
    throw UsageError(std::string(option) + " must be an integer from " + std::to_string(min) +
                     " to " + std::to_string(max) + ", not " + Quoted(text));
  }
  return value;
}

std::uint32_t ParseRgb(std::string_view text, std::string_view option) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  // from_chars accepts no sign or prefix, so six characters means six digits.
  if (text.size() != 6 || error != std::errc{} || stop != end) {
    throw UsageError(std::string(option) + " must be six hexadecimal digits RRGGBB, not " +
                     Quoted(text));
  }
  return value;
}

std::uint32_t ParseUnsigned(std::string_view text, std::string_view option) {
  std::string_view digits = text;
  // The prefix is cut from digits before they are parsed: "0x10" is read as "10" in base 16,
  // giving 16, while "010" is decimal 10. The error quotes the uncut text.
  const int base = StripHexPrefix(digits) ? 16 : 10;
  const std::optional<std::uint32_t> value = WholeUnsigned(digits, base);
  if (!value) {
    throw UsageError(std::string(option) +
                     " must be a number from 0 to 4294967295, decimal or 0x hexadecimal, not " +
                     Quoted(text));
  }
  return *value;
}

std::uint32_t ParseHex32(std::string_view text, std::string_view option) {
  std::string_view digits = text;
  StripHexPrefix(digits);
  const std::optional<std::uint32_t> value = WholeUnsigned(digits, 16);
  // Leading zeros do not overflow, so the length needs its own test: "000000001" has the value 1
  // but is nine digits.
  if (!value || digits.size() > 8) {
    throw UsageError(std::string(option) + " must be 1 to 8 hexadecimal digits, not " +
                     Quoted(text));
  }
  return *value;
}

std::vector<std::int32_t> ParseIntegerList(std::string_view text, std::string_view option,
                                           std::initializer_list<std::string_view> fields,
                                           std::int32_t min, std::int32_t max) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // At the last field comma is npos, and substr cuts the oversized count to the end of the text.
    // "3,-2" gives "3" and "-2"; empty text gives one empty part.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != fields.size()) {
    std::string shape;
    for (const std::string_view field : fields) {
      if (!shape.empty()) shape += ',';
      shape += field;
    }
    throw UsageError(std::string(option) + " must be " + shape + ", not " + Quoted(text));
  }
  std::vector<std::int32_t> values;
  // The counts are equal by now, so field cannot be read past its end.
  auto field = fields.begin();
  for (const std::string_view part : parts) {
    values.push_back(
        ParseInteger(part, std::string(option) + " " + std::string(*field++), min, max));
  }
  return values;
}

}  // namespace kelvo::cli
