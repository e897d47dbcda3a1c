// Seeded random play of the whole game from the launch. A player with dice of its
// own walks every screen and popup: it taps what each one shows and anywhere else,
// drags the case board, the lab's tools and the suspects' evidence, releases keys,
// sends the app to the background and back, and waits; now and then the platform
// cancels a touch under its finger. Seeds start from earlier games kept in the
// store and steer towards a case and scene of their own, so that the lab's clue
// games, the comparisons, both arrests and the end of a case are all met. After
// every frame the game is checked against what must hold across screens: nothing
// frozen and no screen left locked, one open exit popup at most with open_check
// saying so, music within the watchdog's second, an end only from the title,
// coins moved only by finds, hint packs and the fast-forward, every find paid
// before its search is left, no unlock taken back, and the progress in the store
// equal to the globals, to the file on disk and to what the menus show.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "game/screens/bg_selection.h"
#include "game/screens/bg_selection_table.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_screen.h"
#include "game/search/case_1.h"
#include "game/search/scene_catalogue.h"
#include "game/shell/exit_popup.h"
#include "game/shell/game_app.h"
#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "game/suspects/evidence_screen.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"
#include "platform/engine/label.h"
#include "platform/engine/random.h"
#include "platform/engine/texture_cache.h"
#include "platform/settings_store.h"
#include "tests/screens/soak_moves.h"
#include "tests/support/dice.h"
#include "tests/support/test_kit.h"
#include "tests/suspects/suspect_kit.h"

