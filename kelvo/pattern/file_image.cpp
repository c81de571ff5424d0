// Whole files read into memory blocks, as archive and bitmap images.
#include <cstdio>

#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"

extern "C" {

void* PatLoadFile(const char* path, uint32_t* outSize) {
  kelvo::platform::InputFile file;
  if (path == nullptr || !file.Open(path)) {
    // A fixed buffer: a report must not itself need memory. It holds as much
    // as a report can show.
    char subject[384];
    std::snprintf(subject, sizeof subject, "%s -> %ld", path != nullptr ? path : "",
                  file.LastError());
    return kelvo::Fail(KELVO_ERR_FILE_OPEN, subject, nullptr);
  }
  const std::int64_t size = file.Size();
  if (size < 0 || size > UINT32_MAX) return kelvo::Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  void* block = kelvo::platform::AllocateBlock(static_cast<std::size_t>(size));
  if (block == nullptr) return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, path, nullptr);
  if (file.ReadFromStart(block, static_cast<std::size_t>(size)) != static_cast<std::size_t>(size)) {
    kelvo::platform::FreeBlock(block);
    return kelvo::Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  }
  if (outSize != nullptr) *outSize = static_cast<uint32_t>(size);
  return block;
}

void PatFreeFile(void* block) { kelvo::platform::FreeBlock(block); }

}  // extern "C"
