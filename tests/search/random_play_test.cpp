// Seeded random play of whole searches. A small player with dice of its own taps
// listed and unlisted objects, the background, the hint button, the shop's buttons
// and Back at random, or waits, and every frame is checked against what a search
// must always keep: coins, found counts and refills for every find, stored star
// fills, no hint spent for nothing, nothing after the end, and an end always.
#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/lavel_fail.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "tests/search/search_kit.h"
#include "tests/support/dice.h"

namespace {

using search_kit::frames_per_second;
using search_kit::search_test;

// The player's dice; the salt keeps this soak's moves apart from other soaks'.
constexpr std::uint64_t dice_salt = 0x51ed2701u;
using kit::dice;

enum class style {
  finder,  // taps only listed objects, and waits
  mixed,   // every kind of tap
  clumsy,  // rarely finds anything, so most such searches run out of time
  late,    // idles through most of the clock, then hurries to find and hint
};

struct soak_case {
  std::uint64_t seed;
  int case_no, scene;
  style play;
};

void PrintTo(const soak_case& c, std::ostream* os) {
  *os << "seed 0x" << std::hex << c.seed << std::dec << ", case " << c.case_no << " scene "
      << c.scene;
}

// 40 searches: every scene once in the first 24, a second style for 16 of them.
std::vector<soak_case> soak_cases() {
  std::vector<soak_case> out;
  for (int i = 0; i < 40; ++i) {
    const int scene = i % 24;
    out.push_back({0x5eed0000u + 7919u * static_cast<std::uint64_t>(i), scene / 4 + 1,
                   scene % 4 + 1, static_cast<style>((i + i / 24) % 4)});
  }
  return out;
}

enum class ending { stalled, lab, failed };

// What a run leaves, to compare two runs of one seed.
struct summary {
  ending end = ending::stalled;
  int finds = 0, coins = 0, hints = 0, spends = 0, purchases = 0;
  std::uint64_t frames = 0;
  std::size_t effects = 0;
  std::uint64_t effect_hash = 0;
  bool operator==(const summary&) const = default;
};

// Action weights, in the order of play_step's cases.
using weights = std::array<int, 7>;
weights weights_of(style s) {
  switch (s) {
    case style::finder:
      return {50, 0, 0, 0, 0, 0, 50};
    case style::clumsy:
      return {2, 25, 10, 12, 4, 20, 27};
    case style::late:
      return {45, 10, 20, 5, 0, 10, 10};
    case style::mixed:
      break;
  }
  return {20, 20, 12, 10, 5, 13, 20};
}

constexpr engine::vec2 slot_places[5] = {{263, 45}, {384, 45}, {509, 45}, {627, 45}, {759, 45}};
constexpr engine::vec2 parked_popup{10000, 10000};
// Timing tolerance, under a frame: a step due 1.3 s after a find runs on the frame at
// 1.3 s.
constexpr double slack = 0.02;

class random_player : public search_test {
 protected:
  summary play(const soak_case& c) {
    reset();
    c_ = c;
    dice d(c.seed, dice_salt);
    platform::settings_store* store = platform::settings_store::instance();
    coins_at_start_ = d.below(100) < 40 ? 1000 : d.below(300);
    const int hint_presets[3] = {0, 1, 5};
    store->set_integer("coin_store", coins_at_start_);
    store->set_integer("hint_store", hint_presets[d.below(3)]);
    // An earlier play of the scene, which the first find overwrites.
    for (int s = 1; s <= 3; ++s)
      store->set_integer(star_fill_key(c.case_no, c.scene, s), d.below(101));
    engine::seed_random(c.seed);
    start(c.case_no, c.scene);
    if (HasFatalFailure()) return {};
    take_nodes();
    if (HasFatalFailure()) return {};

    engine::director& dir = engine::director::instance();
    const weights w = weights_of(c.play);
    int total = 0;
    for (int x : w) total += x;
    if (c.play == style::late) wait(static_cast<int>(d.between(176, 179.8f) * frames_per_second));
    while (end_ == ending::stalled && !HasFailure() && dir.time() < 400 &&
           dir.frame_count() < 60 * 600) {
      int roll = d.below(total), action = 0;
      while (roll >= w[action]) roll -= w[action++];
      play_step(action, d);
    }

    const int penalties = played("bns_timeend.mp3");
    EXPECT_NE(end_, ending::stalled) << "the search neither ended nor failed by " << dir.time();
    // A penalty stops the clock for up to 2 s; nothing else holds it.
    EXPECT_LE(dir.time(), 180.5 + 2.0 * penalties + 0.1) << penalties << " penalties";
    // Every find is paid, in the lab and under the failed popup alike.
    EXPECT_EQ(coin_store, coins_at_start_ - purchases_ + 25 * finds());
    EXPECT_EQ(stored("coin_store"), coin_store);
    if (end_ == ending::lab) {
      EXPECT_EQ(finds(), 10);
    }
    if (c.play == style::finder) {
      EXPECT_EQ(end_, ending::lab) << "a plain finder always wins";
    }

    summary out{end_, finds(), coin_store, hint_store, spends_, purchases_, dir.frame_count()};
    for (const std::string& e : platform::audio_engine::instance().effects_played()) {
      ++out.effects;
      for (char ch : e) out.effect_hash = out.effect_hash * 131 + static_cast<unsigned char>(ch);
    }
    return out;
  }