namespace {

// The player's dice; the salt keeps this soak's moves apart from other soaks'.
constexpr std::uint64_t dice_salt = 0x9e3779b9u;
using kit::dice;

enum class where { none, loading, title, board, selection, search, lab, suspects, other };

where where_of(const engine::node* n) {
  if (!n) return where::none;
  if (dynamic_cast<const loading_screen*>(n)) return where::loading;
  if (dynamic_cast<const main_screen*>(n)) return where::title;
  if (dynamic_cast<const level_screen*>(n)) return where::board;
  if (dynamic_cast<const bg_selection*>(n)) return where::selection;
  if (dynamic_cast<const case_1*>(n)) return where::search;
  if (dynamic_cast<const case_1_autopsy*>(n)) return where::lab;
  if (dynamic_cast<const evidence_screen*>(n)) return where::suspects;
  return where::other;
}

const char* name_of(where w) {
  static constexpr const char* names[] = {"none",   "loading", "title",    "board", "selection",
                                          "search", "lab",     "suspects", "other"};
  return names[static_cast<int>(w)];
}

enum class style {
  eager,     // mostly taps what the screen offers
  wanderer,  // many taps anywhere, keys and double inputs
  idler,     // walks the menus briskly, then mostly waits in the search (with a goal,
             // until its first time-out)
};

// A case and scene the player steers towards: it chooses them on the board and in
// the scene selection more often than the rest, and moves on with its progress.
// Case 0 is none: the player walks where its dice take it.
struct goal {
  int case_no = 0;
  int scene = 0;
};

struct soak_seed {
  std::uint64_t seed;
  style play;
  goal aim;
};

// Every clue game and both comparisons, with free walks between them. Each row is
// played by one seed of every style, and by a second eager one.
constexpr goal goals[] = {
    {1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 0}, {1, 4}, {2, 4}, {3, 4},
    {4, 4}, {5, 4}, {6, 4}, {0, 0}, {5, 1}, {6, 1}, {3, 2}, {0, 0},
};
constexpr int goal_count = static_cast<int>(std::size(goals));
constexpr int styles = 3;
constexpr int seed_count = goal_count * (styles + 1);

std::vector<soak_seed> soak_seeds() {
  std::vector<soak_seed> out;
  for (int i = 0; i < seed_count; ++i) {
    const bool second_eager = i >= goal_count * styles;
    out.push_back({0x6a3e5000u + 104729u * static_cast<std::uint64_t>(i),
                   second_eager ? style::eager : static_cast<style>(i % styles),
                   second_eager ? goals[i - goal_count * styles] : goals[i / styles]});
  }
  return out;
}

// Things the soak must have met somewhere in the table, so it cannot pass by
// never getting anywhere.
enum class milestone {
  title,
  board,
  board_drag,
  selection,
  search,
  find,
  purchase,
  lab,
  exit_popup,
  exit_yes,
  exit_no,
  exit_more,
  time_out,
  reply,
  background,
  killed_in_background,
  app_end,
  relaunch,
  cancelled_touch,
  second_finger,
  fast_forward,
  blood_test,
  necklace,
  fingerprint,
  wallet,
  puzzle,
  t_shirt,
  phone,
  receipt,
  scene_unlock,
  suspects,
  print_comparison,
  footprint_comparison,
  wrong_arrest,
  right_arrest,
  case_closed,
  count
};
constexpr const char* milestone_names[] = {"title",
                                           "board",
                                           "board_drag",
                                           "selection",
                                           "search",
                                           "find",
                                           "purchase",
                                           "lab",
                                           "exit_popup",
                                           "exit_yes",
                                           "exit_no",
                                           "exit_more",
                                           "time_out",
                                           "reply",
                                           "background",
                                           "killed_in_background",
                                           "app_end",
                                           "relaunch",
                                           "cancelled_touch",
                                           "second_finger",
                                           "fast_forward",
                                           "blood_test",
                                           "necklace",
                                           "fingerprint",
                                           "wallet",
                                           "puzzle",
                                           "t_shirt",
                                           "phone",
                                           "receipt",
                                           "scene_unlock",
                                           "suspects",
                                           "print_comparison",
                                           "footprint_comparison",
                                           "wrong_arrest",
                                           "right_arrest",
                                           "case_closed"};
static_assert(std::size(milestone_names) == static_cast<std::size_t>(milestone::count));

// What a run leaves, to compare two runs of one seed.
struct summary {
  std::uint64_t frames = 0;
  std::size_t audio_entries = 0, ad_calls = 0;
  std::uint64_t audio_hash = 0;
  std::map<std::string, platform::settings_store::value, std::less<>> store;
  bool operator==(const summary&) const = default;
};

constexpr engine::vec2 parked_popup{10000, 10000};
constexpr int frames_per_second = 60;
// The watchdog runs every second of loop time; one frame of slack either way.
constexpr int watchdog_frames = frames_per_second + 2;
constexpr const char* menu_music = "Bubble-Gum-Puzzler.mp3";
// The shop's buttons where they stand while open.
constexpr engine::vec2 shop_places[3] = {{385.8f, 247.2f}, {639.1f, 247.2f}, {747.27f, 512}};
constexpr engine::size2 devices[] = {{1024, 768}, {1920, 1080}, {1280, 800}, {2048, 1536}};
constexpr const char* banner_answers[] = {"0", "0", "90", "64"};

bool near(engine::vec2 a, engine::vec2 b) {
  return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
}

bool on_screen(engine::vec2 p) { return p.x >= 1 && p.x <= 1023 && p.y >= 1 && p.y <= 767; }

engine::director& dir() { return engine::director::instance(); }
platform::settings_store& store() { return *platform::settings_store::instance(); }
platform::audio_engine& audio() { return platform::audio_engine::instance(); }

bool stored_true(const std::string& key) {
  const auto& values = store().values();
  auto it = values.find(key);
  if (it == values.end()) return false;
  const bool* b = std::get_if<bool>(&it->second);
  return b && *b;
}

// Popups in the running scene.
struct popup_scan {
  int exit_open = 0, exit_parked = 0, failed = 0;
  Exit_PopUp_Ad_View* open_exit = nullptr;
  lavel_fail* failed_popup = nullptr;
  std::vector<std::string> misplaced;  // popups over screens that cannot open them
};

bool exit_popup_open(const Exit_PopUp_Ad_View* p) {
  for (const auto& c : p->children())
    if (!near(c->position(), parked_popup)) return true;
  return false;
}

// Popups are layers; the kind is read first, as a cast of every node would cost
// more than the rest of the frame.
void scan(const engine::node* n, popup_scan& out) {
  for (const auto& child : n->children()) {
    engine::node* c = child.get();
    if (std::strcmp(c->kind(), "layer") == 0) {
      if (auto* e = dynamic_cast<Exit_PopUp_Ad_View*>(c)) {
        const where host = where_of(n);
        if (host != where::search && host != where::lab && host != where::suspects)
          out.misplaced.push_back(std::string("exit popup over ") + name_of(host));
        if (exit_popup_open(e)) {
          ++out.exit_open;
          out.open_exit = e;
        } else {
          ++out.exit_parked;
        }
      } else if (auto* f = dynamic_cast<lavel_fail*>(c)) {
        const where host = where_of(n);
        if (host != where::search && host != where::suspects)
          out.misplaced.push_back(std::string("level-failed popup over ") + name_of(host));
        ++out.failed;
        out.failed_popup = f;
      }
    }
    if (!c->children().empty()) scan(c, out);
  }
}

engine::node* child_with_picture(const engine::node* parent, std::string_view picture) {
  for (const auto& c : parent->children())
    if (c->picture() == picture) return c.get();
  return nullptr;
}

// Every persisted integer with its global.
std::vector<std::pair<std::string, int*>> persisted_integers() {
  std::vector<std::pair<std::string, int*>> out;
  for (const persisted_value& v : persisted_values()) out.emplace_back(v.key, v.global);
  return out;
}

namespace fs = std::filesystem;
using store_values = std::map<std::string, platform::settings_store::value, std::less<>>;

// The store's file as the next launch reads it, line by line; false, with the
// line, when one does not parse. No file is a first run.
bool read_store_file(const fs::path& file, store_values& out, std::string& bad_line) {
  out.clear();
  std::ifstream in(file);
  if (!in) return !fs::exists(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, key, text, rest;
    words >> kind >> key >> text;
    bool whole = !key.empty() && !text.empty() && !(words >> rest);
    if (whole && kind == "int") {
      std::size_t used = 0;
      long long v = 0;
      try {
        v = std::stoll(text, &used);
      } catch (...) {
        used = 0;
      }
      whole = used == text.size() && v >= INT32_MIN && v <= INT32_MAX;
      if (whole)
        out[key] = platform::settings_store::value(std::in_place_type<int>, static_cast<int>(v));
    } else if (whole && kind == "bool" && (text == "true" || text == "false")) {
      out[key] = platform::settings_store::value(std::in_place_type<bool>, text == "true");
    } else {
      whole = false;
    }
    if (!whole) {
      bad_line = line;
      return false;
    }
  }
  return true;
}

// What one input of the player aims at, for the checks of its outcome.
enum class aim {
  loading_play,
  title_play,
  case_button,
  thumbnail,
  selection_back,
  search_back,
  object,
  exit_yes,
  exit_no,
  exit_more,
  reply,
  guided,  // a gesture of the lab or the suspect screen
  other
};

struct target {
  engine::vec2 at;
  aim kind = aim::other;
  int number = 0;  // the case or scene
  int weight = 1;
  std::string what = {};
  std::vector<engine::vec2> path = {};  // a drag on from `at`; none for a tap
};

// As the host starts the app: pictures sized as the host sizes missing ones, the
// device's frame, the start hook, the surface attributes, then the launch.
void start_app(engine::size2 device) {
  engine::texture_cache& textures = engine::texture_cache::instance();
  textures.load_placeholder_table(VELKRIN_SOURCE_DIR "/assets/placeholder_sizes.txt");
  textures.set_quiet(true);
  dir().reset();
  dir().set_frame_size(device);
  platform::start_hook(nullptr);
  platform::application* app = platform::application::instance();
  ASSERT_NE(app, nullptr);
  app->init_surface_attributes();
  ASSERT_TRUE(app->launch());
}

bool shop_open() {
  const engine::node* shop = kit::find("not_enough_hint.png");
  return shop && on_screen(kit::world_position(shop));
}

// What a device's speaker would be doing, call by call (the audio engine's log
// keeps only its newest entries): the looping effects still sounding, and how
// often the search's penalty has sounded.
struct sound_watch : platform::audio_backend {
  std::map<unsigned, std::string> loops;  // id, file
  int penalties = 0;
  void play_music(const std::string&, bool) override {}
  void stop_music() override {}
  void pause_music() override {}
  void resume_music() override {}
  void set_music_volume(float) override {}
  void play_effect(unsigned id, const std::string& file, bool loop, float) override {
    if (loop) loops[id] = file;
    penalties += file == "bns_timeend.mp3";
  }
  void stop_effect(unsigned id) override { loops.erase(id); }
  void pause_effect(unsigned) override {}
  void resume_effect(unsigned) override {}
  void set_effects_volume(float) override {}
};

// A screen's touch lock: set while it ignores game taps. The search's hint shop
// keeps it set while it is open, and answers its own buttons.
bool touch_locked(where w) {
  switch (w) {
    case where::selection:
      return kit::screen_as<bg_selection>()->touch_lock != 0;
    case where::search:
      return kit::screen_as<case_1>()->locked() && !shop_open();
    case where::lab:
      return kit::screen_as<case_1_autopsy>()->touch_lock != 0;
    case where::suspects:
      return kit::screen_as<evidence_screen>()->locked();
    default:
      return false;
  }
}

// Running time a lock may be held with no finger down: the longest step the
// screens play is 7.7 s.
constexpr int locked_frames_limit = 15 * frames_per_second;
// The soak's virtual time over all seeds, at the least.
constexpr double soak_hours_at_least = 1.0;

class whole_game_soak : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    // In memory where the system has such a folder: the soak writes the file
    // thousands of times, and the kill test proves what a disk adds.
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "velkrin-soak-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    game_app_owner.reset();
    audio().set_backend(nullptr);
    kit::engine_test::TearDown();
    store().reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // One seed from a fresh process to the end of its steps.
  summary play(const soak_seed& s) {
    seed_ = s;
    goal_ = s.aim;
    d_ = dice(s.seed, dice_salt);
    log_.clear();
    const auto& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    failures_at_start_ = result.total_part_count();
    device_ = devices[d_.below(4)];
    banner_ = banner_answers[d_.below(4)];
    relaunches_ = 0;
    reached_here_time_out_ = 0;
    frames_before_ = 0;
    integers_ = persisted_integers();
    unlocked_.clear();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec)) fs::remove_all(e.path(), ec);
    kit::reset_all();
    sounds_ = {};
    audio().set_backend(&sounds_);
    store().open(folder_);
    preset_store();
    launch();

    const std::uint64_t max_frames = s.play == style::idler   ? 27000
                                     : s.play == style::eager ? 24000
                                                              : 18000;
    for (int i = 0; i < 6000 && dir().frame_count() + frames_before_ < max_frames; ++i) {
      if (failed()) break;
      if (dir().has_ended()) {
        if (relaunches_ >= 3) break;
        relaunch();
        continue;
      }
      act();
    }

    summary out;
    out.frames = frames_before_ + dir().frame_count();
    out.audio_entries = audio().log().size();
    out.ad_calls = android::vorbelle_kivra::instance().calls().size();
    for (const auto& e : audio().log())
      for (char ch : e.call + e.file)
        out.audio_hash = out.audio_hash * 131 + static_cast<unsigned char>(ch);
    out.store = store().values();
    total_frames_ += out.frames;
    return out;
  }

  bool failed() const {
    const auto& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    return result.total_part_count() != failures_at_start_;
  }

  int reached(milestone m) const { return reached_[static_cast<int>(m)]; }
  double virtual_hours() const {
    return static_cast<double>(total_frames_) / frames_per_second / 3600;
  }
  const std::set<int>& cases_closed() const { return cases_closed_; }

 private:
  // --- start-up ---

  // A seed may start from an earlier game kept in the store: coins, hints, stars
  // and unlocks; one with a goal has at least what the goal needs open.
  void preset_store() {
    platform::settings_store& st = store();
    const int profile = d_.below(4);
    if (profile == 1) {  // rich and out of hints: the shop
      st.set_integer("coin_store", 1000 + d_.below(2000));
      st.set_integer("hint_store", 0);
    } else if (profile == 2) {
      st.set_integer("coin_store", d_.below(600));
      st.set_integer("hint_store", d_.below(11));
    }
    if (d_.chance(30))
      for (int i = 0; i < 8; ++i)
        st.set_integer(star_fill_key(d_.below(6) + 1, d_.below(4) + 1, d_.below(3) + 1),
                       d_.below(101));
    if (d_.chance(50)) {
      for (int c = 1; c <= 6; ++c)
        for (int l = 2; l <= 4; ++l)
          if (d_.chance(35)) st.set_bool(scene_unlock_key(c, l), true);
      for (int c = 2; c <= 6; ++c)
        if (d_.chance(40)) st.set_bool(case_unlock_key(c), true);
    }
    if (goal_.case_no == 0) return;
    // Cases are closed in order, and each lab opens the next scene.
    for (int c = 2; c <= goal_.case_no; ++c) st.set_bool(case_unlock_key(c), true);
    for (int l = 2; l <= goal_.scene; ++l) st.set_bool(scene_unlock_key(goal_.case_no, l), true);
  }

  // As the host starts the app: the device's frame, the start hook, then the launch.
  void launch() {
    android::vorbelle_kivra::instance().set_banner_height_answer(std::string(banner_));
    engine::seed_random(seed_.seed + static_cast<std::uint64_t>(relaunches_));
    start_app(device_);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Device_Resosultion_Height, device_.height);
    EXPECT_EQ(where_of(kit::screen()), where::loading);
    silent_frames_ = 0;
    locked_frames_ = 0;
    fingers_down_ = 0;
    search_ = nullptr;
    selection_ = nullptr;
    exit_was_open_ = false;
    recheck_ = true;
    remember();
    check_progress();
  }

  // The app opened again after it ended or was killed: a new process that reads
  // the store's file afresh. A killed process runs nothing more, so the screens it
  // leaves behind are dropped with the store already closed.
  void relaunch(bool killed = false) {
    ++relaunches_;
    mark(milestone::relaunch);
    frames_before_ += dir().frame_count();
    const store_values kept = store().values();
    if (killed) store().reset();
    kit::reset_all();
    sounds_.loops.clear();
    store().open(folder_);
    EXPECT_TRUE(store().values() == kept) << "the file lost what the last run stored" << context();
    note("relaunch");
    launch();
    // Nothing was lost on the way: the launch read back every value.
    for (const auto& [key, global] : integers_) {
      auto it = kept.find(key);
      if (it == kept.end()) continue;
      if (const int* i = std::get_if<int>(&it->second)) {
        EXPECT_EQ(*global, *i) << key << context();
      }
    }
  }

  // --- the player ---

  void act() {
    popup_scan popups;
    if (engine::scene* s = kit::running_scene()) scan(s, popups);
    const where w = where_of(kit::screen());
    std::vector<target> aims = targets(w, popups);

    // Weights of: a target, anywhere, key, two inputs in one frame, background, wait, drag.
    std::array<int, 7> weights{};
    const bool playing_on =
        (w == where::lab || w == where::suspects) && !popups.exit_open && !popups.failed;
    // An idler walks the menus briskly and idles in the search.
    // With a goal it idles only until its first time-out.
    const bool idling = seed_.play == style::idler && w == where::search && !popups.exit_open &&
                        (goal_.case_no == 0 || reached_here_time_out_ == 0);
    if (idling) {
      weights = {8, 4, 1, 0, 1, 86, 0};
    } else if (seed_.play == style::wanderer) {
      weights = {35, 22, 12, 7, 3, 21, 0};
    } else if (playing_on && seed_.play == style::idler) {
      weights = {30, 3, 1, 1, 1, 64, 0};
    } else {
      weights = {55, 5, 4, 2, 1, 33, 0};
    }
    if (w == where::board && !popups.exit_open) weights[6] = 10;
    // A goal's case beyond the edge of the board is dragged into view first.
    if (w == where::board && goal_.case_no != 0 && seed_.play != style::wanderer &&
        !goal_case_shown()) {
      weights[0] = 3;
      weights[6] = 60;
    }
    // A popup's button and a key in one frame meet where one screen hands over to
    // the next.
    if (popups.exit_open || popups.failed) weights[3] *= 3;
    // A key on the title ends the app, and in the search it interrupts play: the
    // player mostly plays on. A player with a goal leaves the lab and the suspects
    // seldom.
    if (w == where::title || (w == where::search && seed_.play == style::eager)) weights[2] = 1;
    if (playing_on && goal_.case_no != 0 && seed_.play != style::wanderer) weights[2] = 1;
    if (w == where::title) weights[3] = std::min(weights[3], 1);
    // A player with a goal does not close the app on its way.
    if (w == where::title && goal_.case_no != 0 && seed_.play != style::wanderer)
      weights[2] = weights[3] = 0;
    if (aims.empty()) weights[0] = 0;
    int total = 0;
    for (int x : weights) total += x;
    int roll = d_.below(total), choice = 0;
    while (roll >= weights[choice]) roll -= weights[choice++];

    switch (choice) {
      case 0: {
        const target t = pick(aims);
        return t.path.empty() ? tap(t, w, popups) : gesture(t, aims);
      }
      case 1:
        return tap({{d_.between(0, 1024), d_.between(0, 768)}, aim::other}, w, popups);
      case 2:
        return key(w, popups);
      case 3:
        return two_inputs(aims);
      case 4:
        return background();
      case 5:
        return wait(d_.below(3 * frames_per_second + 1));
      default:
        return drag();
    }
  }

  // What the running screen or popup offers to tap.
  std::vector<target> targets(where w, const popup_scan& popups) {
    std::vector<target> out;
    auto add = [&](const engine::node* n, aim kind, int number = 0, int weight = 1) {
      if (!n || !kit::shown(n)) return;
      const engine::vec2 p = kit::world_position(n);
      if (on_screen(p)) out.push_back({p, kind, number, weight});
    };
    if (popups.failed_popup) {
      add(child_with_picture(popups.failed_popup, "reply_button.png"), aim::reply);
      return out;
    }
    if (popups.open_exit) {
      add(child_with_picture(popups.open_exit, "exit_yes.png"), aim::exit_yes);
      // The player mostly plays on, so searches can be won or run out of time, and
      // one with a goal seldom gives up.
      int no = seed_.play == style::wanderer ? 1 : seed_.play == style::eager ? 5 : 3;
      if (goal_.case_no != 0) no *= 4;
      add(child_with_picture(popups.open_exit, "exit_no.png"), aim::exit_no, 0, no);
      add(child_with_picture(popups.open_exit, "exit_more.png"), aim::exit_more);
      return out;
    }
    switch (w) {
      case where::loading:
        add(kit::find("loading_play_btn.png"), aim::loading_play);
        add(kit::find("loading_button_more_games_.png"), aim::other);
        break;
      case where::title:
        add(kit::find("main_play.png"), aim::title_play);
        break;
      case where::board: {
        auto* board = kit::screen_as<level_screen>();
        for (int k = 1; k <= 6; ++k)
          add(board->case_buttons[k - 1], aim::case_button, k, k == goal_.case_no ? 30 : 1);
        break;
      }
      case where::selection: {
        auto* selection = kit::screen_as<bg_selection>();
        const scene_choice c = current_scene_choice();
        const bool goal_case = c.valid() && c.current_case == goal_.case_no;
        // A player with a goal in another case only goes back.
        const bool strays = goal_.case_no == 0 || goal_case || seed_.play == style::wanderer;
        for (int l = 1; l <= 4 && strays; ++l)
          add(selection->thumbnails[l - 1], aim::thumbnail, l,
              goal_case && l == goal_.scene ? 20 : 1);
        // Back to the board to find the goal's case.
        add(selection->back_button, aim::selection_back, 0,
            goal_.case_no != 0 && !goal_case ? 60 : 1);
        add(selection->more_button, aim::other);
        break;
      }
      case where::search: {
        const scene_entry* entry = current_scene_entry();
        if (!entry) break;
        // An open shop is all the player looks at.
        if (shop_open()) {
          for (engine::vec2 p : shop_places) out.push_back({p, aim::other});
          break;
        }
        // Listed, unfound objects, several times over: the player mostly searches.
        std::map<std::string_view, const engine::node*> by_picture;
        for (const engine::node* n : kit::all_nodes())
          if (!n->picture().empty()) by_picture.emplace(n->picture(), n);
        auto lookup = [&](const std::string& picture) -> const engine::node* {
          auto it = by_picture.find(picture);
          return it == by_picture.end() ? nullptr : it->second;
        };
        const bool searching =
            seed_.play != style::idler || (goal_.case_no != 0 && reached_here_time_out_ > 0);
        const int copies = searching ? 4 : 1;
        for (int n = 1; n <= entry->object_count; ++n) {
          const engine::node* icon = lookup(panel_picture(*entry, n));
          const engine::node* object = lookup(object_picture(*entry, n));
          if (icon && object && icon->visible() && icon->opacity() == case_1::entry_code::listed)
            out.push_back({kit::world_position(object), aim::object, n, copies});
        }
        if (const engine::node* hint = kit::find("CloseNormal.png"))
          for (int i = hint_store == 0 ? 3 : 1; i > 0; --i)
            out.push_back(
                {kit::world_position(hint) + engine::vec2{d_.between(-30, 30), d_.between(-20, 20)},
                 aim::other});
        for (engine::vec2 p : shop_places) out.push_back({p, aim::other});
        add(kit::find("level.png"), aim::search_back);
        add(kit::find("more.png"), aim::other);
        break;
      }
      case where::lab: {
        const auto* lab = kit::screen_as<case_1_autopsy>();
        for (soak::gesture& g : soak::lab_gestures(*lab, d_)) out.push_back(guided(std::move(g)));
        if (goal_.case_no == 0 || seed_.play == style::wanderer) {
          add(lab->pause_button, aim::other);
          add(lab->more_button, aim::other);
        }
        break;
      }
      case where::suspects:
        for (soak::gesture& g : soak::suspect_gestures(*kit::screen_as<evidence_screen>(), d_))
          out.push_back(guided(std::move(g)));
        break;
      default:
        break;
    }
    return out;
  }

  static target guided(soak::gesture g) {
    target t{g.path.front(), aim::guided, 0, g.weight, std::move(g.what)};
    t.path.assign(g.path.begin() + 1, g.path.end());
    return t;
  }

  bool goal_case_shown() const {
    const auto* board = kit::screen_as<level_screen>();
    return on_screen(kit::world_position(board->case_buttons[goal_.case_no - 1]));
  }

  target pick(const std::vector<target>& aims) {
    int total = 0;
    for (const target& t : aims) total += t.weight;
    int roll = d_.below(total);
    for (const target& t : aims) {
      if (roll < t.weight) return t;
      roll -= t.weight;
    }
    return aims.back();
  }

  // The platform now and then takes a touch away (a call, a system gesture): the
  // touch ends as cancelled rather than lifted.
  engine::touch_phase lift() {
    const int percent = seed_.play == style::wanderer ? 15 : 6;
    if (!d_.chance(percent)) return engine::touch_phase::ended;
    mark(milestone::cancelled_touch);
    return engine::touch_phase::cancelled;
  }

  void tap(const target& t, where w, const popup_scan& popups) {
    note(engine::format("tap %.1f,%.1f aim %d/%d %s", t.at.x, t.at.y, static_cast<int>(t.kind),
                        t.number, t.what.c_str()));
    const int title_play_opacity =
        w == where::title ? kit::screen_as<main_screen>()->play_button->opacity() : 0;
    const bool thumbnail_open =
        t.kind == aim::thumbnail && w == where::selection && scene_open(t.number);
    const bool back_can_open =
        w == where::search && !popups.exit_open && !popups.failed && open_check == 0;
    // The screen the reply rebuilds clears it.
    const bool failed_in_suspects = evidence_fail;
    // A search won or a lab that had asked for its exit before the popup opened
    // takes it once No lets the loop run again.
    const bool leaving = (w == where::lab && lab_committed()) ||
                         (w == where::search &&
                          kit::screen_as<case_1>()->state() == case_1::search_state::all_found);
    dir().queue_touch(engine::touch_phase::began, 0, dir().convert_to_view(t.at));
    dir().queue_touch(lift(), 0, dir().convert_to_view(t.at));
    frame(true);
    if (failed()) return;

    // What the tap leads to.
    popup_scan after;
    if (engine::scene* s = kit::running_scene()) scan(s, after);
    const where now = where_of(kit::screen());
    switch (t.kind) {
      case aim::exit_yes:
        mark(milestone::exit_yes);
        EXPECT_EQ(now, where::board) << context();
        EXPECT_FALSE(dir().is_paused()) << context();
        EXPECT_EQ(audio().music_file(), menu_music) << context();
        EXPECT_TRUE(audio().is_background_music_playing()) << context();
        break;
      case aim::exit_no:
        mark(milestone::exit_no);
        if (leaving && now != w) {
          EXPECT_TRUE(now == (w == where::search ? where::lab : where::selection) ||
                      now == where::suspects)
              << context();
        } else {
          EXPECT_EQ(now, w) << context();
        }
        EXPECT_EQ(after.exit_open, 0) << context();
        // A wrong arrest just before Back opens its popup as soon as the loop runs.
        EXPECT_TRUE(!dir().is_paused() || (after.failed && w == where::suspects)) << context();
        break;
      case aim::exit_more:
        mark(milestone::exit_more);
        EXPECT_EQ(after.exit_open, 1) << "More closes nothing" << context();
        break;
      case aim::reply:
        mark(milestone::reply);
        EXPECT_EQ(now, failed_in_suspects ? where::suspects : where::search) << context();
        EXPECT_EQ(failed_in_suspects, w == where::suspects) << context();
        EXPECT_EQ(after.failed, 0) << context();
        EXPECT_FALSE(dir().is_paused()) << context();
        break;
      case aim::title_play:
        if (title_play_opacity == main_screen::play_ready) {
          EXPECT_EQ(now, where::board) << context();
        } else {
          EXPECT_EQ(now, where::title) << "the play button answered while fading" << context();
        }
        break;
      case aim::thumbnail:
        if (thumbnail_open) {
          EXPECT_EQ(now, where::search) << context();
          EXPECT_EQ(current_scene_choice().current_scene, t.number) << context();
        } else {
          EXPECT_EQ(now, where::selection) << "a locked scene opened" << context();
        }
        break;
      case aim::selection_back:
        EXPECT_EQ(now, where::board) << context();
        break;
      case aim::search_back:
        if (back_can_open) {
          EXPECT_EQ(after.exit_open, 1) << "Back opened no exit popup" << context();
        }
        break;
      default:
        break;
    }
  }

  // A press, a move a frame along the path and a lift at its end. The finger may
  // rest before it moves or lift early, Back may come while it is down, another
  // finger may tap meanwhile, and the platform may cancel the touch on the way or
  // take the app into the background.
  void gesture(const target& t, const std::vector<target>& aims) {
    note(engine::format("drag %.1f,%.1f +%zu %s", t.at.x, t.at.y, t.path.size(), t.what.c_str()));
    const int percent = seed_.play == style::wanderer ? 6 : 2;
    const int steps = static_cast<int>(t.path.size());
    auto now_and_then = [&](int chance) { return d_.chance(chance) ? d_.below(steps) : -1; };
    const int back_at = now_and_then(percent);
    const int cut_at = now_and_then(percent);
    const int lift_at = now_and_then(2 * percent);
    const int other_at = now_and_then(2 * percent);
    dir().queue_touch(engine::touch_phase::began, 0, dir().convert_to_view(t.at));
    ++fingers_down_;
    frame(true);
    for (int i = 0, rest = d_.chance(20) ? d_.below(30) : 0; i < rest && !failed(); ++i) frame();
    engine::vec2 at = t.at;
    for (int i = 0; i < steps && !failed(); ++i) {
      if (i == cut_at) {
        note("cancelled on the way");
        mark(milestone::cancelled_touch);
        end_touch(engine::touch_phase::cancelled, at);
        if (d_.chance(50)) background();
        return;
      }
      if (i == lift_at) break;
      at = t.path[static_cast<std::size_t>(i)];
      dir().queue_touch(engine::touch_phase::moved, 0, dir().convert_to_view(at));
      if (i == back_at) {
        note("key while dragging");
        dir().queue_key_release(6);
      }
      if (i == other_at) {
        // A second finger taps what the screen offers, or anywhere.
        const engine::vec2 p = d_.chance(50) && !aims.empty()
                                   ? pick(aims).at
                                   : engine::vec2{d_.between(0, 1024), d_.between(0, 768)};
        note(engine::format("second finger %.1f,%.1f", p.x, p.y));
        mark(milestone::second_finger);
        dir().queue_touch(engine::touch_phase::began, 1, dir().convert_to_view(p));
        dir().queue_touch(engine::touch_phase::ended, 1, dir().convert_to_view(p));
      }
      frame(true, i == back_at);
    }
    end_touch(lift(), at);
  }

  void end_touch(engine::touch_phase phase, engine::vec2 at) {
    dir().queue_touch(phase, 0, dir().convert_to_view(at));
    --fingers_down_;
    frame(true);
  }

  void key(where w, const popup_scan& popups) {
    note("key");
    dir().queue_key_release(6);
    frame(true, true);
    if (failed()) return;
    popup_scan after;
    if (engine::scene* s = kit::running_scene()) scan(s, after);
    const where now = where_of(kit::screen());
    if (popups.exit_open || popups.failed) {
      // Popups take no keys.
      EXPECT_EQ(now, w) << context();
      EXPECT_EQ(after.exit_open, popups.exit_open) << context();
      return;
    }
    switch (w) {
      case where::loading:
        EXPECT_EQ(now, where::loading) << context();
        break;
      case where::title:
        EXPECT_TRUE(dir().has_ended()) << context();
        break;
      case where::board:
        EXPECT_EQ(now, where::title) << context();
        break;
      case where::selection:
        EXPECT_EQ(now, where::board) << context();
        break;
      case where::search:
      case where::lab:
      case where::suspects:
        EXPECT_EQ(now, w) << context();
        EXPECT_EQ(after.exit_open, 1) << "Back opened no exit popup" << context();
        EXPECT_TRUE(dir().is_paused()) << context();
        EXPECT_FALSE(audio().is_background_music_playing()) << context();
        break;
      default:
        break;
    }
  }

  // Two inputs in one frame, in either order: a quick double tap, or a tap and a key.
  void two_inputs(const std::vector<target>& aims) {
    note("two inputs");
    bool with_key = false;
    for (int i = 0; i < 2; ++i) {
      const int kind = d_.below(5);  // 0, 1: a key; 2, 3: a target; 4: anywhere
      if (kind < 2 || aims.empty()) {
        dir().queue_key_release(6);
        with_key = true;
        continue;
      }
      const engine::vec2 p =
          kind < 4 ? pick(aims).at : engine::vec2{d_.between(0, 1024), d_.between(0, 768)};
      dir().queue_touch(engine::touch_phase::began, i, dir().convert_to_view(p));
      dir().queue_touch(engine::touch_phase::ended, i, dir().convert_to_view(p));
    }
    frame(true, with_key);
  }

  // A press on the board, a few moves sideways, a lift; a frame each.
  void drag() {
    mark(milestone::board_drag);
    note("drag");
    engine::vec2 p{d_.between(100, 924), d_.between(150, 650)};
    // A player with a goal mostly drags its case's button towards the middle.
    float towards = 0;
    if (goal_.case_no != 0 && d_.chance(80)) {
      const auto* board = kit::screen_as<level_screen>();
      const float x = kit::world_position(board->case_buttons[goal_.case_no - 1]).x;
      towards = x > 900 ? -120.f : x < 124 ? 120.f : 0.f;
    }
    dir().queue_touch(engine::touch_phase::began, 0, dir().convert_to_view(p));
    ++fingers_down_;
    frame(true);
    for (int i = 0, moves = 2 + d_.below(5); i < moves && !failed(); ++i) {
      p.x = std::clamp(p.x + towards + d_.between(-250, 250), 0.f, 1024.f);
      p.y = std::clamp(p.y + d_.between(-15, 15), 0.f, 768.f);
      dir().queue_touch(engine::touch_phase::moved, 0, dir().convert_to_view(p));
      frame(true);
    }
    end_touch(lift(), p);
  }

  // Into the background for a while: no frame runs, then the game goes on, or
  // now and then the system ends the process there and the player starts it again.
  void background() {
    mark(milestone::background);
    note("background");
    platform::application* app = platform::application::instance();
    const std::uint64_t frames = dir().frame_count();
    const double time = dir().time();
    const engine::scene* scene = kit::running_scene();
    app->enter_background();
    if (d_.chance(3)) {
      mark(milestone::killed_in_background);
      note("killed in the background");
      relaunch(true);
      return;
    }
    for (int i = 0, n = 1 + d_.below(120); i < n; ++i) kit::step_frames(1);
    EXPECT_EQ(dir().frame_count(), frames) << context();
    EXPECT_EQ(dir().time(), time) << context();
    EXPECT_EQ(kit::running_scene(), scene) << context();
    app->enter_foreground();
    EXPECT_TRUE(dir().is_animating()) << context();
  }

  void wait(int frames) {
    note(engine::format("wait %d", frames));
    for (int i = 0; i < frames && !failed() && !dir().has_ended(); ++i) frame();
  }

  // The lab has stored its scene's unlock, or asked for the suspect screen.
  static bool lab_committed() {
    const auto* lab = kit::screen_as<case_1_autopsy>();
    using e = evidence_hand_over;
    return lab->evidence().next_state() == e::evidence_next_asked ||
           lab->evidence().skip_state() == e::evidence_skip_asked ||
           (lab->touch_lock != 0 && NEXT_HINT_BLINK == lab->scene_no() + 1);
  }

  // --- every frame ---

  void frame(bool with_input = false, bool with_key = false) {
    input_ = with_input;
    title_key_ = with_key && where_of(kit::screen()) == where::title;
    kit::step_frames(1);
    observe();
    remember();
    input_ = title_key_ = false;
  }

  // The state at the end of a frame, to compare the next one with.
  void remember() {
    was_ = where_of(kit::screen());
    was_screen_ = kit::screen();
    was_ended_ = dir().has_ended();
    coins_ = coin_store;
    hints_ = hint_store;
    std::memcpy(stars_, star_fills, sizeof stars_);
    if (was_ == where::lab) {
      const auto* lab = kit::screen_as<case_1_autopsy>();
      lab_was_ = lab->case_and_scene();
      lab_fast_was_ = lab->bench().fast_state();
    }
    if (was_ == where::suspects) {
      const auto* screen = kit::screen_as<evidence_screen>();
      suspect_step_was_ = screen->step_now();
      suspect_case_was_ = screen->closing() ? screen->closing()->case_number : 0;
    }
  }

  void observe() {
    const where w = where_of(kit::screen());
    popup_scan popups;
    if (engine::scene* s = kit::running_scene()) scan(s, popups);
    track(w, popups);

    // The app ends only by a key on the title.
    if (dir().has_ended() && !was_ended_) {
      mark(milestone::app_end);
      EXPECT_TRUE(title_key_) << "the app ended" << context();
    }

    // Never frozen: a paused loop always shows the popup that resumes it.
    if (dir().is_paused()) {
      EXPECT_TRUE(popups.exit_open == 1 || popups.failed >= 1)
          << "the loop is paused under no popup" << context();
    }
    EXPECT_LE(popups.exit_open, 1) << "two exit popups open" << context();
    EXPECT_LE(popups.failed, 1) << "two level-failed popups" << context();
    EXPECT_EQ(open_check, popups.exit_open == 1 ? 1 : 0) << context();
    if (popups.exit_open && popups.failed) {
      ADD_FAILURE() << "an exit popup open over a level-failed popup" << context();
    }
    for (const std::string& m : popups.misplaced) ADD_FAILURE() << m << context();

    // The watchdog: music within a second of loop time on every screen but the first.
    const bool loop_ran = !dir().is_paused() && dir().is_animating() && !dir().has_ended();
    if (w == where::loading || audio().is_background_music_playing()) {
      silent_frames_ = 0;
    } else if (loop_ran) {
      ++silent_frames_;
      EXPECT_LE(silent_frames_, watchdog_frames) << "no music" << context();
    }

    // No screen left locked: a lock may outlast its step only while a finger is
    // down (a held tool or item), and a popup's pause stops its clock.
    if (kit::screen() != was_screen_ || !touch_locked(w) || fingers_down_ > 0) {
      locked_frames_ = 0;
    } else if (loop_ran) {
      ++locked_frames_;
      if (locked_frames_ == locked_frames_limit + 1) {
        ADD_FAILURE() << "the screen has been locked for 15 s with no finger down" << context();
      }
    }

    check_progress();
    if (w == where::board) check_board();
    if (w == where::selection) check_selection();
  }

  // Follows screens and popups across frames: what was reached, each search's
  // finds, which must all be paid once the search is left, and what the lab and
  // the suspect screen leave behind them.
  void track(where w, const popup_scan& popups) {
    engine::layer* screen = kit::screen();
    const bool entered = screen != was_screen_;
    if (entered) marked_here_.clear();
    // A looping sound (the brush, the spray, the scan) ends with its screen.
    if (entered && was_screen_) {
      for (const auto& [id, file] : sounds_.loops)
        ADD_FAILURE() << file << " still loops after " << name_of(was_) << " was left" << context();
    }
    if (entered && w == where::title) mark(milestone::title);
    if (entered && w == where::board) mark(milestone::board);
    if (entered && w == where::selection) mark(milestone::selection);
    if (entered && w == where::lab) mark(milestone::lab);
    if (entered && w == where::suspects) mark(milestone::suspects);
    if (entered && was_ == where::lab) left_lab(w);
    if (entered && was_ == where::suspects) left_suspects(w);
    if (w == where::lab) track_lab();
    if (w == where::suspects) track_suspects(popups);
    // Only Back opens an exit popup, and Back is an input.
    if (popups.exit_open && !exit_was_open_) {
      mark(milestone::exit_popup);
      EXPECT_TRUE(input_) << "an exit popup opened by itself" << context();
    }
    exit_was_open_ = popups.exit_open > 0;

    if (search_ && screen != search_) leave_search();
    if (w == where::search && screen != search_) enter_search(screen);
    if (search_) {
      int found = 0;
      for (const engine::node* icon : search_icons_)
        found += icon->opacity() == case_1::entry_code::found;
      if (found > search_found_) mark(milestone::find);
      search_found_ = found;
      if (hint_store > hints_ && hints_ == 0) {
        mark(milestone::purchase);
        search_spent_ += hint_store == 10 ? 700 : 500;
      }
      if (popups.failed && !search_failed_) {
        // The level-failed popup comes only when the clock has run out: three minutes
        // of loop time less ten seconds for each penalty.
        mark(milestone::time_out);
        ++reached_here_time_out_;
        search_failed_ = true;
        const int penalties = sounds_.penalties - search_penalties_;
        EXPECT_GE(dir().time() - search_since_, 180.0 - 10 * penalties)
            << "a level-failed popup before the time-out" << context();
        EXPECT_LT(search_found_, 10) << "a won search failed" << context();
        EXPECT_EQ(coin_store - search_coins_ + search_spent_, 25 * search_found_)
            << "finds unpaid under the level-failed popup" << context();
      }
    }

    if (w == where::selection && screen != selection_) {
      selection_ = screen;
      selection_since_ = dir().time();
    }
    if (w != where::selection) selection_ = nullptr;
  }

  // The lab shows the chosen case and scene, and the end of each clue game.
  void track_lab() {
    const auto* lab = kit::screen_as<case_1_autopsy>();
    const scene_choice shown = lab->case_and_scene();
    EXPECT_EQ(shown.current_case, current_scene_choice().current_case) << context();
    EXPECT_EQ(shown.current_scene, current_scene_choice().current_scene) << context();
    EXPECT_EQ(lab->coin_label->text(), std::to_string(coin_store)) << context();
    const int c = shown.current_case, s = shown.current_scene;
    if (s == 1) {
      if (c == 1 && lab->blood_test().state() == blood_test_game::blood_result_page)
        mark_here(milestone::blood_test);
      if (c == 2 && lab->puzzle().placed() == puzzle_game::puzzle_finished)
        mark_here(milestone::necklace);
      if (c == 3 && lab->fingerprint().state() == fingerprint_game::print_result_page)
        mark_here(milestone::fingerprint);
      if (c == 4 && lab->wallet().state() == wallet_game::licence_placed)
        mark_here(milestone::wallet);
    }
    if (s == 4) {
      if (lab->puzzle().placed() == puzzle_game::puzzle_finished) mark_here(milestone::puzzle);
      if (lab->puzzle().state() == puzzle_game::tshirt_boxed) mark_here(milestone::t_shirt);
      if (lab->phone().at_police_pages()) mark_here(milestone::phone);
      if (lab->receipt().at_police_page()) mark_here(milestone::receipt);
    }
    if (lab->bench().fast_state() == autopsy_bench::fast_bought &&
        lab_fast_was_ != autopsy_bench::fast_bought && was_ == where::lab)
      mark(milestone::fast_forward);
  }

  // After scenes 1 to 3 the lab leaves for the scene selection having stored the
  // next scene's unlock, and points at it; after scene 4 for the suspect screen.
  void left_lab(where now) {
    // Yes on the exit popup, perhaps in the frame Back opened it.
    if (exit_was_open_ || now == where::board) return;
    const int c = lab_was_.current_case, s = lab_was_.current_scene;
    if (now == where::selection && s >= 1 && s <= 3) {
      mark(milestone::scene_unlock);
      EXPECT_TRUE(stored_true(scene_unlock_key(c, s + 1))) << "no unlock stored" << context();
      EXPECT_EQ(NEXT_HINT_BLINK, s + 1) << context();
      if (goal_.case_no == c && goal_.scene == s) goal_.scene = s + 1;
    } else {
      EXPECT_TRUE(now == where::suspects && s == 4)
          << "the lab of scene " << s << " left for " << name_of(now) << context();
    }
  }

  // The comparisons' ends and the arrests, as the screen's step shows them.
  void track_suspects(const popup_scan& popups) {
    const auto* screen = kit::screen_as<evidence_screen>();
    using step = evidence_screen::step_code;
    const case_cast* cast = screen->closing();
    if (!cast) return;
    const bool same = screen == was_screen_;
    if (same && suspect_step_was_ == step::comparing && screen->step_now() == step::choose_item) {
      mark(cast->comparison == comparison_game::fingerprint ? milestone::print_comparison
                                                            : milestone::footprint_comparison);
    }
    if (screen->step_now() != step::verdict) return;
    if (popups.failed && evidence_fail) mark_here(milestone::wrong_arrest);
    // Only a right arrest brings the Guilty stamp in; it stored the next case's
    // unlock at the tap.
    const engine::node* guilty = kit::find("Guilty.png");
    if (!marked(milestone::right_arrest) && guilty && kit::shown(guilty) &&
        guilty->opacity() == evidence_screen::faded_in) {
      mark_here(milestone::right_arrest);
      if (cast->unlocks_case != 0) {
        EXPECT_TRUE(stored_true(case_unlock_key(cast->unlocks_case)))
            << "the right arrest stored no unlock" << context();
      }
    }
  }

  // The closing tap moves the selectors on to the next case and returns to the board.
  void left_suspects(where now) {
    using step = evidence_screen::step_code;
    if (exit_was_open_ || suspect_step_was_ != step::closing_story || now != where::board) return;
    const int c = suspect_case_was_;
    mark(milestone::case_closed);
    cases_closed_.insert(c);
    if (c < 6) {
      for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(case_selector(k), k == c + 1 ? 1 : 0) << "case " << k << context();
      EXPECT_TRUE(stored_true(case_unlock_key(c + 1))) << context();
      if (goal_.case_no == c) goal_ = {c + 1, 1};
    }
    if (c == 1) {
      EXPECT_EQ(hint_pointer, 1) << context();
    }
  }

  void enter_search(engine::layer* screen) {
    mark(milestone::search);
    search_ = screen;
    search_icons_.clear();
    search_found_ = 0;
    search_spent_ = 0;
    search_coins_ = coins_;
    search_failed_ = false;
    search_since_ = dir().time();
    search_penalties_ = sounds_.penalties;
    const scene_entry* entry = current_scene_entry();
    ASSERT_NE(entry, nullptr) << context();
    for (int n = 1; n <= entry->object_count; ++n) {
      engine::node* icon = kit::find(panel_picture(*entry, n));
      ASSERT_NE(icon, nullptr) << context();
      search_icons_.push_back(icon);
    }
  }

  // Called on the first frame after the search is gone; its nodes are gone with it.
  void leave_search() {
    EXPECT_EQ(coin_store - search_coins_ + search_spent_, 25 * search_found_)
        << "a find's coins were lost when its search was left" << context();
    search_ = nullptr;
    search_icons_.clear();
  }

  // Selectors, counts and fills in range, changed only where they may be, and
  // stored, in memory and on disk.
  void check_progress() {
    int chosen = 0;
    bool selectors_in_range = true;
    for (int c = 1; c <= 6; ++c) {
      selectors_in_range = selectors_in_range && case_selector(c) >= 0 && case_selector(c) <= 4;
      chosen += case_selector(c) != 0;
    }
    EXPECT_TRUE(selectors_in_range) << context();
    EXPECT_LE(chosen, 1) << "two cases chosen" << context();
    EXPECT_GE(coin_store, 0) << context();
    EXPECT_GE(hint_store, 0) << context();
    const int* fills = &star_fills[0][0][0];
    const int* fills_end = fills + sizeof star_fills / sizeof(int);
    EXPECT_TRUE(std::all_of(fills, fills_end, [](int f) { return f >= 0 && f <= 100; }))
        << "a star fill out of 0..100" << context();

    const bool stars_changed = std::memcmp(stars_, star_fills, sizeof stars_) != 0;
    const bool changed = coin_store != coins_ || hint_store != hints_ || stars_changed;
    if (was_screen_) check_coins();
    if (was_ != where::search && was_screen_) {
      EXPECT_EQ(hint_store, hints_) << "hints changed off the search" << context();
      EXPECT_FALSE(stars_changed) << "stars changed off the search" << context();
    } else if (was_screen_ && hint_store != hints_) {
      EXPECT_TRUE(hint_store == hints_ - 1 ||
                  (hints_ == 0 && (hint_store == 5 || hint_store == 10)))
          << hints_ << " -> " << hint_store << context();
    }

    // The store against the globals and the file, whenever either may have moved.
    const platform::settings_store::counters& counts = store().counts();
    if (!changed && counts.writes == checked_writes_ &&
        counts.disk_writes == checked_disk_writes_ && !recheck_)
      return;
    checked_writes_ = counts.writes;
    checked_disk_writes_ = counts.disk_writes;
    recheck_ = false;
    const auto& values = store().values();
    for (const auto& [key, global] : integers_) {
      auto it = values.find(key);
      if (it == values.end()) continue;
      const int* v = std::get_if<int>(&it->second);
      EXPECT_TRUE(v && *v == *global) << key << " stored differs from " << *global << context();
    }
    check_store_file();
    check_unlocks();
  }

  // Coins move only by a search's finds (25 each, paid a moment later) and its hint
  // packs (500 or 700, setting the hints from 0 to 5 or 10), and by the lab's
  // fast-forward (100, once).
  void check_coins() {
    const int change = coin_store - coins_;
    if (change == 0) return;
    if (was_ == where::search) {
      int price = 0;
      if (hints_ == 0 && hint_store == 5) price = 500;
      if (hints_ == 0 && hint_store == 10) price = 700;
      const int paid = change + price;
      EXPECT_TRUE(paid >= 0 && paid % 25 == 0)
          << "coins " << coins_ << " -> " << coin_store << " in the search" << context();
      return;
    }
    if (was_ == where::lab && change == -autopsy_bench::fast_price &&
        kit::screen() == was_screen_ && lab_fast_was_ != autopsy_bench::fast_bought &&
        kit::screen_as<case_1_autopsy>()->bench().fast_state() == autopsy_bench::fast_bought)
      return;
    ADD_FAILURE() << "coins " << coins_ << " -> " << coin_store << " on the " << name_of(was_)
                  << context();
  }

  // What the next launch will read is what the game last stored.
  void check_store_file() {
    store_values on_disk;
    std::string bad;
    if (!read_store_file(store().file_path(), on_disk, bad)) {
      ADD_FAILURE() << "the store's file has a damaged line: " << bad << context();
      return;
    }
    if (on_disk == store().values()) return;
    std::ostringstream diff;
    for (const auto& [key, value] : store().values()) {
      auto it = on_disk.find(key);
      if (it == on_disk.end() || it->second != value) diff << " " << key;
    }
    for (const auto& [key, value] : on_disk)
      if (!store().values().count(key)) diff << " " << key << "(only on disk)";
    ADD_FAILURE() << "the file differs from the store:" << diff.str() << context();
  }

  // An unlock once stored stays stored.
  void check_unlocks() {
    for (const std::string& key : unlocked_) {
      EXPECT_TRUE(stored_true(key)) << key << " went back to locked" << context();
    }
    for (const auto& [key, value] : store().values()) {
      const bool* b = std::get_if<bool>(&value);
      if (b && *b) unlocked_.insert(key);
    }
  }

  bool scene_open(int l) const {
    const scene_choice c = current_scene_choice();
    if (!c.valid()) return false;
    return l == 1 || stored_true(scene_unlock_key(c.current_case, l));
  }

  // The board shows a case open exactly when its key says so.
  void check_board() {
    auto* board = kit::screen_as<level_screen>();
    for (int k = 1; k <= 6; ++k) {
      const bool open = k == 1 || stored_true(case_unlock_key(k));
      EXPECT_EQ(board->case_shades[k - 1]->visible(), !open) << "case " << k << context();
      EXPECT_EQ(board->case_locks[k - 1]->visible(), !open) << "case " << k << context();
    }
  }

  // The selection shows the chosen case, its unlocks, its stars and the coins.
  void check_selection() {
    auto* selection = kit::screen_as<bg_selection>();
    const scene_choice c = current_scene_choice();
    ASSERT_TRUE(c.valid()) << "a scene selection without a case" << context();
    const int k = c.current_case;
    EXPECT_EQ(c.current_case == 1 || stored_true(case_unlock_key(k)), true)
        << "the selection of a locked case" << context();
    const selection_case& row = selection_cases[k - 1];
    EXPECT_EQ(std::string(selection->thumbnails[0]->picture()),
              engine::format(row.thumbnail_format, 1))
        << context();
    for (int l = 1; l <= 4; ++l) {
      const bool open = scene_open(l);
      EXPECT_EQ(selection->lock_shades[k - 1][l - 1]->visible(), !open)
          << "scene " << l << context();
      EXPECT_EQ(selection->lock_icons[k - 1][l - 1]->visible(), !open)
          << "scene " << l << context();
    }
    EXPECT_EQ(selection->coin_label->text(), std::to_string(coin_store)) << context();
    // The last star has filled after 1.5 s.
    if (dir().time() - selection_since_ > 1.5 + 2.0 / frames_per_second) {
      for (int l = 1; l <= 4; ++l)
        for (int s = 1; s <= 3; ++s) {
          EXPECT_NEAR(selection->star_fill_bars[(l - 1) * 3 + s - 1]->percentage(),
                      star_fill(k, l, s), 0.01)
              << star_fill_key(k, l, s) << context();
        }
    }
  }

  // --- bookkeeping ---

  void mark(milestone m) { ++reached_[static_cast<int>(m)]; }
  // Once for the screen that is running.
  void mark_here(milestone m) {
    if (marked_here_.insert(static_cast<int>(m)).second) mark(m);
  }
  bool marked(milestone m) const { return marked_here_.count(static_cast<int>(m)) != 0; }

  void note(std::string what) {
    log_.push_back(engine::format("%.3f %s: ", dir().time(), name_of(where_of(kit::screen()))) +
                   what);
    if (log_.size() > 12) log_.pop_front();
  }

  std::string context() const {
    std::ostringstream out;
    out << "\n  seed 0x" << std::hex << seed_.seed << std::dec << ", style "
        << static_cast<int>(seed_.play) << ", goal " << goal_.case_no << "/" << goal_.scene
        << ", device " << device_.width << "x" << device_.height << ", banner " << banner_
        << ", frame " << dir().frame_count() << ", screen " << name_of(where_of(kit::screen()))
        << ", paused " << dir().is_paused() << ", open_check " << open_check << "\n  last inputs:";
    for (const std::string& l : log_) out << "\n    " << l;
    return out.str();
  }

  soak_seed seed_{};
  goal goal_{};
  dice d_{0, dice_salt};
  engine::size2 device_;
  const char* banner_ = "0";
  int relaunches_ = 0;
  int reached_here_time_out_ = 0;  // time-outs of this seed
  fs::path folder_;
  sound_watch sounds_;

  std::uint64_t frames_before_ = 0, total_frames_ = 0;
  int failures_at_start_ = 0;
  std::deque<std::string> log_;
  std::vector<std::pair<std::string, int*>> integers_;
  std::array<int, static_cast<int>(milestone::count)> reached_{};
  std::set<int> marked_here_;
  std::set<int> cases_closed_;
  std::set<std::string> unlocked_;

  // The end of the last frame.
  where was_ = where::none;
  const engine::layer* was_screen_ = nullptr;
  bool was_ended_ = false;
  int coins_ = 0, hints_ = 0;
  int stars_[6][4][3] = {};
  int silent_frames_ = 0;
  int locked_frames_ = 0;
  int fingers_down_ = 0;
  std::uint64_t checked_writes_ = 0, checked_disk_writes_ = 0;
  bool recheck_ = true;
  scene_choice lab_was_{};
  int lab_fast_was_ = 0;
  int suspect_step_was_ = 0, suspect_case_was_ = 0;

  // The search being played.
  engine::layer* search_ = nullptr;
  std::vector<engine::node*> search_icons_;
  int search_found_ = 0, search_spent_ = 0, search_coins_ = 0;
  bool search_failed_ = false;
  double search_since_ = 0;
  int search_penalties_ = 0;
  bool exit_was_open_ = false;
  // The frame being checked delivered the player's input; a key on the title.
  bool input_ = false, title_key_ = false;

  engine::layer* selection_ = nullptr;
  double selection_since_ = 0;
};

