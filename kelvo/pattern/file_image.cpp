// Whole files read into memory blocks, as archive and bitmap images.
#include <string>

#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"

extern "C" {

void* PatLoadFile(const char* path, uint32_t* outSize) {
  kelvo::platform::InputFile file;
  if (path == nullptr || !file.Open(path)) {
    const std::string subject =
        std::string(path != nullptr ? path : "") + " -> " + std::to_string(file.LastError());
    return kelvo::Fail(KELVO_ERR_FILE_OPEN, subject.c_str(), nullptr);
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
