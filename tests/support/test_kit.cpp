#include "tests/support/test_kit.h"

#include <charconv>
#include <cmath>

#include "game/shell/progress.h"

namespace kit {

namespace {

constexpr engine::size2 design{1024, 768};
// Any key acts as Back in the game; this is the code the back key arrives with.
constexpr int back_key = 6;

engine::director& dir() { return engine::director::instance(); }

engine::vec2 to_view(float x, float y) { return dir().convert_to_view({x, y}); }

// Where inputs are written as scenario lines; frames stepped in a row make one line.
struct script_writer {
  std::string* out = nullptr;
  long frames = 0;

  void end_frames() {
    if (!out || frames == 0) return;
    *out += "frames " + std::to_string(frames) + "\n";
    frames = 0;
  }
  void line(std::string_view text) {
    if (!out) return;
    end_frames();
    out->append(text);
    out->push_back('\n');
  }
  // The shortest text that reads back as the same float, so the program touches
  // exactly where the test did.
  static std::string number(float v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
  }
  void touch(const char* command, float x, float y) {
    if (out) line(std::string(command) + " " + number(x) + " " + number(y));
  }
};
script_writer writer;

void walk(engine::node* n, std::vector<engine::node*>& out) {
  out.push_back(n);
  for (const auto& c : n->children()) walk(c.get(), out);
}

}  // namespace

// The test main has just made this test its own context, with every global at its
// start value.
void engine_test::SetUp() {}

void engine_test::TearDown() {
  write_script_to(nullptr);
  dir().reset();
}

const engine::device_setup& test_device() {
  static const engine::device_setup device = [] {
    engine::device_setup d;
    d.frame = design;
    d.design_resolution = design;
    d.seed = 1;
    d.quiet = true;
    return d;
  }();
  return device;
}

void reset_all() {
  engine::context::current().reset();
  reset_progress_globals();
}

void forget_script() { writer = {}; }

void run(std::unique_ptr<engine::scene> s) {
  if (!dir().running_scene()) {
    dir().run_with_scene(std::move(s));
    return;
  }
  dir().replace_scene(std::move(s));
  step_frames(1);
}

engine::scene* running_scene() { return dir().running_scene(); }

engine::layer* screen() {
  engine::scene* s = running_scene();
  if (!s) return nullptr;
  for (const auto& c : s->children()) {
    if (auto* l = dynamic_cast<engine::layer*>(c.get())) return l;
  }
  return nullptr;
}

void step_frames(int n) {
  for (int i = 0; i < n; ++i) dir().step_frame();
  if (writer.out && n > 0) writer.frames += n;
}

void step_seconds(double s) {
  // Counted in frames rather than read from the clock, so that it also ends
  // while the main loop is paused.
  const double frames = s / dir().frame_interval();
  step_frames(static_cast<int>(std::ceil(frames - 1e-6)));
}

void queue_tap(float x, float y) {
  writer.touch("tap", x, y);
  dir().queue_touch(engine::touch_phase::began, 0, to_view(x, y));
  dir().queue_touch(engine::touch_phase::ended, 0, to_view(x, y));
}

void tap(float x, float y) {
  queue_tap(x, y);
  step_frames(1);
}

void press(float x, float y, int id) {
  if (id == 0) writer.touch("down", x, y);
  dir().queue_touch(engine::touch_phase::began, id, to_view(x, y));
  step_frames(1);
}

void move(float x, float y, int id) {
  if (id == 0) writer.touch("move", x, y);
  dir().queue_touch(engine::touch_phase::moved, id, to_view(x, y));
  step_frames(1);
}

void release(float x, float y, int id) {
  if (id == 0) writer.touch("up", x, y);
  dir().queue_touch(engine::touch_phase::ended, id, to_view(x, y));
  step_frames(1);
}

void drag(engine::vec2 from, engine::vec2 to) {
  press(from.x, from.y);
  move(to.x, to.y);
  release(to.x, to.y);
}

void key() {
  writer.line("key");
  dir().queue_key_release(back_key);
  step_frames(1);
}

void write_script_to(std::string* script) {
  writer.end_frames();
  writer.out = script;
  writer.frames = 0;
}

void script_line(std::string_view line) { writer.line(line); }

std::vector<engine::node*> all_nodes() {
  std::vector<engine::node*> out;
  if (engine::scene* s = running_scene()) walk(s, out);
  return out;
}

std::vector<engine::node*> find_all(std::string_view picture) {
  std::vector<engine::node*> out;
  for (engine::node* n : all_nodes()) {
    if (n->picture() == picture) out.push_back(n);
  }
  return out;
}

engine::node* find(std::string_view picture) {
  for (engine::node* n : all_nodes()) {
    if (n->picture() == picture) return n;
  }
  return nullptr;
}

std::vector<engine::node*> find_kind(std::string_view kind) {
  std::vector<engine::node*> out;
  for (engine::node* n : all_nodes()) {
    if (kind == n->kind()) out.push_back(n);
  }
  return out;
}

engine::vec2 world_position(const engine::node* n) {
  const engine::vec2 a = n->anchor();
  const engine::size2 s = n->content_size();
  return n->convert_to_world_space({a.x * s.width, a.y * s.height});
}

bool shown(const engine::node* n) {
  for (; n; n = n->parent()) {
    if (!n->visible()) return false;
  }
  return true;
}

}  // namespace kit
