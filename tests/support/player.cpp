/*
 * Plays the game through touches alone: it waits until a node can be touched, taps or drags at its
 * position, and checks the state that follows. play_whole_game walks the plan, and play_case takes
 * each case through the board, four scenes of search and lab, and the suspect screen; each step
 * expects the screen the one before it left. The first fault is stored and makes later waits,
 * touches and drags return at once, so steps can be chained without testing every result. where_
 * names the current place for the fault message.
 */
#include "tests/support/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "game/lab/lab_content.h"
#include "game/screens/bg_selection.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_screen.h"
#include "game/search/case_1.h"
#include "game/search/scene_catalogue.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "game/suspects/evidence_cast.h"
#include "game/suspects/evidence_screen.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/support/test_kit.h"

namespace play {

namespace {

using engine::vec2;
using lab = case_1_autopsy;

engine::director& dir() { return engine::director::instance(); }

// Time limits are given in seconds and turned into frame counts at this rate, so a limit of 5 is
// 300 frames.
constexpr int frames_per_second = 60;
// Long enough to read a page; the pages answer sooner.
constexpr double reading_time = 1.0;
// After a find the search locks game taps, 3.5 s at most (a clue object's popup).
constexpr double find_lock = 3.6;
// Where the player has learned to hold the clue games' tools, in design points,
// and the fixed points some of them are laid on. The dropper's and a reagent
// stick's tip is 80 below the finger, the mixer's 10 left and 50 below.
constexpr vec2 dropper_tip{0, 80};
// These offsets are added to the target, which puts the finger off it and the tip on it: to stir a
// well at (300, 200) the finger goes to (310, 250).
constexpr vec2 mixer_tip{10, 50};
// The brush's tip is 10 right and 70 below the finger.
constexpr vec2 brush_tip{-10, 70};
constexpr vec2 tape_on_print{568.79f, 328.80f};
constexpr vec2 print_card{100, 500};
constexpr vec2 licence_sheet{232.56f, 445.20f};
// A spray is a long rub over the phone; the player stops once the game says so.
constexpr int longest_spray = 600;
// Where a finger may press the case board's wall to scroll it.
constexpr vec2 wall_grip{800, 640};
// A drag starts at wall_grip's x of 800, so 600 to the left ends at x = 200, still on the screen.
constexpr float widest_scroll = 600;

bool on_screen(vec2 p) { return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768; }

// The middle of the node's box in design points, where a finger touches it.
vec2 centre(const engine::node* n) {
  const engine::size2 s = n->content_size();
  return n->convert_to_world_space({s.width / 2, s.height / 2});
}

// The node's box in design points.
engine::rect world_box(const engine::node* n) {
  // All four corners are converted because on a turned or mirrored node any of them may be the
  // lowest or the leftmost. The result is the upright box around them, which for a turned node is
  // larger than the node.
  const engine::size2 s = n->content_size();
  const vec2 corners[4] = {
      n->convert_to_world_space({0, 0}), n->convert_to_world_space({s.width, 0}),
      n->convert_to_world_space({0, s.height}), n->convert_to_world_space({s.width, s.height})};
  vec2 lo = corners[0], hi = corners[0];
  for (const vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

std::string seconds_text(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", s);
  return buffer;
}

std::string screen_name() {
  engine::layer* s = kit::screen();
  if (!s) return "no screen";
  if (dynamic_cast<loading_screen*>(s)) return "the loading screen";
  if (dynamic_cast<main_screen*>(s)) return "the title";
  if (dynamic_cast<level_screen*>(s)) return "the case board";
  if (dynamic_cast<bg_selection*>(s)) return "the scene selection";
  if (dynamic_cast<case_1*>(s)) return "the search";
  if (dynamic_cast<case_1_autopsy*>(s)) return "the lab";
  if (dynamic_cast<evidence_screen*>(s)) return "the suspect screen";
  return "another screen";
}

// The mark is the log's present length, so it must be taken before the tap: with a mark of 12,
// entry 12 is the first one played_since looks at.
std::size_t audio_mark() { return platform::audio_engine::instance().log().size(); }
bool played_since(std::size_t mark, std::string_view effect) {
  const auto& log = platform::audio_engine::instance().log();
  for (std::size_t i = mark; i < log.size(); ++i)
    if (log[i].call == "play_effect" && log[i].file == effect) return true;
  return false;
}

// The level-failed popup's button, while the popup shows.
engine::node* reply_button() {
  // The button can exist while hidden, so finding it is not enough to say that the popup is up.
  engine::node* b = kit::find("reply_button.png");
  return b && kit::shown(b) ? b : nullptr;
}

// --- the search's panel, read by its step codes ---

const scene_entry* searched_scene() { return current_scene_entry(); }

engine::node* panel_icon(const scene_entry& row, int n) { return kit::find(panel_picture(row, n)); }

// The panel keeps an icon's state in its opacity, so the count compares codes and not brightness.
// Objects are numbered from 1, and a missing icon counts as not found.
int found_in_panel(const scene_entry& row) {
  int count = 0;
  for (int n = 1; n <= row.object_count; ++n) {
    const engine::node* i = panel_icon(row, n);
    count += i && i->opacity() == case_1::entry_code::found;
  }
  return count;
}

// An icon must also be visible: a hidden one may carry the listed code, but the player could not
// have read it. The result keeps the panel's order, and find_objects takes its first entry.
std::vector<int> listed_unfound(const scene_entry& row) {
  std::vector<int> out;
  for (int n = 1; n <= row.object_count; ++n) {
    const engine::node* i = panel_icon(row, n);
    if (i && i->visible() && i->opacity() == case_1::entry_code::listed) out.push_back(n);
  }
  return out;
}

// A point inside the object's box, on the screen, that none of the search's buttons
// covers (they are tested before the objects): the middle if it is free.
bool free_point_on(const engine::node* object, vec2& out) {
  std::vector<engine::rect> buttons;
  for (const char* picture : {"level.png", "more.png", "CloseNormal.png"})
    for (engine::node* b : kit::find_all(picture)) buttons.push_back(world_box(b));
  const engine::rect box = world_box(object);
  auto free_at = [&](vec2 p) {
    if (!on_screen(p) || !box.contains(p)) return false;
    for (const engine::rect& b : buttons)
      if (b.contains(p)) return false;
    return true;
  };
  if (free_at(centre(object))) {
    out = centre(object);
    return true;
  }
  // Eight steps give 7 x 7 inner points, from 1/8 to 7/8 of each side, so none lies on the box's
  // edge. The first free one wins; if there is none, out stays as it was and the caller must not
  // use it.
  constexpr int steps = 8;
  for (int i = 1; i < steps; ++i)
    for (int j = 1; j < steps; ++j) {
      const vec2 p{box.min_x() + box.size.width * i / steps,
                   box.min_y() + box.size.height * j / steps};
      if (free_at(p)) {
        out = p;
        return true;
      }
    }
  return false;
}

}  // namespace

// The special roads are spread over the cases: time running out in case 1, the paid fast-forward
// in case 2, a wrong arrest in case 4, skipped pages in cases 1 and 6. The order matters, since
// open_case fails on a case that is still locked.
const std::array<case_plan, 6>& whole_game_plan() {
  static const std::array<case_plan, 6> plan{{
      {.case_no = 1, .time_out_scene = 2, .skip_scene = 1},
      {.case_no = 2, .fast_forward = true},
      {.case_no = 3},
      {.case_no = 4, .wrong_arrest_first = true},
      {.case_no = 5},
      {.case_no = 6, .skip_scene = 4},
  }};
  return plan;
}

// --- waiting and touching ---

bool player::fail(const std::string& why) {
  // Only the first fault is kept, because those after it usually follow from it. The result is
  // false in either case, so callers can write return fail(...).
  if (fault_.empty())
    fault_ = where_ + ": " + why + " (on " + screen_name() + ", " +
             seconds_text(static_cast<double>(frames()) / frames_per_second) +
             " s after the launch)";
  return false;
}

std::uint64_t player::frames() const { return dir().frame_count() - launch_frame_; }

// The condition is tested before any frame is stepped, so one that already holds costs no time. A
// limit of 1 s allows 60 steps and 61 tests. ready may keep state between tests, as
// wait_for_node's does, so it must run once per frame.
bool player::wait_until(const std::function<bool()>& ready, double limit, std::string_view what) {
  if (!ok()) return false;
  const int most = static_cast<int>(limit * frames_per_second);
  for (int i = 0;; ++i) {
    if (ready()) return true;
    if (i >= most) return fail("waited " + seconds_text(limit) + " s for " + std::string(what));
    kit::step_frames(1);
  }
}

bool player::wait_for_node(const engine::node* n, double limit, std::string_view what,
                           const std::function<bool()>& also) {
  if (!ok()) return false;
  if (!n) return fail(std::string(what) + " does not exist");
  // Kept only for comparison. Once the current screen is another one, n may be gone with the old
  // screen and must not be read, so that test comes first in the lambda.
  const engine::layer* screen = kit::screen();
  bool moved_away = false;
  // NaN equals nothing, not even itself, so the first look never counts as still. The node has to
  // be found at the same point on two looks one frame apart, which keeps a tap from chasing a node
  // that is still sliding in.
  vec2 last{NAN, NAN};
  const bool ready = wait_until(
      [&] {
        // The node went with its screen.
        if (kit::screen() != screen) return moved_away = true;
        const vec2 p = centre(n);
        const bool still = p == last;
        last = p;
        // The caller's own condition comes last and is asked only about a node that is still,
        // shown and on the screen. An empty function adds no condition.
        return still && kit::shown(n) && on_screen(p) && (!also || also());
      },
      limit, what);
  // A change of screen ends the wait through the same true result as success, so it has to be told
  // apart here before ready is returned.
  if (moved_away) return fail("the screen changed while waiting for " + std::string(what));
  return ready;
}

// True means only that the tap was made, not that the game answered it. Callers prove the answer
// themselves, by a sound, a state or the next screen.
bool player::touch(const engine::node* n, std::string_view what, const std::function<bool()>& also,
                   double limit) {
  if (!wait_for_node(n, limit, what, also)) return false;
  const vec2 p = centre(n);
  kit::tap(p.x, p.y);
  return true;
}

// The moves are evenly spaced and the last one lands on the target before the release: 4 moves
// stop at 1/4, 1/2, 3/4 and the end. With moves = 1 the finger jumps there in one go.
void player::drag(vec2 from, vec2 to, int moves) {
  if (!ok()) return;
  kit::press(from.x, from.y);
  for (int s = 1; s <= moves; ++s) {
    const float f = static_cast<float>(s) / static_cast<float>(moves);
    kit::move(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
  }
  kit::release(to.x, to.y);
}

// Null means either that the screen is a different one or that an earlier fault stands, so callers
// just leave. The pointer is good only while that screen stands; close_case asks again after the
// replay.
template <class T>
T* player::screen_is(std::string_view name) {
  if (!ok()) return nullptr;
  T* s = kit::screen_as<T>();
  if (!s) fail("expected " + std::string(name) + ", found " + screen_name());
  return s;
}

// --- the launch and the menus ---

bool player::launch(engine::size2 device, const std::string& placeholder_table) {
  where_ = "the launch";
  engine::texture_cache& textures = engine::texture_cache::instance();
  textures.load_placeholder_table(placeholder_table);
  textures.set_quiet(true);
  dir().reset();
  dir().set_frame_size(device);
  // Taken after the reset, so that frames() and the times in fault messages count from this
  // launch.
  launch_frame_ = dir().frame_count();
  kit::script_line("launch");
  // The hook has to come before the instance is asked for: it is expected to make the application,
  // and a null instance is reported as its failure.
  platform::start_hook(nullptr);
  platform::application* app = platform::application::instance();
  if (!app) return fail("the start hook made no application");
  app->init_surface_attributes();
  if (!app->launch()) return fail("the application did not launch");
  return screen_is<loading_screen>("the loading screen") != nullptr;
}

bool player::through_loading() {
  where_ = "the loading screen";
  auto* screen = screen_is<loading_screen>("the loading screen");
  if (!screen || !touch(screen->play_button, "the play button")) return false;
  return wait_until([] { return kit::screen_as<main_screen>() != nullptr; }, 1, "the title");
}

bool player::through_title() {
  where_ = "the title";
  auto* screen = screen_is<main_screen>("the title");
  if (!screen) return false;
  // Its opacity is exactly 255 once it has faded in, and only then does it answer.
  engine::sprite* button = screen->play_button;
  if (!touch(button, "the play button", [button] { return button->opacity() == 255; }))
    return false;
  return wait_until([] { return kit::screen_as<level_screen>() != nullptr; }, 1, "the case board");
}

bool player::open_case(int case_no) {
  where_ = "the case board, case " + std::to_string(case_no);
  auto* board = screen_is<level_screen>("the case board");
  if (!board) return false;
  engine::button* button = board->case_buttons[case_no - 1];
  // Cases count from 1 and the board's arrays from 0. A shade still showing over the button marks
  // a locked case, which no touch could open.
  if (kit::shown(board->case_shades[case_no - 1])) return fail("the case is still locked");
  // The wall scrolls sideways until the whole case stands on the screen.
  for (int guard = 0; guard < 5; ++guard) {
    // The box is read anew each round because the wall has moved since. A right edge at 1500 asks
    // for 1500 - 1024 + 20 = 496 points, which leaves a margin of 20; one at 2000 is cut to 600
    // and needs another round. If five rounds are not enough, the touch below reports it.
    const engine::rect box = world_box(button);
    if (box.max_x() <= 1024) break;
    const float by = std::min(box.max_x() - 1024 + 20, widest_scroll);
    drag(wall_grip, wall_grip - vec2{by, 0});
  }
  if (!touch(button, "the case's button")) return false;
  return arrive_at_selection();
}

bool player::arrive_at_selection() {
  if (!wait_until([] { return kit::screen_as<bg_selection>() != nullptr; }, 3,
                  "the scene selection"))
    return false;
  // The optional hook runs on each arrival, whether from the case board or from the lab, and
  // before any scene is touched.
  if (at_scene_selection) at_scene_selection();
  return true;
}

bool player::open_scene(int scene) {
  const scene_choice at = current_scene_choice();
  where_ = "case " + std::to_string(at.current_case) + ", the scene selection, scene " +
           std::to_string(scene);
  auto* selection = screen_is<bg_selection>("the scene selection");
  // valid() must be tested before current_case is used as an index below. If the screen was wrong,
  // screen_is has already stored its fault and this message is dropped.
  if (!selection || !at.valid()) return fail("no case is chosen");
  if (kit::shown(selection->lock_shades[at.current_case - 1][scene - 1]))
    return fail("the scene is still locked");
  // A blinking thumbnail answers whenever it is touched; the player waits for it
  // to show.
  if (!touch(selection->thumbnails[scene - 1], "the scene's thumbnail")) return false;
  return wait_until([] { return kit::screen_as<case_1>() != nullptr; }, 1, "the search");
}

// --- the search ---

bool player::find_objects(int count) {
  const scene_entry* row = searched_scene();
  if (!row) return fail("no scene is chosen");
  where_ = "case " + std::to_string(row->case_no) + ", scene " + std::to_string(row->scene) +
           ", the search";
  auto* search = screen_is<case_1>("the search");
  if (!search) return false;
  // made rises only after a proven find, so the header has no step. Each round reads the panel
  // afresh, since the listed objects change as others are found.
  for (int made = 0; made < count && ok();) {
    if (!wait_until([&] { return !listed_unfound(*row).empty(); }, 5, "a listed object"))
      return false;
    const int target = listed_unfound(*row).front();
    const std::string what = "listed object " + std::to_string(target);
    vec2 p;
    if (!free_point_on(kit::find(object_picture(*row, target)), p))
      return fail(what + " lies under the search's buttons");
    // The count is taken just before the tap and compared straight after it, so a find has to
    // register at once and cannot be credited to a later frame.
    const int before = found_in_panel(*row);
    kit::tap(p.x, p.y);
    if (found_in_panel(*row) == before) return fail("a tap on " + what + " found nothing");
    ++made;
    ++finds_;
    // The lock is waited out only while more finds are needed. After the last one the search is
    // over, and win_search itself waits for the lab.
    if (found_in_panel(*row) < case_1::objects_to_find) kit::step_seconds(find_lock);
  }
  return ok();
}

bool player::win_search() {
  const scene_entry* row = searched_scene();
  if (!row) return fail("no scene is chosen");
  // Only the missing finds are made, so a search already begun can be finished here too.
  if (!find_objects(case_1::objects_to_find - found_in_panel(*row))) return false;
  return wait_until([] { return kit::screen_as<case_1_autopsy>() != nullptr; }, 3, "the lab");
}

bool player::run_out_of_time() {
  if (!screen_is<case_1>("the search")) return false;
  // Three minutes on the clock, and a moment for the popup.
  if (!wait_until([] { return reply_button() != nullptr; }, 185, "the level-failed popup"))
    return false;
  if (!dir().is_paused()) return fail("the level-failed popup left the game running");
  return true;
}

bool player::play_again() {
  // The failed screen is remembered only to tell it from its successor. Both parts of the wait are
  // needed: a new screen, and a game no longer paused by the popup. Search and suspect screen
  // share this step.
  const engine::layer* failed = kit::screen();
  if (!touch(reply_button(), "the level-failed popup's button")) return false;
  return wait_until([failed] { return kit::screen() != failed && !dir().is_paused(); }, 1,
                    "the screen built anew");
}

// --- the lab ---

bool player::lab_pages(engine::node* skip_button, engine::node* next_button, int pages, bool skip) {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  // A skip leaves all the pages at once, so the loop then runs a single round and the page count
  // serves only the message.
  for (int page = 0; page < (skip ? 1 : pages) && ok(); ++page) {
    kit::step_seconds(reading_time);
    engine::node* button = skip ? skip_button : next_button;
    const std::string what = (skip ? "skip" : "next") + std::string(" on page ") +
                             std::to_string(page + 1) + " of " + std::to_string(pages);
    // Turning a page changes neither the screen nor a state read here, so the proof of an answer
    // is the button's sound. The mark goes before the touch, or the sound could be missed; sounds
    // played while waiting for the button count as well.
    const auto mark = audio_mark();
    if (!touch(button, what, [l] { return l->touch_lock == 0; })) return false;
    if (!played_since(mark, "ui_button.mp3")) return fail(what + " did not answer");
  }
  return ok();
}

bool player::lab_start(std::string_view what) {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const auto mark = audio_mark();
  if (!touch(l->popups().start(), what, [l] { return l->touch_lock == 0; })) return false;
  if (!played_since(mark, "ui_button.mp3")) return fail(std::string(what) + " did not answer");
  return true;
}

bool player::lab_autopsy(bool fast_forward) {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const autopsy_bench& bench = l->bench();
  if (!touch(bench.start(), "the bench's start icon", [l, &bench] {
        return l->touch_lock == 0 && bench.start()->opacity() == autopsy_bench::icon_ready;
      }))
    return false;
  if (fast_forward) {
    // Being on sale is not enough: the fast-forward is bought only while the autopsy runs and the
    // lab's touch_lock is 0.
    if (!wait_for_node(bench.fast(), 5, "the fast-forward on sale", [l, &bench] {
          return l->touch_lock == 0 && bench.fast_state() == autopsy_bench::fast_on_sale &&
                 bench.autopsy_running();
        }))
      return false;
    // The balance is read after the wait and right before the tap, so that the difference below is
    // the price and nothing else.
    const int before = coin_store;
    if (before < fast_forward_price) return fail("too few coins for the fast-forward");
    const vec2 p = centre(bench.fast());
    kit::tap(p.x, p.y);
    // Paid and stored in the frame of the tap.
    if (coin_store != before - fast_forward_price)
      return fail("the fast-forward took " + std::to_string(before - coin_store) + " coins");
    // The default of -1 matters: a key that was never written cannot pass for a balance of 0.
    if (platform::settings_store::instance()->get_integer("coin_store", -1) != coin_store)
      return fail("the fast-forward's price was not stored at once");
    coins_spent_ += fast_forward_price;
  }
  return touch(
      bench.finish(), "the autopsy's Finish",
      [l, &bench] {
        return l->touch_lock == 0 && bench.finish()->opacity() == autopsy_bench::finish_ready;
      },
      20);
}

bool player::lab_blood_test() {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  using blood = blood_test_game;
  const blood& game = l->blood_test();
  auto waiting_for = [l, &game](int state) {
    return [l, &game, state] { return game.state() == state && l->touch_lock == 0; };
  };
  if (!wait_until(waiting_for(blood::blood_wait_dropper), 5, "the blood test's dropper"))
    return false;
  // Each stage handles wells 1 to 3 and waits for the same state after the first two, then for the
  // next stage's. A drag the game refused therefore ends in a timeout that names the well, and
  // ok() in the loop header stops the rest.
  for (int k = 1; k <= 3 && ok(); ++k) {
    const vec2 to = kit::world_position(game.drop(k)) + dropper_tip;
    drag(centre(game.dropper_area()), to, 1);
    wait_until(waiting_for(k < 3 ? blood::blood_wait_dropper : blood::blood_wait_stick), 6,
               "the drop in well " + std::to_string(k));
  }
  for (int i = 1; i <= 3 && ok(); ++i) {
    const vec2 to = kit::world_position(game.reagent(i)) + dropper_tip;
    // Each well has its own reagent stick, so the start point changes with i, while dropper and
    // mixer are fetched from one place every time.
    drag(centre(game.stick_area(i)), to, 1);
    wait_until(waiting_for(i < 3 ? blood::blood_wait_stick : blood::blood_wait_mixer), 6,
               "the reagent of well " + std::to_string(i));
  }
  for (int k = 1; k <= 3 && ok(); ++k) {
    const vec2 to = kit::world_position(game.mix_area(k)) + mixer_tip;
    drag(centre(game.mixer()), to, 1);
    wait_until(waiting_for(k < 3 ? blood::blood_wait_mixer : blood::blood_result_page), 6,
               "the stir of well " + std::to_string(k));
  }
  return ok();
}

bool player::lab_fingerprint() {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  using print = fingerprint_game;
  const print& game = l->fingerprint();
  auto waiting_for = [l, &game](int state) {
    return [l, &game, state] { return game.state() == state && l->touch_lock == 0; };
  };
  if (!wait_until(waiting_for(print::print_wait_brush), 5, "the brush")) return false;
  // The brush rubs over the print until the print shows.
  const vec2 brushing = kit::world_position(game.print()) + brush_tip;
  const vec2 brush = centre(game.brush_at_rest());
  kit::press(brush.x, brush.y);
  // The target swings by one point, x and x + 1 in turn, so that each move is a real movement over
  // the print. The loop stops as soon as the game leaves the held state; if 400 moves do not do
  // it, the wait for the tape fails.
  for (int i = 0; i < 400 && game.state() == print::print_brush_held; ++i)
    kit::move(brushing.x + static_cast<float>(i % 2), brushing.y);
  kit::release(brushing.x, brushing.y);
  if (!wait_until(waiting_for(print::print_wait_tape), 5, "the tape")) return false;
  drag(centre(game.tape_at_rest()), tape_on_print, 1);
  // Laying the tape down is not the end: it has to be tapped where it lies before the strip can be
  // lifted.
  if (!touch(game.held_tape(), "the tape on the print", waiting_for(print::print_tape_stuck)))
    return false;
  if (!wait_until(waiting_for(print::print_wait_strip), 5, "the lifted strip")) return false;
  drag(centre(game.strip()), print_card, 1);
  // No frame is waited for here, because dropping the strip on the card has to end the game within
  // the release itself.
  if (game.state() != print::print_result_page)
    return fail("the strip on the card did not end the game");
  return true;
}

bool player::lab_puzzle() {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const puzzle_game& puzzle = l->puzzle();
  for (int i = 1; i <= 3 && ok(); ++i) {
    const engine::sprite* thumb = puzzle.thumb(i);
    // The thumb must be ready by its own opacity as well as by the game's state, since the state
    // says only that some piece is awaited.
    if (!wait_for_node(thumb, 6, "puzzle piece " + std::to_string(i), [l, &puzzle, thumb] {
          return puzzle.state() == puzzle_game::piece_waiting && l->touch_lock == 0 &&
                 thumb->opacity() == puzzle_game::piece_ready;
        }))
      return false;
    // placed() is compared across the drag, so a piece that slips back to its place is noticed at
    // once and named.
    const int placed = puzzle.placed();
    drag(centre(thumb), kit::world_position(puzzle.target(i)));
    if (puzzle.placed() == placed) return fail("piece " + std::to_string(i) + " did not fit");
  }
  if (!ok()) return false;
  if (puzzle.placed() != puzzle_game::puzzle_finished) return fail("the puzzle did not end");
  if (!puzzle.tshirt_puzzle()) return true;
  // The whole T-shirt goes into its box; it answers where it lies, hidden.
  if (!wait_until(
          [l, &puzzle] {
            return puzzle.state() == puzzle_game::puzzle_solved && l->touch_lock == 0;
          },
          3, "the T-shirt"))
    return false;
  // wait_for_node would never accept a hidden shirt, so the drag starts from its position without
  // that check.
  drag(kit::world_position(puzzle.shirt()), kit::world_position(puzzle.box()));
  if (puzzle.state() != puzzle_game::tshirt_boxed)
    return fail("the T-shirt did not go into its box");
  return true;
}

bool player::lab_wallet() {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const wallet_game& wallet = l->wallet();
  const engine::sprite* licence = wallet.licence();
  if (!touch(licence, "the licence in the wallet", [l, &wallet] {
        return wallet.state() == wallet_game::wallet_closed && l->touch_lock == 0;
      }))
    return false;
  if (!wait_for_node(licence, 3, "the licence raised", [l, &wallet] {
        return wallet.state() == wallet_game::licence_out && l->touch_lock == 0;
      }))
    return false;
  drag(centre(licence), licence_sheet);
  // The drop on the sheet is not checked here. Its proof comes in lab_scene_one, which next waits
  // for the scene selection.
  return ok();
}

bool player::lab_phone() {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const phone_game& p = l->phone();
  auto waiting_for = [l, &p](int state) {
    return [l, &p, state] { return p.state() == state && l->touch_lock == 0; };
  };
  if (!wait_until(waiting_for(phone_game::phone_ready), 5, "the phone")) return false;
  const vec2 can = centre(p.can());
  const vec2 phone = kit::world_position(p.body());
  kit::press(can.x, can.y);
  // The press on the can has to bring the spraying state, or the loop makes no move at all and the
  // wait for the smudges reports it. As with the brush, x and x + 1 alternate so that each move
  // counts.
  for (int i = 0; i < longest_spray && p.state() == phone_game::spraying; ++i)
    kit::move(phone.x + static_cast<float>(i % 2), phone.y);
  kit::release(phone.x, phone.y);
  if (!wait_until(waiting_for(phone_game::smudges_shown), 8, "the smudges on the phone"))
    return false;
  // The pattern, dot by dot without lifting the finger.
  const vec2 first = kit::world_position(p.dot(1));
  kit::press(first.x, first.y);
  // The press already took dot 1, so the moves begin at dot 2, one for each dot in the pattern's
  // order.
  for (int k = 2; k <= phone_game::pattern_dot_count; ++k) {
    const vec2 at = kit::world_position(p.dot(k));
    kit::move(at.x, at.y);
  }
  const vec2 last = kit::world_position(p.dot(phone_game::pattern_dot_count));
  kit::release(last.x, last.y);
  return wait_until([&p] { return p.at_police_pages(); }, 6, "the phone unlocked");
}

bool player::lab_receipt() {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const receipt_game& r = l->receipt();
  auto waiting_for = [l, &r](int state) {
    return [l, &r, state] { return r.state() == state && l->touch_lock == 0; };
  };
  if (!wait_until(waiting_for(receipt_game::receipt_ready), 5, "the receipt")) return false;
  // The drop is aimed at the stain itself, without the tip offset that the blood test's dropper
  // needs.
  drag(centre(r.dropper_at_rest()), kit::world_position(r.stain()), 1);
  if (!wait_until(waiting_for(receipt_game::liquid_poured), 10, "the liquid poured")) return false;
  drag(centre(r.tab_at_rest()), kit::world_position(r.paper()), 1);
  return wait_until([&r] { return r.at_police_page(); }, 6, "the receipt read");
}

bool player::lab_scene_one(bool skip, bool fast_forward) {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const lab_case_row& row = l->case_row();
  const story_page page = l->content().page();
  // The results of these steps are dropped on purpose: after a fault each later one returns at
  // once, and the final wait hands the failure on.
  lab_pages(page.skip_button, page.next_button, 2, skip);
  lab_start("the autopsy popup's Start");
  lab_autopsy(fast_forward);
  // Without a clue game one page follows the autopsy and the scene is over; neither a clue page
  // nor a second Start comes.
  if (row.scene_1_game == clue_game::none) {
    lab_pages(page.skip_button, page.next_button, 1, skip);
    return arrive_at_selection();
  }
  lab_pages(page.skip_button, page.next_button, row.clue_page ? 2 : 1, skip);
  lab_start("the clue test's Start");
  // The blood test and the fingerprint are followed by one more page to turn. The puzzle and the
  // wallet lead straight to the scene selection, so turning a page after them would fail.
  switch (row.scene_1_game) {
    case clue_game::blood_test:
      lab_blood_test();
      lab_pages(page.skip_button, page.next_button, 1, skip);
      break;
    case clue_game::fingerprint:
      lab_fingerprint();
      lab_pages(page.skip_button, page.next_button, 1, skip);
      break;
    case clue_game::necklace:
      lab_puzzle();
      break;
    case clue_game::wallet:
      lab_wallet();
      break;
    case clue_game::none:
      break;
  }
  return arrive_at_selection();
}

bool player::lab_scene_four(bool skip) {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  const lab_scene_row& row = l->scene_row();
  const story_page page = l->content().page();
  // A row that opens on an introduction has one page more before its first popup.
  lab_pages(page.skip_button, page.next_button, opens_on_intro(row) ? 2 : 1, skip);
  if (has_puzzle(row)) {
    lab_start("the puzzle popup's Start");
    lab_puzzle();
  } else if (l->case_no() == 6) {
    // The phone and the receipt belong to case 6 and must be played in this order, with two pages
    // between them and one after. A row with neither a puzzle nor these games goes straight on to
    // the evidence pages.
    lab_start("the phone popup's Start");
    lab_phone();
    lab_pages(page.skip_button, page.next_button, 2, skip);
    lab_start("the receipt popup's Start");
    lab_receipt();
    lab_pages(page.skip_button, page.next_button, 1, skip);
  }
  // The evidence pages have buttons of their own; the story page's pair used above does not turn
  // them.
  lab_pages(page.evidence_skip_button, page.evidence_next_button, l->case_row().evidence_pages,
            skip);
  lab_start("the suspect popup's Start");
  return wait_until([] { return kit::screen_as<evidence_screen>() != nullptr; }, 1,
                    "the suspect screen");
}

bool player::play_lab(bool skip, bool fast_forward) {
  auto* l = screen_is<lab>("the lab");
  if (!l) return false;
  where_ = "case " + std::to_string(l->case_no()) + ", scene " + std::to_string(l->scene_no()) +
           ", the lab";
  // Scene 1 holds the autopsy and scene 4 leads to the suspects. The other scenes have a single
  // page, so fast_forward has no effect outside scene 1.
  if (l->scene_no() == 1) return lab_scene_one(skip, fast_forward);
  if (l->scene_no() == 4) return lab_scene_four(skip);
  lab_pages(l->content().page().skip_button, l->content().page().next_button, 1, skip);
  return arrive_at_selection();
}

// --- the suspect screen ---

bool player::fingerprint_comparison() {
  auto* s = screen_is<evidence_screen>("the suspect screen");
  if (!s) return false;
  using code = evidence_screen::finger_code;
  auto waiting_for = [s](int state) {
    return [s, state] { return s->finger_state_now() == state && !s->locked(); };
  };
  // closing() may be null, so this may only be reached through suspects_to_arrest, which tests it
  // first.
  const case_cast& cast = *s->closing();
  engine::node* opener = kit::find(engine::format(cast.item_format, cast.comparison_item));
  if (!touch(opener, "the item that opens the comparison", waiting_for(code::armed))) return false;
  // Taken before the first pick: a held panel is drawn above the others.
  const std::vector<engine::node*> panels = kit::find_all("print_panel.png");
  const std::vector<engine::node*> targets = kit::find_all("CloseNormal.png");
  // The first five targets take the evidence items and the last three the print panels, so panel 1
  // goes to targets[5] and panel 3 to targets[7]. Testing both counts here also keeps those
  // indexes in range.
  if (panels.size() != 3 || targets.size() != 8) return fail("the comparison's panels are missing");
  for (int j = 1; j <= 3 && ok(); ++j) {
    if (!wait_for_node(panels[j - 1], 3, "print panel " + std::to_string(j),
                       waiting_for(code::choose_panel)))
      return false;
    const vec2 from = kit::world_position(panels[j - 1]);
    const vec2 to = kit::world_position(targets[4 + j]);
    drag(from, to, 1);
  }
  if (!touch(kit::find("case_3_finger_Start_button.png"), "the scan's Start",
             waiting_for(code::ready_to_scan)))
    return false;
  return wait_until(
      [s] { return s->step_now() == evidence_screen::step_code::choose_item && !s->locked(); }, 10,
      "matching after the scan");
}

bool player::footprint_comparison() {
  auto* s = screen_is<evidence_screen>("the suspect screen");
  if (!s) return false;
  using code = evidence_screen::foot_code;
  auto waiting_for = [s](int state) {
    return [s, state] { return s->foot_state_now() == state && !s->locked(); };
  };
  const case_cast& cast = *s->closing();
  engine::node* opener = kit::find(engine::format(cast.item_format, cast.comparison_item));
  if (!touch(opener, "the item that opens the comparison", waiting_for(code::armed))) return false;
  if (!touch(kit::find("Start_button.png"), "the comparison's Start", waiting_for(code::intro)))
    return false;
  // The reference shows the same picture as footprint 2, and was made first.
  engine::node* reference = kit::find("foot_print_use_2.png");
  // The player tries the footprints in turn until the tablet says they match.
  for (int k = 1; k <= 2 && ok(); ++k) {
    engine::node* thumb = kit::find(engine::format("foot_print_thumb_%d.png", k));
    if (!wait_for_node(thumb, 8, "footprint " + std::to_string(k),
                       waiting_for(code::choose_thumbnail)))
      return false;
    drag(kit::world_position(thumb), kit::world_position(reference), 1);
    if (!touch(kit::find("tab.png"), "the tablet", waiting_for(code::dropped))) return false;
    // Two outcomes end this wait: the step returns to choosing items when the footprints match, or
    // the thumbnails can be chosen again when they do not. Waiting for the match alone would time
    // out on a wrong first try.
    if (!wait_until(
            [s] {
              return s->step_now() == evidence_screen::step_code::choose_item ||
                     (s->foot_state_now() == code::choose_thumbnail && !s->locked());
            },
            10, "the tablet's verdict"))
      return false;
    // On a match the loop ends here, since the next footprint could no longer be picked up. If
    // neither matches, the wait below fails.
    if (s->step_now() == evidence_screen::step_code::choose_item) break;
  }
  return wait_until(
      [s] { return s->step_now() == evidence_screen::step_code::choose_item && !s->locked(); }, 3,
      "matching after the comparison");
}

bool player::suspects_to_arrest() {
  auto* s = screen_is<evidence_screen>("the suspect screen");
  if (!s || !s->closing()) return fail("the suspect screen closes no case");
  using step = evidence_screen::step_code;
  const case_cast& cast = *s->closing();
  // The lock is part of each condition: a step can already be reached while the screen still
  // refuses touches.
  auto at_step = [s](int value) {
    return [s, value] { return s->step_now() == value && !s->locked(); };
  };
  engine::node* start = kit::find("police_Start.png");
  if (!touch(start, "the briefing's Start", at_step(step::briefing))) return false;
  if (!touch(kit::find(cast.left.portrait), "the left suspect", at_step(step::profiles)))
    return false;
  if (!touch(kit::find(cast.right.portrait), "the right suspect", at_step(step::profiles)))
    return false;
  // The comparison belongs between the profiles and the matching, and both comparison functions
  // end by waiting for the choose_item step that the loop below needs.
  if (cast.comparison == comparison_game::fingerprint && !fingerprint_comparison()) return false;
  if (cast.comparison == comparison_game::footprint && !footprint_comparison()) return false;
  const std::vector<engine::node*> targets = kit::find_all("CloseNormal.png");
  for (int i = 1; i <= 5 && ok(); ++i) {
    engine::node* item = kit::find(engine::format(cast.item_format, i));
    if (!wait_for_node(item, 5, "evidence item " + std::to_string(i), [s, item] {
          return s->step_now() == evidence_screen::step_code::choose_item && !s->locked() &&
                 item->opacity() == evidence_screen::pick_code::free;
        }))
      return false;
    // Item i goes to targets[i - 1], so the order in which find_all lists the targets must follow
    // the numbering of the items.
    drag(kit::world_position(item), kit::world_position(targets[i - 1]), 1);
    if (item->opacity() != evidence_screen::pick_code::placed)
      return fail("evidence item " + std::to_string(i) + " was not taken by its owner");
  }
  // The same node as the briefing's Start; it is shown again once all the items are placed.
  if (!touch(start, "the second Start", at_step(step::all_placed), 8)) return false;
  // Only the step is waited for here. The arrest helper in close_case waits for the lock and for
  // the button to fade in.
  return wait_until([s] { return s->step_now() == step::arrest_choice; }, 1, "the arrest");
}

bool player::close_case(bool wrong_first) {
  auto* s = screen_is<evidence_screen>("the suspect screen");
  if (!s || !s->closing()) return fail("the suspect screen closes no case");
  const case_cast& cast = *s->closing();
  where_ = "case " + std::to_string(cast.case_number) + ", the suspect screen";
  // Looks the buttons up on each call, because after a wrong arrest the screen and its buttons are
  // new. The left suspect's button is expected first, and the count of two is tested before either
  // is indexed.
  auto arrest = [this](evidence_screen* screen, suspect_side side) {
    const std::vector<engine::node*> buttons = kit::find_all("Arrest.png");
    if (buttons.size() != 2) return fail("the arrest buttons are missing");
    engine::node* button = buttons[side == suspect_side::left ? 0 : 1];
    return touch(button, "the arrest button", [screen, button] {
      return screen->step_now() == evidence_screen::step_code::arrest_choice && !screen->locked() &&
             button->opacity() == evidence_screen::faded_in;
    });
  };
  if (!suspects_to_arrest()) return false;
  if (wrong_first) {
    const suspect_side wrong =
        cast.killer == suspect_side::left ? suspect_side::right : suspect_side::left;
    if (!arrest(s, wrong)) return false;
    if (!wait_until([] { return reply_button() != nullptr; }, 1, "the level-failed popup"))
      return false;
    // An unlocks_case of 0 means that this case opens no other, so there is nothing to look up.
    // The default of false makes a key that was never stored count as locked, which is what a
    // wrong arrest has to leave.
    if (cast.unlocks_case &&
        platform::settings_store::instance()->get_bool(case_unlock_key(cast.unlocks_case), false))
      return fail("the wrong arrest stored the next case's unlock");
    if (!play_again()) return false;
    // The replay builds a new suspect screen, so s is fetched again and the briefing, profiles,
    // comparison and matching are all played once more before the right arrest.
    s = screen_is<evidence_screen>("the suspect screen again");
    if (!s || !suspects_to_arrest()) return false;
  }
  if (!arrest(s, cast.killer)) return false;
  engine::node* guilty = kit::find("Guilty.png");
  if (!touch(
          guilty, "the Guilty stamp",
          [s, guilty] {
            return s->step_now() == evidence_screen::step_code::verdict && !s->locked() &&
                   guilty->opacity() == evidence_screen::faded_in;
          },
          12))
    return false;
  // The closing story is read to its end; next and skip both close it.
  kit::step_seconds(reading_time);
  if (!touch(kit::find("next_button.png"), "next on the closing story", [s] {
        return s->step_now() == evidence_screen::step_code::closing_story && !s->locked();
      }))
    return false;
  // Ending on the case board is what lets play_case start the next case with open_case.
  return wait_until([] { return kit::screen_as<level_screen>() != nullptr; }, 1, "the case board");
}

// --- whole roads ---

bool player::play_case(const case_plan& plan) {
  if (!open_case(plan.case_no)) return false;
  for (int scene = 1; scene <= 4 && ok(); ++scene) {
    if (!open_scene(scene)) return false;
    if (scene == plan.time_out_scene) {
      // The lost search is left partly done before the clock runs out. After the replay win_search
      // counts what the panel still shows as found and makes up the rest.
      find_objects(finds_before_time_out);
      run_out_of_time();
      play_again();
    }
    win_search();
    // The paid fast-forward is passed on for scene 1 only, the one scene with an autopsy.
    play_lab(scene == plan.skip_scene, scene == 1 && plan.fast_forward);
  }
  // After a fault in the last scene this still returns false: screen_is gives null and the first
  // fault is kept.
  return close_case(plan.wrong_arrest_first);
}

bool player::play_whole_game(engine::size2 device, const std::string& placeholder_table) {
  // The three steps need no test of their own, because after a fault open_case finds no board and
  // play_case returns false.
  launch(device, placeholder_table);
  through_loading();
  through_title();
  for (const case_plan& plan : whole_game_plan()) {
    if (!play_case(plan)) return false;
    // The hook runs only after a case has been closed, so it can count on the case board being up.
    if (after_case) after_case(plan.case_no);
  }
  return ok();
}

}  // namespace play
