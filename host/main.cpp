// velkrin: plays the game in a window, or runs a scenario headless.
#include <poll.h>
#include <unistd.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/core/frame_surface.h"
#include "host/core/options.h"
#include "host/core/scenario.h"
#include "host/core/session.h"
#include "host/sdl_audio.h"
#include "host/window.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/folder_lock.h"
#include "platform/settings_store.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Keeps frames 1/60 s apart on the wall clock for headless play and for scripts
// shown in the window. After a stall it starts afresh instead of racing to catch
// up, so the game never runs in a burst.
class pacer {
 public:
  void wait() {
    const auto frame =
        std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(1.0 / 60));
    next_ += frame;
    const auto now = clock_type::now();
    if (next_ < now - 4 * frame) next_ = now;
    std::this_thread::sleep_until(next_);
  }

 private:
  clock_type::time_point next_ = clock_type::now();
};

// Lines of standard input as they arrive; while none is waiting, idle() runs
// (the window stays drawn and answers). Answers nothing at the end of input, or
// when idle() says to stop. A line past the longest a script may have is handed on
// cut short, to be refused, without reading the rest of it.
class stdin_lines {
 public:
  explicit stdin_lines(std::function<bool()> idle) : idle_(std::move(idle)) {}

  std::optional<std::string> next() {
    for (;;) {
      // Only what came since the last look is searched, so that a long line takes
      // time in proportion to its length.
      if (auto nl = buffer_.find('\n', looked_); nl != std::string::npos) {
        std::string line = buffer_.substr(start_, nl - start_);
        start_ = looked_ = nl + 1;
        return line;
      }
      looked_ = buffer_.size();
      if (buffer_.size() - start_ > host::longest_line) {
        return buffer_.substr(start_, host::longest_line + 1);
      }
      if (eof_) {
        if (start_ == buffer_.size()) return std::nullopt;
        std::string line = buffer_.substr(start_);
        start_ = looked_ = buffer_.size();
        return line;
      }
      if (idle_) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 16) == 0) {
          if (!idle_()) return std::nullopt;
          continue;
        }
      }
      // The lines handed on go before more is read, once per read.
      buffer_.erase(0, start_);
      looked_ -= start_;
      start_ = 0;
      char chunk[65536];
      const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (n > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        eof_ = true;
      }
    }
  }

 private:
  std::function<bool()> idle_;
  std::string buffer_;
  std::size_t start_ = 0;   // where the next line starts
  std::size_t looked_ = 0;  // how far the buffer holds no line break
  bool eof_ = false;
};

bool read_lines(const std::string& file, std::vector<std::string>& lines) {
  std::ifstream in(file);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write would kill the game with SIGXFSZ; so
  // it fails with its error instead, and is reported as a full disk is.
  std::signal(SIGXFSZ, SIG_IGN);
  const host::parsed_options parsed =
      host::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "velkrin: " << parsed.error << "\n(velkrin --help lists the options)\n";
    return 2;
  }
  const host::options& o = parsed.value;
  if (o.help) {
    std::cout << host::usage();
    return 0;
  }

  std::filesystem::path data = o.data.empty() ? host::default_data_folder() : o.data;
  if (data.empty()) {
    std::cerr << "velkrin: no data folder: set HOME or XDG_DATA_HOME, or pass --data DIR\n";
    return 1;
  }
  // Two copies of the game never share one folder's progress: the lock is held until
  // the process ends, and the store checks it before each write.
  platform::folder_lock data_lock;
  switch (data_lock.take(data)) {
    case platform::folder_lock::outcome::failed:
      std::cerr << "velkrin: cannot make the data folder " << data << ": "
                << platform::why_no_folder(data, data_lock.error()) << '\n';
      return 1;
    case platform::folder_lock::outcome::in_use:
      std::cerr << "velkrin: another copy of the game uses the data folder " << data << '\n';
      return 1;
    case platform::folder_lock::outcome::unlocked:
      std::cerr << "velkrin: cannot lock the data folder " << data << ": "
                << data_lock.error().message()
                << "; a second copy of the game on it would not be stopped\n";
      break;
    case platform::folder_lock::outcome::held:
      break;
  }
  std::error_code ec;

  std::filesystem::path assets = o.assets;
  if (assets.empty()) {
    assets = host::source_assets_folder();
  } else if (!std::filesystem::is_directory(assets, ec)) {
    std::cerr << "velkrin: no asset folder " << assets << '\n';
    return 1;
  }

  std::vector<std::string> script_lines;
  const bool from_stdin = o.script && *o.script == "-";
  if (o.script && !from_stdin && !read_lines(*o.script, script_lines)) {
    std::cerr << "velkrin: cannot read the script " << *o.script << '\n';
    return 1;
  }

  host::session_config config;
  config.frame = o.frame;
  config.assets = assets;
  config.placeholder_table = host::find_placeholder_table(assets);
  config.data = data;
  // Scenarios repeat exactly; a person playing gets a new game each time.
  config.seed = o.seed ? *o.seed : (o.script || o.headless) ? 1 : std::random_device{}();
  host::session s(config);
  platform::settings_store::instance()->set_folder_lock(std::move(data_lock));
  host::frame_surface shots;

  std::unique_ptr<host::window> win;
  std::unique_ptr<host::sdl_audio> speakers;
  if (!o.headless) {
    std::string why;
    win = host::window::open(o.frame, why);
    if (!win) {
      std::cerr << "velkrin: no display (" << why << "); running headless\n";
    } else {
      speakers = host::sdl_audio::open();
      if (speakers) platform::audio_engine::instance().set_backend(speakers.get());
    }
  }

  pacer pace;
  auto draw = [&] {
    if (!win->pump(s) || !win->draw()) s.request_stop();
  };
  // A script's frames are shown one by one as they run.
  if (win && o.script) {
    s.set_frame_observer([&] {
      draw();
      pace.wait();
    });
  }

  int rc = 0;
  if (o.script) {
    host::scenario sc(s, std::cout, shots);
    const std::string name = from_stdin ? "standard input" : *o.script;
    if (from_stdin) {
      std::function<bool()> idle;
      if (win) {
        idle = [&] {
          draw();
          return !s.stopping();
        };
      }
      stdin_lines in(idle);
      rc = host::run_script(
          sc, [&] { return in.next(); }, name, std::cerr);
    } else {
      rc = host::run_script(sc, script_lines, name, std::cerr);
    }
  } else {
    if (!s.launch()) {
      std::cerr << "velkrin: the start hook made no application\n";
      rc = 1;
    }
    const engine::director& d = engine::director::instance();
    if (rc == 0 && win) win->play(s);
    while (rc == 0 && !win && !s.stopping() && !d.has_ended()) {
      s.step();
      pace.wait();
    }
  }

  // A window that could not draw ends the run as a shot that could not does.
  if (win && !win->failure().empty()) {
    std::cerr << "velkrin: " << host::cannot_draw(o.frame, win->failure()) << '\n';
    rc = 1;
  }

  platform::audio_engine::instance().set_backend(nullptr);
  speakers.reset();
  win.reset();
  SDL_Quit();
  return rc;
}
