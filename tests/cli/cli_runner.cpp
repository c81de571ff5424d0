/*
 * Starts the program named by KELVO_CLI with its standard output and error sent to two files in
 * the scratch directory, waits for it to end, then reads and removes the files. Files cannot fill
 * up and block the child as unread pipes can. Their names are fixed, so runs sharing a scratch
 * directory must not overlap.
 */
#include "cli/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace kelvo::testing {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  const char* program = std::getenv("KELVO_CLI");
  if (program == nullptr) throw std::runtime_error("KELVO_CLI is not set; run through ctest");

  // The program comes first and a null pointer ends the list; the pointers borrow from `args`,
  // which outlives the call.
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const std::string outPath = (scratch / "stdout.txt").string();
  const std::string errPath = (scratch / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error(std::string("cannot run ") + program);

  int wait = 0;
  waitpid(pid, &wait, 0);
  // Read only after waitpid, when the output is complete. A child ended by a signal gives -1.
  CliResult result{WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, ReadText(outPath), ReadText(errPath)};
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace kelvo::testing