 private:
  void take_nodes() {
    search_ = kit::screen_as<case_1>();
    for (int n = 1; n <= row().object_count; ++n) {
      icons_[n - 1] = icon(n);
      objects_[n - 1] = object(n);
    }
    digit_ = kit::find("num_0.png");
    ASSERT_NE(digit_, nullptr);
    minutes_ = label_at({53.18f, 19.2f});
    seconds_ = label_at({93.75f, 19.2f});
    coins_ = label_at({914.93f, 734.4f});
    ASSERT_NE(minutes_, nullptr);
    ASSERT_NE(seconds_, nullptr);
    ASSERT_NE(coins_, nullptr);
    for (int i = 1; i <= 3; ++i) {
      bars_[i - 1] = star_bar(i);
      overlays_[i - 1] = star_overlay(i);
    }
    hints_before_ = hint_store;
    found_before_ = 0;
    purchases_ = spends_ = 0;
    find_times_.clear();
    time_out_at_ = tenth_at_ = -1;
    clock_at_tenth_.clear();
    filled_ = false;
    end_ = ending::stalled;
    fills_before_ = 0;
  }

  int finds() const { return static_cast<int>(find_times_.size()); }
  std::string clock_text() const { return minutes_->text() + ":" + seconds_->text(); }
  bool playing() const { return end_ == ending::stalled && !HasFailure(); }

  // Finds made at least `age` seconds ago.
  int finds_older_than(double age) const {
    const double now = engine::director::instance().time();
    int count = 0;
    for (double t : find_times_) count += now - t >= age - 1e-6;
    return count;
  }

  // A listed, unfound object no hint points at yet.
  bool hint_target() const {
    for (int n = 0; n < row().object_count; ++n)
      if (icons_[n]->visible() && icons_[n]->opacity() == case_1::entry_code::listed &&
          objects_[n]->opacity() == case_1::object_code::plain)
        return true;
    return false;
  }

