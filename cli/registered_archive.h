// A DAR archive registered in the pattern store from slot 0 for as long as
// a command reads it.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo::cli {

class RegisteredArchive {
 public:
  // Throws a RunError when the file cannot be read or registers no entry.
  explicit RegisteredArchive(const std::string& path);
  ~RegisteredArchive();
  RegisteredArchive(const RegisteredArchive&) = delete;
  RegisteredArchive& operator=(const RegisteredArchive&) = delete;

  std::int32_t Count() const { return count_; }
  int Version() const { return version_; }

 private:
  std::int32_t count_ = 0;
  int version_ = 0;
};

}  // namespace kelvo::cli
