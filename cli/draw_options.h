// The arguments of "kelvo draw", checked and turned into what the library
// is called with; every problem is a UsageError, found before any file is
// read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/command_runner.h"
#include "cli/snapshot_file.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {

struct DrawOptions {
  std::string archive;
  std::int32_t pattern = 0;  // not yet checked against the archive
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint8_t background = 0;
  PATDRAW request{};  // `table` stays null; it comes from tablePath
  std::optional<std::string> tablePath;
  std::optional<KELVORECT> clip;
  std::int32_t zoom = 1;
  std::string output;
  SnapshotFormat format = SnapshotFormat::Bmp;
};

DrawOptions ParseDrawOptions(CommandArgs args);

}  // namespace kelvo::cli