  // One action of the player. Each tap is a frame of its own.
  void play_step(int action, dice& d) {
    switch (action) {
      case 0: {  // a listed, unfound object
        std::vector<int> listed;
        for (int n = 0; n < row().object_count; ++n)
          if (icons_[n]->visible() && icons_[n]->opacity() == case_1::entry_code::listed)
            listed.push_back(n);
        if (listed.empty()) return wait(1);
        const engine::vec2 p = kit::world_position(objects_[listed[d.below(size(listed))]]);
        return tap({p.x, p.y + 8});
      }
      case 1:  // anywhere
        return tap({d.between(0, 1024), d.between(0, 768)});
      case 2:  // the hint button
        return tap({search_kit::hint_area.x + d.between(-40, 40),
                    search_kit::hint_area.y + d.between(-30, 30)});
      case 3: {  // a shop button, open or not
        const engine::vec2 places[3] = {search_kit::buy_five_place, search_kit::buy_ten_place,
                                        search_kit::shop_close_place};
        return tap(places[d.below(3)]);
      }
      case 4:  // Back, by button or key; No follows
        if (d.below(2)) return tap(search_kit::back_place);
        return key();
      case 5: {  // an object not listed yet
        std::vector<int> unlisted;
        for (int n = 0; n < row().object_count; ++n)
          if (icons_[n]->opacity() == case_1::entry_code::unlisted) unlisted.push_back(n);
        if (unlisted.empty()) return wait(1);
        const engine::vec2 p = kit::world_position(objects_[unlisted[d.below(size(unlisted))]]);
        return tap({p.x, p.y + 8});
      }
      default:  // up to 2 s
        return wait(d.below(2 * frames_per_second + 1));
    }
  }
  static int size(const std::vector<int>& v) { return static_cast<int>(v.size()); }

  void wait(int frames) {
    for (int i = 0; i < frames && playing(); ++i) {
      const double before = engine::director::instance().time();
      kit::step_frames(1);
      observe(before, false);
    }
  }

  void tap(engine::vec2 p) {
    if (!playing()) return;
    const bool target = hint_target();
    const double before = engine::director::instance().time();
    kit::tap(p.x, p.y);
    observe(before, true, target);
    // Any tap may have opened the exit popup; No closes it at once.
    if (playing() && open_check == 1) close_exit_popup();
  }

  void key() {
    if (!playing()) return;
    const double before = engine::director::instance().time();
    kit::key();
    observe(before, false);
    if (playing() && open_check == 1) close_exit_popup();
  }

  void close_exit_popup() {
    for (engine::node* no : kit::find_all("exit_no.png")) {
      const engine::vec2 p = kit::world_position(no);
      if (near(p, parked_popup)) continue;
      const double before = engine::director::instance().time();
      kit::tap(p.x, p.y);
      EXPECT_EQ(open_check, 0);
      EXPECT_FALSE(engine::director::instance().is_paused());
      observe(before, false);
      return;
    }
    ADD_FAILURE() << "open_check is set but no exit popup is open";
  }

