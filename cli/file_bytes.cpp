#include "cli/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelvo::cli {
namespace {

constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileBytes ReadFileBytes(const std::string& path) {
  const std::string cannotRead = "cannot read '" + path + "': ";
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return {std::nullopt, cannotRead + std::strerror(errno)};

  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxFileSize) return {std::nullopt, cannotRead + "larger than 256 MiB"};
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) return {std::nullopt, cannotRead + std::strerror(errno)};
  return {std::move(bytes), {}};
}

}  // namespace kelvo::cli
