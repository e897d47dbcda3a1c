/*
 * Starts the velkrin program as a child process with chosen arguments, environment and limits, and
 * collects its output and exit code. There are two ways through: run() goes from start to exit in
 * one call with its input in a file, while live_run keeps pipes open so that a test can talk to
 * the program as it runs. Both share exec_velkrin for the child's side, read_to_end for draining
 * the streams and wait_for for the exit code. The streams are drained before the child is waited
 * for. The fixture's helpers build on run() and share one data folder within a test.
 */
#include "tests/host/velkrin_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace hosttest {

namespace {

// In the child: folder, environment, then the program.
[[noreturn]] void exec_velkrin(const run_request& r) {
  // Exit code 126 marks a failed setup and 127 below a failed exec. _Exit leaves without running
  // the exit handlers or flushing the stream buffers that the fork copied from the test process.
  if (!r.cwd.empty() && ::chdir(r.cwd.c_str()) != 0) std::_Exit(126);
  if (r.address_space != 0) {
    const rlimit limit{r.address_space, r.address_space};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(126);
  }
  // Zero is a real limit here, under which no file can grow at all, so only an absent value means
  // no limit.
  if (r.file_size) {
    const rlimit limit{*r.file_size, *r.file_size};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(126);
  }
  for (const auto& [name, value] : r.env) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  const std::string binary = velkrin_binary().string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const auto& a : r.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  std::_Exit(127);
}

using wall = std::chrono::steady_clock;

// The deadline of a time limit counted from now; none for a zero limit.
wall::time_point deadline_of(std::chrono::seconds limit) {
  return limit.count() > 0 ? wall::now() + limit : wall::time_point::max();
}

// Reads the child's streams to their ends, whichever it writes to first; past the
// deadline the child is killed, and what it wrote is still read.
void read_to_end(int pid, wall::time_point deadline, std::initializer_list<int> fds,
                 std::initializer_list<std::string*> into) {
  std::vector<pollfd> p;
  for (int fd : fds) p.push_back({fd, POLLIN, 0});
  // Copied so that it can be indexed: to[i] receives what p[i] reads.
  const std::vector<std::string*> to(into);
  char chunk[65536];
  auto open = [&] {
    return std::any_of(p.begin(), p.end(), [](const pollfd& f) { return f.fd >= 0; });
  };
  while (open()) {
    int wait_ms = -1;
    if (deadline != wall::time_point::max()) {
      // Rounded up, so that 0.4 ms left waits 1 ms; rounding down would give 0 and kill the child
      // before its deadline.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - wall::now());
      if (left.count() <= 0) {
        ::kill(pid, SIGKILL);
        // With the deadline gone the child is killed once, and the following polls wait without a
        // timeout for the streams to end.
        deadline = wall::time_point::max();
        continue;
      }
      wait_ms = static_cast<int>(left.count());
    }
    const int ready = ::poll(p.data(), p.size(), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
      // A hang-up without data also sets revents, and the read then returns 0, which is how the
      // end of a stream is noticed.
      if (p[i].fd < 0 || p[i].revents == 0) continue;
      const ssize_t n = ::read(p[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        to[i]->append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(p[i].fd);
        // poll skips negative descriptors, and open() turns false once both streams are marked so.
        p[i].fd = -1;
      }
    }
  }
  for (const pollfd& f : p) {
    if (f.fd >= 0) ::close(f.fd);
  }
}

// The next line of a stream into `buffer`; nothing at its end.
std::optional<std::string> read_line_from(int fd, std::string& buffer) {
  for (;;) {
    // One read may bring several lines, so the buffer is searched first: from "a\nb\n" this call
    // returns "a" and the next returns "b" without touching the descriptor.
    if (auto nl = buffer.find('\n'); nl != std::string::npos) {
      std::string line = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      return line;
    }
    // After finish() the descriptor is -1, and lines it drained into the buffer can still be taken
    // until none is left.
    if (fd < 0) return std::nullopt;
    // Only a guard against a program that never answers; no result depends on it.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 60000) <= 0) return std::nullopt;
    char chunk[65536];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

int wait_for(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A death by signal is told as the shell does it: SIGKILL is 9, so a run killed at its deadline
  // gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::filesystem::path velkrin_binary() {
  return std::filesystem::path(VELKRIN_BINARY_DIR) / "host" / "velkrin";
}

std::vector<std::string> run_result::out_lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A line that does not parse fails the test but is left out of the result, so later dumps move up
// one place.
std::vector<hostjson::value> run_result::dumps() const {
  std::vector<hostjson::value> out;
  for (const auto& line : out_lines()) {
    auto v = hostjson::parse(line);
    EXPECT_TRUE(v && v->is_object()) << "not a JSON object: " << line.substr(0, 200);
    if (v) out.push_back(*v);
  }
  return out;
}

run_result run(const run_request& r) {
  // Input comes from a file beside the run's folders, never in them; output comes
  // through pipes, which no file-size limit stops.
  char pattern[] = "/tmp/velkrin-run-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  run_result result;
  // A run that could not be set up keeps the default exit code of -1.
  if (!made) return result;
  const std::filesystem::path io = made;
  { std::ofstream(io / "in") << r.input; }
  int out[2], err[2];
  if (::pipe(out) != 0) return result;
  if (::pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  const wall::time_point deadline = deadline_of(r.time_limit);
  const int pid = ::fork();
  if (pid == 0) {
    // A regular file can hold input of any length before the child starts, so the parent never
    // blocks writing to it while the child blocks on its output.
    const int in = ::open((io / "in").c_str(), O_RDONLY);
    if (in < 0) std::_Exit(126);
    // Opened before exec_velkrin changes folder, so a relative path counts from the test's own
    // folder. With a file given, nobody writes to the output pipe and result.out stays empty.
    const int to = r.out_file.empty()
                       ? out[1]
                       : ::open(r.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (to < 0) std::_Exit(126);
    ::dup2(in, 0);
    ::dup2(to, 1);
    ::dup2(err[1], 2);
    for (int fd : {in, out[0], out[1], err[0], err[1]}) ::close(fd);
    exec_velkrin(r);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent has closed its own write ends by now; if it held them, the streams would never
  // reach their end.
  read_to_end(pid, deadline, {out[0], err[0]}, {&result.out, &result.err});
  if (pid > 0) result.exit_code = wait_for(pid);
  std::error_code ec;
  std::filesystem::remove_all(io, ec);
  return result;
}

// The time limit counts from here, but only finish() enforces it.
live_run::live_run(const run_request& r) : deadline_(deadline_of(r.time_limit)) {
  // Closed on exec, so that a run started later does not hold this one's pipes open.
  int to_child[2], from_child[2], errors[2];
  // On an early return pid_ stays -1, so signal() does nothing and finish() answers -1.
  if (::pipe2(to_child, O_CLOEXEC) != 0) return;
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    ::dup2(errors[1], 2);
    // The copies on 0, 1 and 2 do not inherit the close-on-exec flag, so they alone survive the
    // exec.
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors[0], errors[1]})
      ::close(fd);
    exec_velkrin(r);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  ::close(errors[1]);
  in_ = to_child[1];
  out_ = from_child[0];
  err_ = errors[0];
  // A test must not die on a program that has already gone.
  ::signal(SIGPIPE, SIG_IGN);
}

live_run::~live_run() {
  for (int fd : {in_, out_, err_})
    if (fd >= 0) ::close(fd);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay as a zombie until the test process ends.
    wait_for(pid_);
  }
}

// The count includes bytes still waiting in the pipe, not just those the program has read. Once
// the program has closed its input, write fails with EPIPE and the loop stops.
std::size_t live_run::send(const std::string& text) {
  std::size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::optional<std::string> live_run::read_line() { return read_line_from(out_, buffer_); }

std::optional<std::string> live_run::read_error_line() { return read_line_from(err_, err_buffer_); }

void live_run::signal(int number) {
  if (pid_ > 0) ::kill(pid_, number);
}

// Standard input is closed first, because a program reading its script from there may wait for its
// end before exiting.
int live_run::finish() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  if (pid_ <= 0) return -1;
  // Read to the ends, so that a program with more to say is never stuck on a full pipe.
  read_to_end(pid_, deadline_, {out_, err_}, {&buffer_, &err_buffer_});
  // read_to_end has closed both; the marks keep the destructor from closing these numbers again
  // after they may have been reused.
  out_ = err_ = -1;
  const int code = wait_for(pid_);
  // The process is reaped and its id may be given to another, so neither signal() nor the
  // destructor may use it any more.
  pid_ = -1;
  return code;
}

void velkrin_test::SetUp() {
  char pattern[] = "/tmp/velkrin-test-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  ASSERT_NE(made, nullptr);
  root = made;
  work = root / "work";
  // Only named, not created: a test that wants files there beforehand makes the folder itself.
  data = root / "data";
  std::filesystem::create_directories(work);
}

void velkrin_test::TearDown() {
  std::error_code ec;
  if (!root.empty()) std::filesystem::remove_all(root, ec);
}

run_result velkrin_test::run_script(const std::string& script, std::vector<std::string> extra,
                                    std::size_t address_space) {
  // Kept beside the working folder, so that tests can check that the program left nothing in it.
  const std::filesystem::path file = root / "scenario.txt";
  { std::ofstream(file) << script; }
  run_request r;
  r.args = {"--headless", "--data", data.string(), "--script", file.string()};
  r.args.insert(r.args.end(), extra.begin(), extra.end());
  r.cwd = work;
  r.address_space = address_space;
  return run(r);
}

run_result velkrin_test::run_piped(const std::string& script) {
  run_request r;
  r.args = {"--headless", "--data", data.string(), "--script", "-"};
  r.input = script;
  r.cwd = work;
  return run(r);
}

hostjson::value velkrin_test::last_dump(const std::string& script, std::vector<std::string> extra) {
  const run_result r = run_script(script, std::move(extra));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  auto dumps = r.dumps();
  EXPECT_FALSE(dumps.empty()) << "no dump; errors:\n" << r.err;
  // ASSERT macros need a function returning void, so a missing dump is recorded as a failure and
  // an empty value goes back to the caller.
  return dumps.empty() ? hostjson::value{} : dumps.back();
}

}  // namespace hosttest
