// The commands of the kelvo tool; each takes the arguments after its name
// and returns the exit status.
#pragma once

#include <ostream>

#include "cli/command_runner.h"

namespace kelvo::cli {

int RunRop(CommandArgs args, std::ostream& out, std::ostream& err);
int RunTbl(CommandArgs args, std::ostream& out, std::ostream& err);
int RunDar(CommandArgs args, std::ostream& out, std::ostream& err);
int RunDraw(CommandArgs args, std::ostream& out, std::ostream& err);
int RunDerive(CommandArgs args, std::ostream& out, std::ostream& err);
int RunText(CommandArgs args, std::ostream& out, std::ostream& err);

// The subcommands of "kelvo dar".
int RunDarList(CommandArgs args, std::ostream& out, std::ostream& err);
int RunDarPack(CommandArgs args, std::ostream& out, std::ostream& err);
int RunDarExtract(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace kelvo::cli
