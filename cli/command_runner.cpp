/*
 * Wraps a command's body so that failures travel as exceptions and become an exit status and
 * message in one place. Only a usage error prints the usage text again. LoadPalette joins in by
 * throwing a RunError, so a body can call it without checking a result.
 */
#include "cli/command_runner.h"

#include <exception>
#include <new>

#include "cli/exit_status.h"
#include "cli/options.h"

namespace kelvo::cli {

int RunCommand(CommandArgs args, std::string_view usage, std::ostream& out, std::ostream& err,
               const std::function<void(CommandArgs)>& body) {
  if (WantsHelp(args)) {
    out << usage;
    return kExitSuccess;
  }
  try {
    body(args);
    return kExitSuccess;
  } catch (const UsageError& error) {
    err << "kelvo: " << error.what() << "\n" << usage;
    return kExitUsage;
  } catch (const RunError& error) {
    err << "kelvo: " << error.what() << "\n";
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    // This handler must stay ahead of the std::exception one, which would otherwise catch
    // bad_alloc too.
    err << "kelvo: out of memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    // Whatever else the standard library throws fails the command like the rest.
    err << "kelvo: " << error.what() << "\n";
    return kExitFailure;
  }
}

Palette LoadPalette(std::string_view path) {
  PaletteResult result = ReadPaletteFile(std::string(path));
  if (!result.palette) throw RunError(result.error);
  return *result.palette;
}

}  // namespace kelvo::cli
