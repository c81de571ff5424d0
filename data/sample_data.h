// Where the kelvo command and the demo find the sample archive.
#pragma once

#include <string>

namespace kelvo::data {

// The environment variable that names the folder holding the sample data,
// for a copy of the programs moved away from their data.
inline constexpr const char* kDataDirVariable = "KELVO_DATA_DIR";

// sample.DAR in the folder KELVO_DATA_DIR names when it is set and not
// empty, else in the data folder beside the running program
// (<its folder>/../share/kelvo with the default install layout). The file
// need not exist: the caller reports a path it cannot open.
std::string SampleArchivePath();

}  // namespace kelvo::data
