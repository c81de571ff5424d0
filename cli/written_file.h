// Whole output files written through the library's file layer, which keeps
// the old file whole when the new one cannot be written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kelvo::cli {

// A RunError "cannot write 'PATH': REASON" when the file cannot be written.
void WriteWholeFileOrThrow(const std::string& path, std::span<const std::uint8_t> bytes);

// The RunError for `path` and the errno a failed write left (none when 0).
[[noreturn]] void ThrowCannotWrite(const std::string& path, int error);

}  // namespace kelvo::cli
