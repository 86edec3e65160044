#include "run_queltflash.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace quelt::test {
namespace {

constexpr auto run_limit = std::chrono::seconds(120);
constexpr std::string_view cleared_variables[] = {"QUELT_EMULATE=", "QUELT_EMULATE_DIR=", "ORVEL=",
                                                  "HARLO_CMD="};

std::vector<std::string> child_environment(const Invocation& inv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    bool cleared = false;
    for (std::string_view prefix : cleared_variables) cleared = cleared || entry.starts_with(prefix);
    if (!cleared) env.emplace_back(entry);
  }
  for (const auto& [key, value] : inv.env) env.push_back(key + "=" + value);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (auto& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

[[noreturn]] void exec_child(const Invocation& inv, int in, int out, int err) {
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  if (!inv.cwd.empty() && chdir(inv.cwd.c_str()) != 0) _exit(126);
  std::vector<std::string> args = {QUELTFLASH_BINARY};
  args.insert(args.end(), inv.args.begin(), inv.args.end());
  std::vector<std::string> env = child_environment(inv);
  execve(QUELTFLASH_BINARY, pointers(args).data(), pointers(env).data());
  _exit(127);
}

}  // namespace

Outcome run_queltflash(const Invocation& inv) {
  std::array<int, 2> in{}, out{}, err{};
  Outcome run;
  if (pipe2(in.data(), O_CLOEXEC) || pipe2(out.data(), O_CLOEXEC) || pipe2(err.data(), O_CLOEXEC))
    return run;
  const pid_t pid = fork();
  if (pid == 0) exec_child(inv, in[0], out[1], err[1]);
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
    if (!input_written && run.out.find(inv.input_after) != std::string::npos) write_input();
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
