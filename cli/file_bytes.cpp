#include "cli/file_bytes.h"

#include <algorithm>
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

// Up to `count` bytes from the start of the file; with `whole`, more than
// `count` is an error rather than the end of the read.
FileBytes Read(const std::string& path, std::size_t count, bool whole) {
  const std::string cannotRead = "cannot read '" + path + "': ";
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return {std::nullopt, cannotRead + std::strerror(errno)};

  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  while (true) {
    const std::size_t wanted = whole ? sizeof chunk : std::min(sizeof chunk, count - bytes.size());
    const std::size_t got = std::fread(chunk, 1, wanted, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (whole && bytes.size() > count) return {std::nullopt, cannotRead + "larger than 256 MiB"};
    if (got < wanted || (!whole && bytes.size() == count)) break;
  }
  if (std::ferror(file.get())) return {std::nullopt, cannotRead + std::strerror(errno)};
  return {std::move(bytes), {}};
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path) { return Read(path, kMaxFileSize, true); }

FileBytes ReadFileStart(const std::string& path, std::size_t count) {
  return Read(path, count, false);
}

}  // namespace kelvo::cli
