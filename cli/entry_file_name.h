// The file an extracted pattern is written to: its number, and its name
// made safe to use as part of one file name in the output folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo::cli {

// "NNNN.png", or "NNNN-NAME.png" for a pattern with a non-empty name (UTF-8).
// Separators, control characters and characters that some file systems
// refuse become '_', as does a leading dot; a long name is cut at a
// character boundary so the whole stays within common file-name limits.
std::string EntryFileName(std::int32_t number, std::string_view name);

}  // namespace kelvo::cli
