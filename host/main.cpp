// velkrin: plays the game in a window, or runs a scenario headless.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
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
#include "host/core/line_reader.h"
#include "host/core/options.h"
#include "host/core/scenario.h"
#include "host/core/session.h"
#include "host/sdl_audio.h"
#include "host/window.h"
#include "platform/audio.h"
#include "platform/engine/director.h"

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

// Takes an advisory lock on the data folder, held until the process ends however
// it ends, so that two copies of the game never share one folder's progress.
// False when another process holds it.
bool lock_data_folder(const std::filesystem::path& data) {
  const int folder = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) == 0) return true;  // kept open
  if (errno == EWOULDBLOCK) return false;
  // A file system without locks: the game still runs, but nothing would stop a second copy.
  std::cerr << "velkrin: cannot lock the data folder " << data << ": " << std::strerror(errno)
            << "; a second copy of the game on it would not be stopped\n";
  if (folder >= 0) ::close(folder);
  return true;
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
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec || !std::filesystem::is_directory(data, ec)) {
    std::cerr << "velkrin: cannot make the data folder " << data << ": ";
    std::error_code link_ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(data, link_ec)) &&
        !std::filesystem::exists(data, link_ec) && !link_ec) {
      // Else said as "File exists", which names neither the link nor what is wrong.
      std::cerr << "it is a symbolic link that points nowhere (to "
                << std::filesystem::read_symlink(data, link_ec) << ")\n";
    } else {
      std::cerr << ec.message() << '\n';
    }
    return 1;
  }
  if (!lock_data_folder(data)) {
    std::cerr << "velkrin: another copy of the game uses the data folder " << data << '\n';
    return 1;
  }

  std::filesystem::path assets = o.assets;
  if (assets.empty()) {
    assets = host::source_assets_folder();
  } else if (!std::filesystem::is_directory(assets, ec)) {
    std::cerr << "velkrin: no asset folder " << assets << '\n';
    return 1;
  }

  std::vector<std::string> script_lines;
  const bool from_stdin = o.script && *o.script == "-";
  if (o.script && !from_stdin) {
    std::string why;
    if (!host::read_script_file(*o.script, script_lines, why)) {
      std::cerr << "velkrin: cannot read the script " << *o.script << ": " << why << '\n';
      return 1;
    }
  }

  host::session_config config;
  config.frame = o.frame;
  config.assets = assets;
  config.placeholder_table = host::find_placeholder_table(assets);
  config.data = data;
  // Scenarios repeat exactly; a person playing gets a new game each time.
  config.seed = o.seed ? *o.seed : (o.script || o.headless) ? 1 : std::random_device{}();
  // The window comes before the session, so that a run that cannot have one ends
  // before the progress is read.
  std::unique_ptr<host::window> win;
  if (!o.headless) {
    std::string why;
    win = host::window::open(o.frame, why);
    if (!win && !o.script) {
      // Play without a window would take no input and never end.
      std::cerr << "velkrin: cannot open the window (" << why
                << "): it needs a display (DISPLAY or WAYLAND_DISPLAY, or a virtual X server "
                   "such as Xvfb); --headless --script FILE plays without one\n";
      SDL_Quit();
      return 1;
    }
    if (!win) std::cerr << "velkrin: no display (" << why << "); running headless\n";
  }

  host::session s(config);
  host::frame_surface shots;
  std::unique_ptr<host::sdl_audio> speakers;
  if (win) {
    speakers = host::sdl_audio::open();
    if (speakers) platform::audio_engine::instance().set_backend(speakers.get());
  }

  pacer pace;
  auto draw = [&] {
    if (!win->pump(s)) {
      s.request_stop();
    } else if (!win->draw()) {
      s.request_stop(host::cannot_draw(o.frame, win->failure()));
    }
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
      host::line_reader in(STDIN_FILENO, idle);
      rc = host::run_script(
          sc, [&] { return in.next(); }, name, std::cerr);
      if (rc == 0 && in.error()) {
        std::cerr << "velkrin: cannot read the script " << name << ": " << std::strerror(in.error())
                  << '\n';
        rc = 1;
      }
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

  // A window that could not draw ends the run as a shot that could not does; a
  // script has said so, naming its line.
  if (win && !o.script && !win->failure().empty()) {
    std::cerr << "velkrin: " << host::cannot_draw(o.frame, win->failure()) << '\n';
    rc = 1;
  }

  platform::audio_engine::instance().set_backend(nullptr);
  speakers.reset();
  win.reset();
  SDL_Quit();
  return rc;
}
