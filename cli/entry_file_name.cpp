/*
 * Formats the number with at least four digits and appends the cleaned name, if one is left;
 * replacing bytes comes before cutting, and replacing a leading dot comes last.
 */
#include "cli/entry_file_name.h"

#include <cstdio>
#include <string_view>

namespace kelvo::cli {
namespace {

// Most file systems allow 255 bytes; the number, dash and extension take 9.
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::string_view kUnsafe = "/\\:*?\"<>|";

// UTF-8 marks the later bytes of a character with the top bits 10.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string SafeName(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unsafe = byte < 0x20 || byte == 0x7F || kUnsafe.find(c) != std::string_view::npos;
    safe += unsafe ? '_' : c;
  }
  if (safe.size() > kMaxNameBytes) {
    // If a three-byte character fills bytes 199 to 201, the cut moves from 200 back to 199 and
    // drops it whole.
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && IsContinuationByte(safe[cut])) --cut;
    safe.resize(cut);
  }
  if (!safe.empty() && safe.front() == '.') safe.front() = '_';
  return safe;
}

}  // namespace

std::string EntryFileName(std::int32_t number, std::string_view name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04d", static_cast<int>(number));
  const std::string safe = SafeName(name);
  return std::string(prefix) + (safe.empty() ? "" : "-" + safe) + ".png";
}

}  // namespace kelvo::cli