  // The checks after every frame; `before` is the loop's time when the frame began.
  void observe(double before, bool tapped, bool had_target = false) {
    engine::director& dir = engine::director::instance();
    const double now = dir.time();
    if (kit::screen_as<case_1>() != search_) {
      EXPECT_NE(kit::screen_as<case_1_autopsy>(), nullptr) << "replaced by another screen";
      EXPECT_EQ(finds(), 10);
      EXPECT_NEAR(now - tenth_at_, 1.7, slack + 1.0 / frames_per_second) << "lab too soon or late";
      end_ = ending::lab;
      return;
    }
    const int objects = row().object_count;
    int found = 0, listed = 0, showing = 0;
    for (int n = 0; n < objects; ++n) {
      found += icons_[n]->opacity() == case_1::entry_code::found;
      listed += icons_[n]->opacity() != case_1::entry_code::unlisted;
      showing += icons_[n]->opacity() == case_1::entry_code::listed && icons_[n]->visible();
    }

    EXPECT_GE(coin_store, 0);
    EXPECT_GE(hint_store, 0);
    EXPECT_EQ(stored("hint_store"), hint_store);
    EXPECT_EQ(stored("coin_store"), coin_store);
    EXPECT_EQ(coins_->text(), std::to_string(coin_store));

    // Hints: bought only from none, spent one at a time with something to point at.
    if (hint_store > hints_before_) {
      EXPECT_EQ(hints_before_, 0);
      EXPECT_TRUE(hint_store == 5 || hint_store == 10) << hint_store;
      purchases_ += hint_store == 10 ? 700 : 500;
    } else if (hint_store < hints_before_) {
      EXPECT_EQ(hints_before_ - hint_store, 1);
      EXPECT_TRUE(tapped && had_target) << "a hint spent with nothing to point at";
      EXPECT_LT(time_out_at_, 0) << "a hint spent after the time-out";
      EXPECT_LT(found_before_, 10) << "a hint spent after the tenth find";
      ++spends_;
    }
    hints_before_ = hint_store;

    // Finds: one per tap at most, each counted, none after the end.
    EXPECT_TRUE(found == found_before_ || (tapped && found == found_before_ + 1))
        << found_before_ << " -> " << found;
    if (found == found_before_ + 1) {
      EXPECT_LT(time_out_at_, 0) << "a find after the time-out";
      find_times_.push_back(before);
      check_star_fills();
      if (found == 10) {
        tenth_at_ = before;
        clock_at_tenth_ = clock_text();
      }
    }
    found_before_ = found;

    // Coins and the found-count picture come together, 1.3 s after each find; the
    // failed popup pays what is still owed.
    const int paid = coin_store - coins_at_start_ + purchases_;
    EXPECT_EQ(paid % 25, 0) << paid;
    EXPECT_EQ(std::string(digit_->picture()), "num_" + std::to_string(paid / 25) + ".png");
    const bool failed = shows_level_failed(search_);
    if (failed) {
      EXPECT_EQ(paid / 25, finds()) << "finds left unpaid under the failed popup";
    } else {
      EXPECT_GE(paid / 25, finds_older_than(1.3 + slack));
      EXPECT_LE(paid / 25, finds_older_than(1.3 - slack));
    }

    // The panel: ten entries at most, every listed unfound entry shown in a slot of
    // its own, five shown from the first fill on until finds make room.
    EXPECT_LE(listed, 10);
    EXPECT_EQ(showing, listed - found);
    bool taken[5] = {};
    for (int n = 0; n < objects; ++n) {
      if (icons_[n]->opacity() != case_1::entry_code::listed) continue;
      int slot = -1;
      for (int s = 0; s < 5; ++s)
        if (near(icons_[n]->position(), slot_places[s])) slot = s;
      EXPECT_GE(slot, 0) << "entry " << n + 1 << " outside the slots";
      if (slot < 0) continue;
      EXPECT_FALSE(taken[slot]) << "two entries in slot " << slot + 1;
      taken[slot] = true;
    }
    if (listed >= 5) filled_ = true;
    if (now >= 0.5) {
      EXPECT_TRUE(filled_) << "the first fill is not done";
    }
    if (filled_) {
      const int refills = listed - 5;
      EXPECT_LE(refills, std::min(5, finds_older_than(1.3 - slack)));
      // A refused draw is tried again a frame later; half a second is plenty.
      EXPECT_GE(refills, std::min(5, finds_older_than(1.8)));
    }

    // The clock: stopped for good by the tenth find; the time-out leads to the failed
    // popup over a paused loop within half a second.
    if (tenth_at_ >= 0) {
      EXPECT_EQ(clock_text(), clock_at_tenth_) << "a tick after the tenth find";
    }
    if (time_out_at_ < 0 && clock_text() == "00:00") {
      EXPECT_LT(found, 10);
      time_out_at_ = now;
    }
    if (failed) {
      EXPECT_GE(time_out_at_, 0) << "failed before the time-out";
      EXPECT_TRUE(dir.is_paused());
      EXPECT_NEAR(now - time_out_at_, 0.5, slack);
      end_ = ending::failed;
    } else if (time_out_at_ >= 0) {
      EXPECT_LT(now - time_out_at_, 0.5 + slack) << "no failed popup after the time-out";
    }
  }

