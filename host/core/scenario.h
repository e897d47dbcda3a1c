// The scenario runner: a script of one command a line, carried out on a session.
//
// Lines before a `launch` line run before the start hook and the launch; a script
// without one launches first. Read from standard input, a line is carried out as
// soon as it arrives, so `launch` cannot be looked for ahead: there the set-up
// lines (store, ads, random), which print nothing, wait for what comes next. A
// `launch` runs them before the launch; any other line launches first and then
// runs them, so a script behaves the same from a file and from a pipe. A line
// that cannot be carried out stops the script with a message naming its number;
// what the message quotes of the line is escaped and cut short. So does a stop
// from the window (closed, told to quit, or unable to draw) before the script's
// end, since the lines after it never ran. A byte-order mark before the first
// line is skipped.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/line_reader.h"
#include "platform/engine/geometry.h"

namespace host {

class session;
class frame_surface;

class scenario {
 public:
  // Dumps go to out, flushed at once. The surface draws the frames of `shot`.
  scenario(session& s, std::ostream& out, frame_surface& shots);

  // Carries out one line; answers the reason when it cannot, else nothing.
  std::optional<std::string> run_line(std::string_view line);
  // Whether a line is `launch` (comments and blanks aside).
  static bool is_launch_line(std::string_view line);
  // Whether a line needs the running game (store, ads, random, blanks do not).
  static bool needs_game(std::string_view line);
  bool launched() const;
  // The session was asked to stop (the window was closed, or could not draw): no
  // further line runs.
  bool stopped() const;
  // Why, when it was not the person who stopped it; empty otherwise.
  const std::string& stop_reason() const;

 private:
  std::optional<std::string> run(const std::vector<std::string>& words);
  std::optional<std::string> launch();
  session& session_;
  std::ostream& out_;
  frame_surface& shots_;
};

// Where the lines come from: the next line, or nothing at the end. A line longer
// than longest_line stops the script; a source may hand it on cut to
// longest_line + 1 bytes (line_reader does), so that it is never read whole.
using line_source = std::function<std::optional<std::string>()>;

// Runs every line of a file that has been read whole: launches first unless a line
// says `launch`. Answers the exit code: 0, or 1 after writing "velkrin: NAME line
// N: reason" to err.
int run_script(scenario& sc, const std::vector<std::string>& lines, std::string_view name,
               std::ostream& err);
// The same for lines as they arrive; a stop while a line is awaited names the one
// before it.
int run_script(scenario& sc, const line_source& next, std::string_view name, std::ostream& err);

// Splits a line into words, dropping a comment from '#' on.
std::vector<std::string> split_words(std::string_view line);

// The message for a frame whose pixels cannot be allocated.
std::string cannot_draw(engine::size2 frame, const std::string& why);

}  // namespace host