TEST_F(whole_game_soak, EveryFrameOfSeededPlayKeepsTheGameWhole) {
  for (const soak_seed& s : soak_seeds()) {
    play(s);
    if (failed()) break;  // the first broken seed is enough to read
  }
  std::cout << engine::format(
      "[ soak     ] %d seeds, %.2f h of virtual time, cases closed:", seed_count, virtual_hours());
  for (int c : cases_closed()) std::cout << " " << c;
  std::cout << "\n";
  std::cout << "[ soak     ] reached:";
  for (int m = 0; m < static_cast<int>(milestone::count); ++m)
    std::cout << " " << milestone_names[m] << " " << reached(static_cast<milestone>(m));
  std::cout << "\n";
  if (failed()) return;
  EXPECT_GE(virtual_hours(), soak_hours_at_least);
  for (int m = 0; m < static_cast<int>(milestone::count); ++m) {
    EXPECT_GT(reached(static_cast<milestone>(m)), 0) << "never reached: " << milestone_names[m];
  }
}

TEST_F(whole_game_soak, TheSameSeedPlaysTheSameGame) {
  const std::vector<soak_seed> seeds = soak_seeds();
  for (int i : {4, 24}) {  // a wanderer, and an eager player who closes a case
    SCOPED_TRACE(i);
    const summary first = play(seeds[static_cast<std::size_t>(i)]);
    const summary second = play(seeds[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(first == second);
    EXPECT_GT(first.frames, 1000u);
  }
}

// Found by seed 0x6a3e5000: a find pays its coins 1.3 s later, and Yes on the exit
// popup within that time took the payment away with the search.
class leaving_after_a_find : public kit::engine_test {
 protected:
  void TearDown() override {
    game_app_owner.reset();
    kit::engine_test::TearDown();
  }
};

TEST_F(leaving_after_a_find, YesOnTheExitPopupStillPaysTheLastFind) {
  struct Case {
    double wait;  // from the find to Back
    bool by_key;  // or the back button
  };
  for (const Case& c : {Case{0.02, true}, Case{0.6, false}, Case{1.25, true}, Case{1.5, false}}) {
    SCOPED_TRACE(c.wait);
    kit::reset_all();
    start_app({1024, 768});
    ASSERT_FALSE(HasFatalFailure());
    CASE_1_OBJECT = 1;
    kit::run(case_1::createScene());
    kit::step_seconds(1);  // the panel fills
    const scene_entry& entry = *find_scene(1, 1);
    int found = 0;
    for (int n = 1; n <= entry.object_count && !found; ++n) {
      const engine::node* icon = kit::find(panel_picture(entry, n));
      if (icon->opacity() != 254) continue;
      const engine::vec2 p = kit::world_position(kit::find(object_picture(entry, n)));
      kit::tap(p.x, p.y);
      if (icon->opacity() == case_1::entry_code::found) found = n;
    }
    ASSERT_NE(found, 0);
    kit::step_seconds(c.wait);
    if (c.by_key) {
      kit::key();
    } else {
      const engine::vec2 back = kit::world_position(kit::find("level.png"));
      kit::tap(back.x, back.y);
    }
    ASSERT_EQ(open_check, 1);
    const engine::vec2 yes = kit::world_position(kit::find("exit_yes.png"));
    kit::tap(yes.x, yes.y);
    ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
    kit::step_seconds(2);
    // Paid once, kept in the store for the next screens.
    EXPECT_EQ(coin_store, 25);
    EXPECT_EQ(store().get_integer("coin_store", 0), 25);
  }
}

// Found by seed 0x6a6e40ee: Guilty and Back in one frame, then Yes on the exit
// popup. The closing story, asked for 0.01 s after Guilty, still ran as Yes
// resumed the loop, and stopped the case board's music.
class yes_over_a_pending_step : public suspects_test::suspect_test {};

TEST_F(yes_over_a_pending_step, YesAfterGuiltyAndBackInOneFrameKeepsTheBoardsMusic) {
  build(1);
  to_arrest();
  arrest(cast().killer);
  kit::step_seconds(7.8);
  const engine::vec2 guilty = kit::world_position(kit::find("Guilty.png"));
  kit::queue_tap(guilty.x, guilty.y);
  dir().queue_key_release(6);
  kit::step_frames(1);
  ASSERT_EQ(open_check, 1);
  const engine::vec2 yes = kit::world_position(kit::find("exit_yes.png"));
  kit::tap(yes.x, yes.y);

  ASSERT_NE(kit::screen_as<level_screen>(), nullptr);
  EXPECT_EQ(audio().music_file(), menu_music);
  EXPECT_TRUE(audio().is_background_music_playing());
  // The right arrest's unlock was stored at the arrest and stays.
  EXPECT_TRUE(store().get_bool(case_unlock_key(2)));
}

}  // namespace