  // Right after a find the stored fills are the cut star bars; a tick of the star
  // effect in the same frame may already have set a won star back to 100.
  void check_star_fills() {
    int sum = 0;
    for (int i = 1; i <= 3; ++i) {
      SCOPED_TRACE("star " + std::to_string(i));
      const int fill = stored(star_fill_key(c_.case_no, c_.scene, i));
      EXPECT_EQ(star_fill(c_.case_no, c_.scene, i), fill);
      const float bar = bars_[i - 1]->percentage();
      const bool set_back = bar == 100 && !overlays_[i - 1]->visible() && fill >= 89;
      EXPECT_TRUE(fill == static_cast<int>(bar) || set_back) << fill << " stored, bar " << bar;
      EXPECT_GE(fill, 0);
      EXPECT_LE(fill, 100);
      sum += fill;
    }
    // The score only grows within a search (the first find overwrites an old play).
    if (finds() > 1) {
      EXPECT_GE(sum, fills_before_);
    }
    fills_before_ = sum;
  }

  soak_case c_{};
  case_1* search_ = nullptr;
  engine::node* icons_[max_object_count] = {};
  engine::node* objects_[max_object_count] = {};
  engine::node* digit_ = nullptr;
  engine::label* minutes_ = nullptr;
  engine::label* seconds_ = nullptr;
  engine::label* coins_ = nullptr;
  engine::progress_timer* bars_[3] = {};
  engine::progress_timer* overlays_[3] = {};
  int coins_at_start_ = 0;
  int purchases_ = 0;
  int spends_ = 0;
  int hints_before_ = 0;
  int found_before_ = 0;
  int fills_before_ = 0;
  std::vector<double> find_times_;
  double time_out_at_ = -1;
  double tenth_at_ = -1;
  std::string clock_at_tenth_;
  bool filled_ = false;
  ending end_ = ending::stalled;
};

class RandomPlay : public random_player, public ::testing::WithParamInterface<soak_case> {};

TEST_P(RandomPlay, EverySearchKeepsItsRulesAndEnds) { play(GetParam()); }

std::string soak_name(const ::testing::TestParamInfo<soak_case>& info) {
  static constexpr const char* styles[] = {"finder", "mixed", "clumsy", "late"};
  const soak_case& c = info.param;
  return "case" + std::to_string(c.case_no) + "_scene" + std::to_string(c.scene) + "_" +
         styles[static_cast<int>(c.play)] + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::ValuesIn(soak_cases()), soak_name);

class RandomPlayRepeat : public random_player {};

TEST_F(RandomPlayRepeat, TheSameSeedPlaysTheSameSearch) {
  const std::vector<soak_case> cases = soak_cases();
  for (int i : {1, 14, 27, 38}) {
    SCOPED_TRACE(i);
    const summary first = play(cases[i]);
    const summary second = play(cases[i]);
    EXPECT_TRUE(first == second);
    EXPECT_GT(first.effects, 0u);
  }
}

// Found by seed 0x5ef0a002 (case 2 scene 3): the failed popup pauses the loop half a
// second after the time-out, so a find in the 0.8 s before it never got its coins.
class LateFinds : public search_test {};

TEST_F(LateFinds, AFindJustBeforeTheTimeOutIsPaidOnceBeforeTheFailedPopup) {
  // The first is paid before the time-out as usual.
  for (double at : {178.5, 179.25, 179.5, 179.98}) {
    SCOPED_TRACE(at);
    reset();
    start(2, 3);
    wait_for_panel();
    step_to_time(at);
    const int n = unfound().front();
    tap_object(n);
    ASSERT_EQ(icon(n)->opacity(), case_1::entry_code::found);
    step_to_time(180.6);
    ASSERT_TRUE(shows_level_failed(kit::screen()));
    EXPECT_EQ(coin_store, 25);
    EXPECT_EQ(stored("coin_store"), 25);
    EXPECT_EQ(coin_text(), "25");
    EXPECT_NE(kit::find("num_1.png"), nullptr);

    // The restarted search shows them, and nothing is paid twice.
    kit::tap(search_kit::reply_place.x, search_kit::reply_place.y);
    ASSERT_NE(kit::screen_as<case_1>(), nullptr);
    kit::step_seconds(2);
    EXPECT_EQ(coin_store, 25);
    EXPECT_EQ(stored("coin_store"), 25);
    EXPECT_EQ(coin_text(), "25");
  }
}

}  // namespace
