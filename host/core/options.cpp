/*
 * Turns the command line into an options value, and supplies the default data folder and the help
 * text. parse_options walks the arguments once, taking a value from the following argument where
 * an option needs one, and stops at the first error with a message in the result. Numbers go
 * through parse_whole, which accepts a text only when all of it is the number. Nothing here
 * touches the file system; only default_data_folder reads the environment.
 */
#include "host/core/options.h"

#include <charconv>
#include <cstdlib>

namespace host {

namespace {

template <class T>
bool parse_whole(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: from_chars reads 12 out of "12px" without an error, and only the end
  // pointer shows the rest. A number too large for T fails by its error code, and a minus sign
  // fails for the unsigned types used here.
  return ec == std::errc() && p == end;
}

}  // namespace

std::optional<engine::size2> parse_frame(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  unsigned w = 0, h = 0;
  // The split is at the first x, so "1920x1080x2" leaves "1080x2" as the height and is refused, as
  // is an empty side in "x768".
  if (!parse_whole(text.substr(0, x), w) || !parse_whole(text.substr(x + 1), h)) {
    return std::nullopt;
  }
  // A frame is drawn into one pixel buffer; far past any screen is a typing slip.
  constexpr unsigned largest = 16384;
  // Whole numbers up to this limit are exact in a float, so the conversion below loses nothing.
  if (w == 0 || h == 0 || w > largest || h > largest) return std::nullopt;
  return engine::size2{static_cast<float>(w), static_cast<float>(h)};
}

parsed_options parse_options(const std::vector<std::string>& args) {
  parsed_options r;
  options& o = r.value;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value, so the loop does not take it for an option. The value may start with
    // a dash, which lets "--script -" through; it also means that "--assets --headless" names a
    // folder.
    auto next = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later on still sets the error.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frame") {
      if (!next(v)) return r;
      auto f = parse_frame(v);
      if (!f) {
        r.error = "--frame wants WxH in pixels (e.g. 1920x1080), not '" + v + "'";
        return r;
      }
      // When an option is repeated, the last one counts.
      o.frame = *f;
    } else if (a == "--assets") {
      if (!next(v)) return r;
      // An empty value is let through here, as it means the default folder, the same as leaving
      // the option out.
      o.assets = v;
    } else if (a == "--data") {
      if (!next(v)) return r;
      if (v.empty()) {
        r.error = "--data wants a folder";
        return r;
      }
      o.data = v;
    } else if (a == "--seed") {
      if (!next(v)) return r;
      std::uint64_t s = 0;
      if (!parse_whole(v, s)) {
        r.error = "--seed wants a whole number, not '" + v + "'";
        return r;
      }
      // Seed 0 is a real seed: the optional tells it apart from no seed given.
      o.seed = s;
    } else if (a == "--script") {
      if (!next(v)) return r;
      if (v.empty()) {
        r.error = "--script wants a file, or - for standard input";
        return r;
      }
      o.script = v;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  return r;
}

std::filesystem::path default_data_folder() {
  // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "velkrin";
  }
  // An unset and an empty HOME are treated alike; without this test an empty one would give a path
  // relative to the working folder.
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "velkrin";
  }
  return {};
}

// The defaults and option names are spelled out again in this text, so a change to options or
// parse_options has to be made here too.
std::string usage() {
  return R"(usage: velkrin [options]

Plays the game in a window, or runs a scenario.

  --frame WxH     the device's frame in pixels (default 1024x768)
  --assets DIR    where pictures, sounds, particles and arial.ttf are looked up
                  (default: the asset folder of the source tree)
  --data DIR      where the progress is kept
                  (default: $XDG_DATA_HOME/velkrin or ~/.local/share/velkrin)
  --seed N        seeds the random source (default 1 for a script or
                  --headless, a new seed each time a person plays)
  --headless      no window and no sound
  --script FILE   runs a scenario, - for standard input, then exits

Window: the mouse is the finger, any key release is Back, closing the window
ends the app, losing and regaining focus sends the app to the background and
back.

Scenario lines (one a line, # starts a comment; points are design units,
1024 x 768, x right and y up):
  launch                   start the game here; lines before it run first
  store KEY VALUE          write an integer, true or false into the store
  wait S | frames N        run S seconds, or N frames, of 1/60 s
  tap X Y                  a touch down and up for the next frame
  down X Y | move X Y | up X Y
  drag X1 Y1 X2 Y2 S       press, move for S seconds a step a frame, release
  key                      a key release (Back)
  background | foreground  as the platform sends them
  ads absent | ads present | ads banner-height TEXT | ads loaded TEXT
                           the ad class from now on (TEXT null: a null string)
  random V1 V2 ...         the next values of the random source
  dump                     one line of JSON with the game's state
  shot FILE.png            the current frame as a picture
A script without a launch line launches first; from standard input too, where
store, ads and random lines wait for the next line to see whether it is launch.
)";
}

}  // namespace host
