// velkrin: plays the game in a window, or runs a scenario headless.
#include <unistd.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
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

  std::filesystem::path assets = o.assets;
  std::error_code ec;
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
  platform::settings_store::instance()->set_folder_lock(std::move(data_lock));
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
