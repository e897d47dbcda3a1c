/*
 * Runs a line-based script against one game session: set-up, launch, touches, waits, dumps and
 * shots. Both run_script overloads feed lines to run_line, which splits them into words, and run
 * picks the command by the first word. An empty optional means the line worked; a string is the
 * message that fail prints with the script's name and line number, and the first such message ends
 * the run with 1. A script that never says `launch` still gets one, so the two overloads mainly
 * differ in how they find that out: one scans a full list, the other holds set-up lines back while
 * it reads.
 */
#include "host/core/scenario.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "host/core/dump.h"
#include "host/core/frame_surface.h"
#include "host/core/json_writer.h"
#include "host/core/png_file.h"
#include "host/core/session.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"

namespace host {

namespace {

using engine::touch_phase;

// Far past any scenario; a longer wait is a typing slip that would never end.
constexpr double longest_wait = 24 * 3600;
// A day at 60 frames a second, 5184000. The messages of `frames` and of the seconds check spell
// out their limits as text, so a changed limit needs its message changed too.
constexpr std::uint64_t most_frames = 24 * 3600 * 60;

// The whole word must be the number: "1.5x" stops at the x, so p is not the end and it is refused.
// from_chars also reads "inf" and "nan", which isfinite turns away. After a false answer `out` may
// still have been written.
bool parse_float(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// T sets the range: 4294967296 overflows a uint32_t and 2147483648 an int, and from_chars reports
// both as errors. A minus sign is taken for signed types only, so "-1" is no frame count.
template <class T>
bool parse_whole(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// The length of the UTF-8 sequence at s[i] when it is a whole, printable one, else 0.
std::size_t printable_utf8(std::string_view s, std::size_t i) {
  const std::size_t n = utf8_sequence(s, i);
  // U+0080..U+009F are terminal controls.
  if (n == 2 && static_cast<unsigned char>(s[i]) == 0xc2 &&
      static_cast<unsigned char>(s[i + 1]) < 0xa0)
    return 0;
  return n;
}

// A word of the script as a message shows it: in quotes, control characters and
// bytes that are not UTF-8 written as \xNN, and cut to about 200 characters, so
// that no line of a script can reach the terminal as anything but text.
std::string quoted_word(std::string_view s) {
  // Counts characters as shown, not bytes of the word: a UTF-8 sequence counts one, an escape
  // four. The limit is tested before each step, so an escape begun at 199 ends at 203.
  constexpr std::size_t most = 200;
  std::string out = "'";
  std::size_t shown = 0, i = 0;
  while (i < s.size() && shown < most) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += s[i++];
      ++shown;
    } else if (c == '\\') {
      // A backslash is doubled so that a word holding the four characters \x41 cannot be mistaken
      // for an escaped byte.
      out += "\\\\";
      ++i;
      shown += 2;
    } else if (std::size_t n = printable_utf8(s, i)) {
      out.append(s.substr(i, n));
      i += n;
      ++shown;
    } else {
      // Backslash, x, two digits and the closing null: exactly five.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
      ++i;
      shown += 4;
    }
  }
  out += "'";
  if (i < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
  return out;
}

bool ends_in_png(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  // tolower is undefined for negative values, which a plain char above 0x7f can be, hence the
  // cast.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

// A file saved by some editors starts with a byte-order mark, which is no command.
std::string_view without_bom(std::string_view line) {
  constexpr std::string_view bom = "\xef\xbb\xbf";
  // substr clamps its length, so a line shorter than the mark compares unequal instead of reading
  // past the end.
  if (line.substr(0, bom.size()) == bom) line.remove_prefix(bom.size());
  return line;
}

}  // namespace

std::string cannot_draw(engine::size2 frame, const std::string& why) {
  // The casts drop any fraction, so the message reads 1920x1080 without decimals.
  return "cannot make a drawing surface of " + std::to_string(static_cast<long>(frame.width)) +
         "x" + std::to_string(static_cast<long>(frame.height)) + " pixels: " + why;
}

// A '#' starts a comment even inside a word: `shot a#b.png` gives "shot" and "a". There is no
// quoting, so no word can hold a space. A blank or comment line gives an empty list.
std::vector<std::string> split_words(std::string_view line) {
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string> words;
  std::size_t i = 0;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    // Nothing is added when the line ends in spaces, where the second loop finds no letters.
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// Looks at the first word only. `launch now` counts as a launch line too, and run then refuses it
// for its extra word.
bool scenario::is_launch_line(std::string_view line) {
  auto w = split_words(line);
  return !w.empty() && w[0] == "launch";
}

// Blank and comment lines answer false, and unknown commands answer true. In a script read line by
// line, a misspelt command therefore launches the game before it is reported.
bool scenario::needs_game(std::string_view line) {
  auto w = split_words(line);
  if (w.empty()) return false;
  return w[0] != "store" && w[0] != "ads" && w[0] != "random" && w[0] != "launch";
}

scenario::scenario(session& s, std::ostream& out, frame_surface& shots)
    : session_(s), out_(out), shots_(shots) {}

bool scenario::stopped() const { return session_.stopping(); }
const std::string& scenario::stop_reason() const { return session_.stop_reason(); }
bool scenario::launched() const { return session_.launched(); }

std::optional<std::string> scenario::run_line(std::string_view line) {
  auto words = split_words(line);
  if (words.empty()) return std::nullopt;
  return run(words);
}

std::optional<std::string> scenario::launch() {
  if (!session_.launch()) return "the start hook made no application";
  return std::nullopt;
}

// `w` must hold at least one word, as run_line makes sure: w[0] is read and the argument count
// subtracts one from an unsigned size.
std::optional<std::string> scenario::run(const std::vector<std::string>& w) {
  const std::string& cmd = w[0];
  const std::size_t args = w.size() - 1;
  // Each command checks its count with this before it touches w[1] and beyond; `point` and
  // `seconds` rely on that, as they do not check the size themselves.
  auto wants = [&](std::size_t n, const char* form) -> std::optional<std::string> {
    if (args == n) return std::nullopt;
    return "'" + cmd + "' wants " + form;
  };
  auto point = [&](std::size_t at, engine::vec2& p) -> std::optional<std::string> {
    if (!parse_float(w[at], p.x) || !parse_float(w[at + 1], p.y)) {
      return "'" + cmd + "' wants design points, not " + quoted_word(w[at]) + " " +
             quoted_word(w[at + 1]);
    }
    return std::nullopt;
  };
  auto seconds = [&](const std::string& text, double& out) -> std::optional<std::string> {
    float s = 0;
    if (!parse_float(text, s) || s < 0 || s > longest_wait) {
      return "'" + cmd + "' wants seconds from 0 to 86400, not " + quoted_word(text);
    }
    out = s;
    return std::nullopt;
  };

  if (cmd == "launch") {
    if (auto e = wants(0, "nothing")) return e;
    if (session_.launched()) return "the game has been launched already";
    return launch();
  }

  if (cmd == "store") {
    if (auto e = wants(2, "KEY VALUE")) return e;
    // The store refuses such a key; the line would otherwise seem to have worked.
    if (std::any_of(w[1].begin(), w[1].end(), [](char c) {
          const auto u = static_cast<unsigned char>(c);
          return u < 0x20 || u == 0x7f;
        })) {
      return "'store' wants a key without control characters";
    }
    const std::string& v = w[2];
    // true and false are tried before the number, so `store k 1` presets an integer, never a bool.
    int n = 0;
    if (v == "true" || v == "false") {
      session_.preset_bool(w[1], v == "true");
    } else if (parse_whole(v, n)) {
      session_.preset_integer(w[1], n);
    } else {
      return "'store' wants an integer, true or false, not " + quoted_word(v);
    }
    return std::nullopt;
  }

  if (cmd == "wait") {
    if (auto e = wants(1, "seconds")) return e;
    double s = 0;
    if (auto e = seconds(w[1], s)) return e;
    session_.run_frames(session_.frames_for(s));
    return std::nullopt;
  }

  if (cmd == "frames") {
    if (auto e = wants(1, "a number of frames")) return e;
    std::uint64_t n = 0;
    if (!parse_whole(w[1], n) || n > most_frames) {
      return "'frames' wants a number of frames up to 5184000, not " + quoted_word(w[1]);
    }
    session_.run_frames(n);
    return std::nullopt;
  }

  if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
    if (auto e = wants(2, "X Y")) return e;
    engine::vec2 p;
    if (auto e = point(1, p)) return e;
    // A tap is both a press and a release. No frame is asked for here, so a later line such as
    // `frames 1` has to run the game on.
    if (cmd == "tap" || cmd == "down") session_.queue_touch(touch_phase::began, p);
    if (cmd == "move") session_.queue_touch(touch_phase::moved, p);
    if (cmd == "tap" || cmd == "up") session_.queue_touch(touch_phase::ended, p);
    return std::nullopt;
  }

  if (cmd == "drag") {
    if (auto e = wants(5, "X1 Y1 X2 Y2 S")) return e;
    // All five values are parsed before the first touch is queued, so a bad drag line leaves no
    // finger down.
    engine::vec2 from, to;
    double s = 0;
    if (auto e = point(1, from)) return e;
    if (auto e = point(3, to)) return e;
    if (auto e = seconds(w[5], s)) return e;
    // The press, a step each frame ending on the second point, and the release,
    // each delivered by a frame of its own, so the drag is over when the line is.
    // A stop (the window closed) ends it at once, as it ends a wait.
    const std::uint64_t steps = std::max<std::uint64_t>(1, session_.frames_for(s));
    // Runs one frame and answers whether the drag may go on. After a stop the line still reports
    // success; run_script notices the stop itself.
    auto step = [&] {
      session_.step();
      return !session_.stopping();
    };
    session_.queue_touch(touch_phase::began, from);
    if (!step()) return std::nullopt;
    for (std::uint64_t k = 1; k <= steps; ++k) {
      // k starts at 1 because the press already stands on the first point. From x = 0 to 100 in 4
      // steps, the moves go to 25, 50, 75 and 100. With the press and the release that takes 6
      // frames.
      const float f = static_cast<float>(k) / static_cast<float>(steps);
      session_.queue_touch(touch_phase::moved, from + (to - from) * f);
      if (!step()) return std::nullopt;
    }
    session_.queue_touch(touch_phase::ended, to);
    session_.step();
    return std::nullopt;
  }

  if (cmd == "key") {
    if (auto e = wants(0, "nothing")) return e;
    session_.queue_key();
    return std::nullopt;
  }

  if (cmd == "background" || cmd == "foreground") {
    if (auto e = wants(0, "nothing")) return e;
    bool ok = cmd == "background" ? session_.background() : session_.foreground();
    if (!ok) return "the game has not been launched";
    return std::nullopt;
  }

  if (cmd == "ads") {
    android::vorbelle_kivra& ads = android::vorbelle_kivra::instance();
    // With no argument this is empty, matches nothing below and ends at the usage message.
    const std::string what = args >= 1 ? w[1] : "";
    if (what == "absent" || what == "present") {
      if (auto e = wants(1, "absent, present, banner-height TEXT or loaded TEXT")) return e;
      if (what == "absent") {
        ads.uninstall();
      } else {
        ads.install();
      }
      return std::nullopt;
    }
    if (what == "banner-height" || what == "loaded") {
      if (auto e = wants(2, "a text (null for a null string)")) return e;
      // Three kinds of answer: `null` leaves the optional empty, a bare pair of quotes gives an
      // empty string, and any other word is passed as typed.
      std::optional<std::string> text;
      if (w[2] != "null") text = w[2] == "\"\"" ? std::string() : w[2];
      if (what == "loaded") {
        ads.set_loaded_answer(text);
      } else {
        ads.set_banner_height_answer(text);
      }
      return std::nullopt;
    }
    return "'ads' wants absent, present, banner-height TEXT or loaded TEXT";
  }

  if (cmd == "random") {
    if (args == 0) return "'random' wants one value or more";
    std::vector<std::uint32_t> values;
    for (std::size_t i = 1; i < w.size(); ++i) {
      std::uint32_t v = 0;
      if (!parse_whole(w[i], v)) {
        return "'random' wants whole numbers from 0 to 4294967295, not " + quoted_word(w[i]);
      }
      values.push_back(v);
    }
    // Handed over only once every word has parsed, so a bad value leaves the random source as it
    // was.
    engine::script_random(std::move(values));
    return std::nullopt;
  }

  if (cmd == "dump") {
    if (auto e = wants(0, "nothing")) return e;
    const std::string line = dump_state(session_);
    // Cleared so that a failure is not blamed on an error left by some earlier call. The flush
    // below brings out a write error that buffering would otherwise hide until later.
    errno = 0;
    out_ << line << '\n';
    out_.flush();
    // A dump cut short (a full disk, a file-size limit) would be read as the game's state.
    if (!out_) {
      return std::string("cannot write the dump: ") +
             (errno ? std::strerror(errno) : "the output failed");
    }
    return std::nullopt;
  }

  if (cmd == "shot") {
    if (auto e = wants(1, "a file name")) return e;
    if (!ends_in_png(w[1]))
      return "'shot' wants a file name ending in .png, not " + quoted_word(w[1]);
    // Painting reads the director's last draw list, so without a rebuild the shot could miss what
    // the lines since then have changed.
    engine::director::instance().build_draw_list();
    std::string error;
    const auto picture = shots_.paint(session_.frame_size(), error);
    if (!picture) return cannot_draw(session_.frame_size(), error);
    if (!write_png(w[1], *picture, error))
      return "cannot write " + quoted_word(w[1]) + ": " + error;
    return std::nullopt;
  }

  return "unknown command " + quoted_word(cmd);
}

namespace {

const std::string too_long = "too long: more than " + std::to_string(longest_line) + " bytes";
// The lines after a stop never ran, so the run did not do what the script says.
std::string stop_message(const scenario& sc) {
  if (!sc.stop_reason().empty()) return sc.stop_reason();
  return "stopped before the end of the script (the window was closed or told to quit)";
}

// Returns 1 so that a caller can report and leave in one statement; run_held passes the same value
// on.
int fail(std::string_view name, std::size_t number, const std::string& why, std::ostream& err) {
  // Line 0 is the launch that a script without a launch line starts with.
  if (number == 0) {
    err << "velkrin: " << name << ": launching: " << why << '\n';
  } else {
    err << "velkrin: " << name << " line " << number << ": " << why << '\n';
  }
  err.flush();
  return 1;
}

}  // namespace

int run_script(scenario& sc, const std::vector<std::string>& lines, std::string_view name,
               std::ostream& err) {
  auto line = [&](std::size_t i) {
    return i == 0 ? without_bom(lines[i]) : std::string_view(lines[i]);
  };
  // The whole list is searched first, since a `launch` on the last line still means that the lines
  // above it run before the game starts.
  bool has_launch = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    has_launch = has_launch || scenario::is_launch_line(line(i));
  }
  if (!has_launch) {
    if (auto e = sc.run_line("launch")) return fail(name, 0, *e, err);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Checked as each line is reached, so the lines before an overlong one have already run. A
    // line of exactly longest_line bytes passes.
    if (lines[i].size() > longest_line) return fail(name, i + 1, too_long, err);
    if (auto e = sc.run_line(line(i))) return fail(name, i + 1, *e, err);
    if (sc.stopped()) return fail(name, i + 1, stop_message(sc), err);
  }
  return 0;
}

int run_script(scenario& sc, const line_source& next, std::string_view name, std::ostream& err) {
  // Set-up lines seen before the launch, with their numbers. They print nothing,
  // so the program at the other end cannot tell that they wait for the line that
  // says whether a `launch` comes.
  std::vector<std::pair<std::size_t, std::string>> held;
  // Runs the held lines in order, each reported under its own number. With nothing held it does
  // nothing and answers 0.
  auto run_held = [&] {
    for (const auto& [n, l] : held) {
      if (auto e = sc.run_line(l)) return fail(name, n, *e, err);
    }
    held.clear();
    return 0;
  };
  std::size_t number = 0;
  for (;;) {
    auto line = next();
    if (!line) break;
    ++number;
    if (line->size() > longest_line) return fail(name, number, too_long, err);
    if (number == 1) *line = std::string(without_bom(*line));
    if (!sc.launched()) {
      if (scenario::is_launch_line(*line)) {
        // Held lines run before the launch line, which falls through to the common run_line below.
        // `store a 1` then `launch` thus sets the store first, in script order.
        if (int rc = run_held(); rc != 0) return rc;
      } else if (!scenario::needs_game(*line)) {
        // The line is moved from here, so `continue` must skip the code below that would still
        // read it.
        held.emplace_back(number, std::move(*line));
        continue;
      } else {
        // As in a script without a launch line, the game starts before the rest.
        if (auto e = sc.run_line("launch")) return fail(name, number, *e, err);
        // Here the launch comes first: `store a 1` then `wait 1` runs as launch, store, wait, the
        // same order as the other overload gives without a launch line.
        if (int rc = run_held(); rc != 0) return rc;
      }
    }
    if (auto e = sc.run_line(*line)) return fail(name, number, *e, err);
    if (sc.stopped()) return fail(name, number, stop_message(sc), err);
  }
  // Stopped while the next line was awaited.
  if (sc.stopped()) {
    // Held lines are dropped in this case: they never ran, and the stop is reported instead.
    err << "velkrin: " << name << ": "
        << (number == 0 ? "before its first line" : "after line " + std::to_string(number)) << ", "
        << stop_message(sc) << '\n';
    err.flush();
    return 1;
  }
  // The input ended without a launch, as with a script of `store` lines only or an empty one. The
  // game is started, then the held lines run.
  if (sc.launched()) return 0;
  if (auto e = sc.run_line("launch")) return fail(name, 0, *e, err);
  return run_held();
}

}  // namespace host
