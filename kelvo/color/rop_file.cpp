// ROP files and ROP resources: the table's 65536 bytes, nothing else.
#include <cstring>

#include "kelvo/color/rop_index.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/resources.h"

using kelvo::Fail;
using kelvo::color::kRopSize;

extern "C" {

void WriteRopToFile(const uint8_t* table, const char* path) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "WriteRopToFile");
  if (path == nullptr) return Fail(KELVO_ERR_FILE_OPEN, "");
  // Written beside the target and renamed over it, so a failed write never
  // leaves a truncated table or destroys the previous one.
  if (!kelvo::platform::WriteWholeFile(path, table, kRopSize)) Fail(KELVO_ERR_FILE_OPEN, path);
}

void ReadRopFromResource(uint8_t* table, KELVOMODULE module, const char* type, const char* name) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "ReadRopFromResource");
  const auto data = kelvo::platform::FindResource(module, type, name);
  // A short resource is as good as none: never read past its end.
  if (data.size() < kRopSize) {
    return Fail(KELVO_ERR_RESOURCE_NOT_FOUND, kelvo::platform::ResourceNameText(name).c_str());
  }
  std::memcpy(table, data.data(), kRopSize);
}

}  // extern "C"
