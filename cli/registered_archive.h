// A DAR archive registered in the pattern store from slot 0 for as long as
// a command reads it.
#pragma once

#include <cstdint>
#include <string>

#include "kelvo/kelvo.h"

namespace kelvo::cli {

// The colour table of a registered pattern: its bitmap info plus the offset
// held in the info's first word.
const KELVOCOLOR* ColoursOf(const PATSLOT& slot);

class RegisteredArchive {
 public:
  // Throws a RunError when the file cannot be read or registers no entry.
  explicit RegisteredArchive(const std::string& path);
  ~RegisteredArchive();
  RegisteredArchive(const RegisteredArchive&) = delete;
  RegisteredArchive& operator=(const RegisteredArchive&) = delete;

  std::int32_t Count() const { return count_; }
  int Version() const { return version_; }
  // Throws a RunError unless pattern `number` is registered and 8-bit, so
  // that the master blitter draws it.
  void CheckDrawable(std::int32_t number) const;

 private:
  std::string path_;
  std::int32_t count_ = 0;
  int version_ = 0;
};

}  // namespace kelvo::cli
