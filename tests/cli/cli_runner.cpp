/*
 * Runs a program as a child process, waits for it and returns its exit status with everything it
 * wrote to stdout and stderr. The output goes to two files, not pipes, so a child that writes a
 * lot cannot block while the parent waits. Their names are fixed, so runs that share a scratch
 * folder must not overlap.
 */
#include "cli/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace kelvo::testing {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This process's environment with the setting's variables replacing theirs.
std::vector<std::string> EnvironmentOf(const CliSetting& setting) {
  const auto& set = setting.environment;
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    const std::string_view name = entry.substr(0, entry.find('='));
    const bool replaced =
        std::any_of(set.begin(), set.end(), [name](const auto& s) { return s.first == name; });
    // Replaced variables are dropped, not left beside the new ones, because with two entries of
    // one name the winner would depend on who reads them.
    if (!replaced) environment.emplace_back(entry);
  }
  for (const auto& [name, value] : set) environment.push_back(name + "=" + value);
  return environment;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                 const CliSetting& setting) {
  // Needed even when the setting names another program.
  const char* built = std::getenv("KELVO_CLI");
  if (built == nullptr) throw std::runtime_error("KELVO_CLI is not set; run through ctest");
  const std::string program = setting.program.empty() ? built : setting.program.string();

  // A limit on the address space is set by a shell that then becomes the program.
  const bool limited = setting.memoryMiB > 0;
  // ulimit -v counts KiB, so 64 MiB becomes 65536. The words after the script arrive as $0 and $@,
  // and exec keeps the process id, so waitpid sees the program's own status.
  const std::string limit =
      "ulimit -v " + std::to_string(setting.memoryMiB * 1024) + " && exec \"$0\" \"$@\"";
  std::vector<char*> argv;
  if (limited) {
    for (const char* word : {"/bin/sh", "-c", limit.c_str()}) argv.push_back(const_cast<char*>(word));
  }
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = EnvironmentOf(setting);
  std::vector<char*> envp;
  // envp only points into environment, which must stay alive and unchanged until the spawn.
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  const std::string outPath = (scratch / "stdout.txt").string();
  const std::string errPath = (scratch / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  // The path is used as given, without a search in PATH.
  const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error(std::string("cannot run ") + program);

  int wait = 0;
  waitpid(pid, &wait, 0);
  // A child ended by a signal has no exit status and gives -1.
  CliResult result{WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, ReadText(outPath), ReadText(errPath)};
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace kelvo::testing
