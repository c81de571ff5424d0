// Saving a context's surface as the commands do: an 8-bit BMP through the
// library, or an indexed PNG of the same picture.
#pragma once

#include <string>
#include <string_view>

#include "kelvo/kelvo.h"

namespace kelvo::cli {

enum class SnapshotFormat { Bmp, Png };

// By the file's extension, .bmp or .png in any case; else a UsageError.
SnapshotFormat SnapshotFormatOf(std::string_view output);

// Writes the surface, scaled by its zoom; a RunError names the file when it cannot.
void SaveSnapshot(KELVO& ctx, const std::string& path, SnapshotFormat format);

// A context initialised for as long as a command draws.
class DrawingContext {
 public:
  DrawingContext() { KelvoInit(&ctx_); }
  ~DrawingContext() { KelvoEnd(&ctx_); }
  DrawingContext(const DrawingContext&) = delete;
  DrawingContext& operator=(const DrawingContext&) = delete;

  KELVO& Get() { return ctx_; }

 private:
  KELVO ctx_{};
};

}  // namespace kelvo::cli
