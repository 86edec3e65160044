#include "run_queltflash.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "common/scratch_dir.h"

extern char** environ;

namespace quelt::test {
namespace {

constexpr auto run_limit = std::chrono::seconds(120);
constexpr std::string_view cleared_variables[] = {
    "QUELT_EMULATE=", "QUELT_EMULATE_DIR=", "QUELT_LOCK_DIR=", "ORVEL=", "HARLO_CMD="};

// A lock folder of the run's own unless the test gives one: runs in parallel must not block
// each other, and no test may take the lock of the machine's updater.
std::optional<ScratchDir> lock_dir(const Invocation& inv) {
  for (const auto& [key, value] : inv.env)
    if (key == "QUELT_LOCK_DIR") return std::nullopt;
  return std::make_optional<ScratchDir>();
}

std::vector<std::string> child_environment(const Invocation& inv,
                                           const std::optional<ScratchDir>& lock) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    bool cleared = false;
    for (std::string_view prefix : cleared_variables)
      cleared = cleared || entry.starts_with(prefix);
    if (!cleared) env.emplace_back(entry);
  }
  for (const auto& [key, value] : inv.env) env.push_back(key + "=" + value);
  if (lock) env.push_back("QUELT_LOCK_DIR=" + lock->path().string());
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (auto& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

struct Command {
  std::vector<std::string> args;
  std::vector<std::string> env;
};

// Only async-signal-safe calls between fork and exec: the test may run several at once.
[[noreturn]] void exec_child(const Invocation& inv, std::vector<char*>& argv,
                             std::vector<char*>& envp, int in, int out, int err) {
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (int fd : inv.closed_streams) close(fd);
  // The program starts as from a shell, not with what this test process ignores.
  for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGXFSZ}) signal(sig, SIG_DFL);
  if (inv.uid && (setgroups(0, nullptr) != 0 || setgid(*inv.uid) != 0 || setuid(*inv.uid) != 0))
    _exit(124);
  if (inv.file_size_limit) {
    const rlimit limit = {inv.file_size_limit, inv.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
  }
  if (!inv.cwd.empty() && chdir(inv.cwd.c_str()) != 0) _exit(126);
  execve(QUELTFLASH_BINARY, argv.data(), envp.data());
  _exit(127);
}

}  // namespace

Outcome run_queltflash(const Invocation& inv) {
  std::array<int, 2> in{}, out{}, err{};
  Outcome run;
  const std::optional<ScratchDir> lock = lock_dir(inv);
  Command command{{QUELTFLASH_BINARY}, child_environment(inv, lock)};
  command.args.insert(command.args.end(), inv.args.begin(), inv.args.end());
  std::vector<char*> argv = pointers(command.args);
  std::vector<char*> envp = pointers(command.env);
  if (pipe2(in.data(), O_CLOEXEC) || pipe2(out.data(), O_CLOEXEC) || pipe2(err.data(), O_CLOEXEC))
    return run;
  const pid_t pid = fork();
  if (pid == 0) exec_child(inv, argv, envp, in[0], out[1], err[1]);
  run.pid = pid;
  close(in[0]);
  close(out[1]);
  close(err[1]);

  // The input is small; a child that ends without reading it must not stop the writer.
  signal(SIGPIPE, SIG_IGN);
  bool input_written = false;
  auto write_input = [&] {
    // Signals go to a program that is already waiting in its read of the answer.
    if (!inv.signals.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int sig : inv.signals) kill(pid, sig);
    if (!inv.signals.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (std::size_t done = 0; done < inv.input.size();) {
      const ssize_t n = write(in[1], inv.input.data() + done, inv.input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(in[1]);
    input_written = true;
  };
  if (inv.input_after.empty()) write_input();

  const auto deadline = std::chrono::steady_clock::now() + run_limit;
  std::array<pollfd, 2> fds = {pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
  std::string* sinks[] = {&run.out, &run.err};
  int open_streams = 2;
  while (open_streams > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_streams;
      }
    }
    if (!input_written && run.out.find(inv.input_after) != std::string::npos) {
      write_input();
      if (inv.close_output && fds[0].fd >= 0) {
        close(fds[0].fd);
        fds[0].fd = -1;
        --open_streams;
      }
    }
  }
  if (!input_written) close(in[1]);
  for (const pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  return run;
}

}  // namespace quelt::test
