// Outputs that are no plain file in a writable folder, through the real
// program: its standard output as a pipe, and a pipe that stops taking
// bytes while the program is killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli_test.h"

extern char** environ;

namespace kelvo::testing {
namespace {

// Starts the built kelvo with its standard output on `out` and its errors
// discarded, with the signals that end a program at their default action.
pid_t StartCli(const std::vector<std::string>& args, int out) {
  const char* program = std::getenv("KELVO_CLI");
  if (program == nullptr) throw std::runtime_error("KELVO_CLI is not set; run through ctest");
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&ending, signal);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &ending);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error(std::string("cannot run ") + program);
  return pid;
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// /dev/stdout as a pipe was refused: its link names no path beside which
// a temporary could be made.
TEST_F(CliTest, TableToStandardOutputThatIsAPipeArrivesWhole) {
  const std::string palette = Write("p.pal", RawBytes(SamplePalette()));
  const CliResult toFile = Run({"rop", palette, "--opacity", "50", "-o", PathOf("out.rop")});
  ASSERT_EQ(toFile.status, 0) << toFile.err;

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = StartCli({"rop", palette, "--opacity", "50", "-o", "/dev/stdout"}, ends[1]);
  ::close(ends[1]);
  Bytes piped;
  std::uint8_t buffer[4096];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
    piped.insert(piped.end(), buffer, buffer + got);
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const Bytes expected = ReadFileBytes(PathOf("out.rop"));
  EXPECT_TRUE(piped == expected) << piped.size() << " bytes, first difference at "
                                 << FirstDifference(piped, expected);
}

// Ended while writing, the program once left its full-size temporary
// beside the target each time.
TEST_F(CliTest, SignalWhileWritingLeavesNothingBehind) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string target = PathOf("out.bmp");
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // 256 KiB of snapshot, four times what the pipe holds.
    const pid_t child = StartCli({"text", "--font", "IPAGothic", "--size", "16", "--canvas",
                                  "1024,256", "interrupted", "-o", target},
                                 discard);
    ::close(discard);

    // The first bytes through the pipe come once the snapshot is complete;
    // the program then waits for the pipe to drain, which it never does.
    int status = 0;
    bool arrived = false;
    while (!arrived && ::waitpid(child, &status, WNOHANG) == 0) {
      pollfd ready{reader, POLLIN, 0};
      arrived = ::poll(&ready, 1, 100) == 1 && (ready.revents & POLLIN) != 0;
    }
    ASSERT_TRUE(arrived) << "the program ended before writing";
    ASSERT_EQ(::kill(child, signal), 0);
    ::waitpid(child, &status, 0);
    ::close(reader);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"out.bmp"});
    std::filesystem::remove(target);
  }
}

}  // namespace
}  // namespace kelvo::testing
