// The phone unlock of case 6, scene 4: the spray over the phone, the smudges'
// blinks, the seven-dot pattern drawn only in order, and the officer's pages that
// lead to the receipt popup.
#include <string>

#include "platform/engine/draw_node.h"
#include "tests/lab/case_6_kit.h"

namespace {

using namespace case_6_kit;

// Plays the phone game through touches and checks its state at each stage: phone_ready, spraying,
// smudges_shown, drawing_pattern, phone_police_pages and phone_done. Letting go early steps back
// one stage, from spraying to phone_ready or from drawing to smudges_shown. Each test starts from
// the scene's beginning and gets to its stage through the kit's helpers.
class PhoneUnlock : public case_6_test {
 protected:
  // The smudges' opacity doubles as the visible measure of the spray's progress: 2 for each move
  // over the phone, then a jump to 255 when the spray is finished.
  int smudges() const { return phone().smudges()->opacity(); }
  // Looks up the spray by the id the game holds, so other sounds cannot blur the answer. An id
  // without an entry gives "none" rather than an empty text.
  std::string spray_sound_state() const {
    auto it = effects.state.find(phone().spray_effect());
    return it == effects.state.end() ? "none" : it->second;
  }
  // Nodes are compared in world coordinates, the ones touches are given in, whatever parent a node
  // hangs on.
  static engine::vec2 at(const engine::node* n) { return kit::world_position(n); }
};

TEST_F(PhoneUnlock, StartOnThePhonePopupOpensTheGame) {
  skip_intro();
  tap(start_low);
  const double opened = now();
  // Taken after the tap, so just the sound of the phone's own opening is counted and not what the
  // tap or the intro played.
  const auto mark = audio_mark();
  kit::step_frames(1);
  EXPECT_EQ(phone().state(), phone_game::phone_ready);
  EXPECT_EQ(receipt().state(), lab_frame::state_dormant);

  // With the frame above this makes about 1.07 s: late enough for the pieces to have arrived and
  // the hand to show at 1 s, early enough to find the touch lock still set before 1.3 s.
  kit::step_seconds(1.05);
  struct Case {
    const char* picture;
    engine::vec2 place;
  };
  for (Case c : {Case{"phn_pop.png", {512, 384}}, Case{"big_mobile_phone.png", phone_place},
                 Case{"phone_lock.png", {676.96f, 506.40f}}, Case{"Dots.png", {667.94f, 340.80f}},
                 Case{"Draw_The_Pattern.png", {668.85f, 206.40f}}, Case{"spray1.png", can_place},
                 Case{"spray_pattern.png", {667.94f, 340.80f}}}) {
    SCOPED_TRACE(c.picture);
    EXPECT_TRUE(near(at(kit::find(c.picture)), c.place));
  }
  EXPECT_EQ(smudges(), 0) << "the smudges wait transparent";
  // The old popup's parts are moved off the screen, so their place is checked here and not their
  // visibility.
  for (const engine::node* n :
       {l().popups().board(), l().popups().title(), l().popups().backing(), l().popups().start()})
    EXPECT_TRUE(near(at(n), {-1024, -512})) << n->picture();
  // dot_places is indexed by the dot's own number, from 1 to 7, here and in every loop over the
  // dots.
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(near(at(phone().dot(k)), dot_places[k])) << k;
  EXPECT_TRUE(near(at(phone().probe()), probe_place));
  EXPECT_FALSE(phone().probe()->visible());
  EXPECT_FALSE(phone().chat()->visible());
  EXPECT_TRUE(kit::shown(l().hint_pointer_sprite)) << "the hand shows after 1 s";

  const auto popup = played_at("ui_popup.mp3", mark);
  ASSERT_EQ(popup.size(), 1u);
  // The sound is due 0.1 s after the opening, plus the frame in which the timer runs out; the
  // tolerance of 0.02 s is little more than one frame.
  EXPECT_NEAR(popup[0] - opened, 0.1 + 1.0 / 60, 0.02);
  EXPECT_EQ(l().touch_lock, 1);
  kit::step_seconds(0.3);
  EXPECT_EQ(l().touch_lock, 0) << "cleared 1.3 s after the opening";
}

TEST_F(PhoneUnlock, OnlyTheCanStartsTheSpray) {
  open_phone();
  const auto mark = audio_mark();
  // These places belong to later stages or to the picture behind, and must stay deaf while the
  // game waits for the can.
  for (engine::vec2 p : {phone_place, probe_place, dot_places[4]}) tap(p);
  EXPECT_EQ(phone().state(), phone_game::phone_ready);
  EXPECT_EQ(calls("play_effect", mark), 0);

  // Only a press, with no release: the spray begins when the finger goes down. Its sound is
  // started in the same moment but paused, to be resumed on the first move over the phone.
  kit::press(can_place.x, can_place.y);
  EXPECT_EQ(phone().state(), phone_game::spraying);
  EXPECT_EQ(l().touch_lock, 1);
  EXPECT_EQ(played("ui_button.mp3", mark), 1);
  EXPECT_FALSE(kit::shown(l().hint_pointer_sprite));
  EXPECT_EQ(played("Dorun_spray.mp3", mark), 1);
  EXPECT_EQ(spray_sound_state(), "paused") << "silent until the can reaches the phone";
}

TEST_F(PhoneUnlock, TheSprayIsDoneOnThe123rdMoveOverThePhone) {
  open_phone();
  kit::press(can_place.x, can_place.y);
  // 122 moves at 2 each give an opacity of 244. The next move does not show 246: it ends the
  // spray, which sets the smudges to 255, stops the sound and hides the mist.
  spray_moves(moves_to_finish_spray - 1);
  EXPECT_EQ(smudges(), 244);
  EXPECT_EQ(phone().state(), phone_game::spraying);
  EXPECT_EQ(spray_sound_state(), "playing");

  spray_moves(1);
  EXPECT_EQ(phone().state(), phone_game::smudges_shown);
  EXPECT_EQ(smudges(), 255);
  EXPECT_EQ(spray_sound_state(), "stopped");
  EXPECT_FALSE(phone().mist()->visible());
  EXPECT_EQ(phone().can()->picture(), "spray1.png");
  // The spray is over before the finger lifts, so this release finds another state than an early
  // one does, and the mark isolates what it plays.
  const auto mark = audio_mark();
  kit::release(phone_place.x, phone_place.y);
  EXPECT_EQ(played("return_tool.mp3", mark), 0) << "a finished spray is not a return";
  kit::step_seconds(0.5);
  EXPECT_TRUE(near(at(phone().can()), can_place)) << "the can glides home all the same";
}

// Three sprays of 40, 40 and 43 moves: the progress outlives each release.
TEST_F(PhoneUnlock, SprayProgressIsKeptAcrossReleases) {
  open_phone();
  spray_and_let_go(40);
  EXPECT_EQ(smudges(), 80);
  spray_and_let_go(40);
  EXPECT_EQ(smudges(), 160);
  kit::press(can_place.x, can_place.y);
  spray_moves(42);
  EXPECT_EQ(phone().state(), phone_game::spraying);
  spray_moves(1);
  EXPECT_EQ(phone().state(), phone_game::smudges_shown);
}

TEST_F(PhoneUnlock, ACanLetGoEarlyGoesHomeAndTheLockClearsAfter07s) {
  open_phone();
  kit::press(can_place.x, can_place.y);
  spray_moves(10);
  const auto mark = audio_mark();
  kit::release(phone_place.x, phone_place.y);
  const double released = now();
  EXPECT_EQ(phone().state(), phone_game::phone_ready);
  EXPECT_EQ(played("return_tool.mp3", mark), 1);
  EXPECT_EQ(spray_sound_state(), "stopped");
  EXPECT_EQ(calls("stop_all_effects", mark), 0) << "the spray alone is stopped, by its id";
  // The stop is the last audio call of the release, so it follows the return sound, and it must
  // carry the id of this spray.
  EXPECT_EQ(platform::audio_engine::instance().log().back().call, "stop_effect");
  EXPECT_EQ(platform::audio_engine::instance().log().back().id, phone().spray_effect());
  EXPECT_FALSE(phone().mist()->visible());
  EXPECT_EQ(phone().can()->picture(), "spray1.png");
  EXPECT_FALSE(kit::shown(l().hint_pointer_sprite));

  // Between the end of the half-second glide and the end of the lock at 0.7 s: the can is home and
  // the hand demonstrates again, yet touches are still locked.
  kit::step_seconds(0.55);
  EXPECT_TRUE(near(at(phone().can()), can_place));
  EXPECT_EQ(phone().can()->picture(), "spray1.png") << "the animation stopped with the return";
  EXPECT_TRUE(kit::shown(l().hint_pointer_sprite)) << "the demonstration is back";
  EXPECT_EQ(l().touch_lock, 1);
  // Steps what is left of the 0.7 s, measured from the release so that frames used in between are
  // not counted twice, plus 0.02 s to be past the edge.
  kit::step_seconds(0.7 - (now() - released) + 0.02);
  EXPECT_EQ(l().touch_lock, 0);
  kit::press(can_place.x, can_place.y);
  EXPECT_EQ(phone().state(), phone_game::spraying) << "the can answers again";
}

TEST_F(PhoneUnlock, MovesBesideThePhoneOnlyCarryTheCan) {
  open_phone();
  kit::press(can_place.x, can_place.y);
  // Twenty moves from +0 to +19, so the can must end at +19: it follows the finger, while smudges,
  // sound and mist stay as they were.
  for (int i = 0; i < 20; ++i) kit::move(beside_phone.x + i, beside_phone.y);
  EXPECT_EQ(smudges(), 0);
  EXPECT_EQ(spray_sound_state(), "paused");
  EXPECT_FALSE(phone().mist()->visible());
  EXPECT_TRUE(near(at(phone().can()), {beside_phone.x + 19, beside_phone.y}));

  // Once over the phone, sound, mist and animation go on until the release.
  spray_moves(1);
  kit::move(beside_phone.x, beside_phone.y);
  // Half a second of holding and two moves beside the phone add nothing, so the opacity stays at
  // the 2 of the single move over it. Progress counts moves over the phone, not time, although the
  // sound and mist run on.
  kit::step_seconds(0.5);
  kit::move(beside_phone.x + 1, beside_phone.y);
  EXPECT_EQ(smudges(), 2);
  EXPECT_EQ(spray_sound_state(), "playing");
  EXPECT_TRUE(phone().mist()->visible());
  EXPECT_EQ(phone().can()->running_action_count(), 1);
}

// The two-frame animation starts on the spray's first move over the phone and
// not again on every later one.
TEST_F(PhoneUnlock, TheCansAnimationStartsOncePerSpray) {
  open_phone();
  kit::press(can_place.x, can_place.y);
  EXPECT_EQ(phone().can()->running_action_count(), 0);
  spray_moves(1);
  EXPECT_EQ(phone().can()->running_action_count(), 1);
  int frames_of_second_picture = 0;
  // At 0.2 s, or 12 frames, for each picture, 48 frames hold two full rounds and 24 frames of the
  // second picture. Starting the animation anew on each move would keep the can on spray1.png and
  // give a count near 0.
  for (int i = 0; i < 48; ++i) {
    spray_moves(1);
    frames_of_second_picture += phone().can()->picture() == "spray2.png";
  }
  EXPECT_EQ(phone().can()->running_action_count(), 1);
  EXPECT_NEAR(frames_of_second_picture, 24, 2) << "0.2 s of each picture in turn";

  kit::release(phone_place.x, phone_place.y);
  // Longer than the 0.7 s lock after an early release, so that the next press is accepted.
  kit::step_seconds(0.8);
  kit::press(can_place.x, can_place.y);
  spray_moves(5);
  EXPECT_EQ(phone().can()->running_action_count(), 1) << "the next spray starts its own, once";
}

// A sound paused on its own stays paused through the popup's pause and resume.
TEST_F(PhoneUnlock, TheSpraySoundStaysPausedAfterTheExitPopupIfTheCanNeverReachedThePhone) {
  struct Case {
    const char* name;
    int moves_over_phone;
    const char* after_no;
  };
  for (Case c : {Case{"never over the phone", 0, "paused"}, Case{"over the phone", 3, "playing"}}) {
    SCOPED_TRACE(c.name);
    restart();
    open_phone();
    kit::press(can_place.x, can_place.y);
    kit::move(beside_phone.x, beside_phone.y);
    // With a count of 0 this does nothing, and the finger has been beside the phone alone; that
    // case must come back from the popup still paused.
    spray_moves(c.moves_over_phone);
    kit::key();
    ASSERT_NE(kit::find("exit_no.png"), nullptr);
    // Paused in both cases while the popup is open, so the difference shows only after No: a
    // resume that woke every sound would wrongly start the spray in the first case.
    EXPECT_EQ(spray_sound_state(), "paused");
    const engine::vec2 no = kit::world_position(kit::find("exit_no.png"));
    kit::tap(no.x, no.y);
    EXPECT_FALSE(engine::director::instance().is_paused());
    EXPECT_EQ(spray_sound_state(), c.after_no);
  }
}

TEST_F(PhoneUnlock, TheSmudgesBlinkThreeTimesThenDot1Pulses) {
  open_phone();
  kit::press(can_place.x, can_place.y);
  spray_moves(moves_to_finish_spray);
  // The frame of the finishing move is the zero point for all times below. The helper steps to a
  // frame counted from it, so frames spent on the release are absorbed, and its targets must keep
  // rising.
  const std::uint64_t done = engine::director::instance().frame_count();
  kit::release(phone_place.x, phone_place.y);
  auto step_to_frame = [done](int frame) {
    kit::step_frames(static_cast<int>(done + frame - engine::director::instance().frame_count()));
  };
  // Shown until 1 s, then three times 0.5 s on and 0.5 s off; sampled mid-phase.
  std::string shown;
  // The middle of each phase is sampled, so a frame of rounding cannot change the result. The last
  // sample, at 3.9 s, checks that no fourth blink follows the third.
  for (double t : {0.5, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75, 3.9}) {
    step_to_frame(static_cast<int>(t * 60));
    shown += phone().smudges()->visible() ? '#' : '.';
  }
  EXPECT_EQ(shown, "##.#.#..");
  EXPECT_FLOAT_EQ(phone().dot(1)->scale(), 0) << "dot 1 waits until 4 s";
  step_to_frame(4 * 60 + 2);
  EXPECT_TRUE(kit::shown(phone().dot(1)));
  EXPECT_GT(phone().dot(1)->scale(), 0);
  EXPECT_EQ(l().touch_lock, 1);
  step_to_frame(static_cast<int>(4.3 * 60) + 2);
  EXPECT_GT(phone().dot(1)->scale(), 0.5f) << "pulsing";
  EXPECT_EQ(l().touch_lock, 0) << "cleared 4.3 s after the spray";
  EXPECT_FALSE(phone().smudges()->visible()) << "the player draws from memory";
  EXPECT_FALSE(l().hint_pointer_sprite->visible());
}

TEST_F(PhoneUnlock, DrawingThePatternUnlocksThePhone) {
  open_phone();
  finish_spray();
  const auto mark = audio_mark();
  // Pressing where the probe waits counts as reaching dot 1: progress goes straight to 1 and the
  // dot is hidden, before the finger has moved at all.
  kit::press(probe_place.x, probe_place.y);
  EXPECT_EQ(phone().state(), phone_game::drawing_pattern);
  EXPECT_EQ(l().touch_lock, 1);
  EXPECT_FALSE(phone().dot(1)->visible());
  EXPECT_EQ(phone().progress(), 1);
  // Each dot reached adds one line from the dot before it, so there are k - 1 lines at dot k: none
  // at dot 1, five at dot 6 and six once the seventh is reached.
  for (int k = 2; k <= 6; ++k) {
    kit::move(dot_places[k].x, dot_places[k].y);
    EXPECT_EQ(phone().progress(), k);
    EXPECT_EQ(phone().dot(k)->picture(), "Dot2_.png") << k;
    EXPECT_EQ(phone().lines()->segments().size(), static_cast<std::size_t>(k - 1));
  }
  kit::move(700, 300);  // on the way to dot 7: the trail follows the finger
  // The trail is a single segment from the last dot reached to the finger, replaced on each move,
  // unlike the lines, which pile up.
  ASSERT_EQ(phone().trail()->segments().size(), 1u);
  EXPECT_TRUE(near(phone().trail()->segments()[0].from, dot_places[6]));
  EXPECT_TRUE(near(phone().trail()->segments()[0].to, {700, 300}));
  EXPECT_FLOAT_EQ(phone().trail()->segments()[0].radius, 3);

  kit::move(dot_places[7].x, dot_places[7].y);
  const double unlocked = now();
  EXPECT_EQ(phone().state(), phone_game::phone_police_pages);
  // Seven sounds for seven dots, the first from the press itself, which is why the mark was taken
  // before it.
  EXPECT_EQ(played("Button_Drop_Sound.mp3", mark), 7);
  EXPECT_EQ(phone().lock_screen()->picture(), "phone_unlock.png");
  for (int k = 1; k <= 7; ++k) EXPECT_FALSE(phone().dot(k)->visible()) << k;
  EXPECT_TRUE(phone().trail()->segments().empty());
  EXPECT_EQ(phone().lines()->segments().size(), 6u) << "the lines stay for 1 s";

  // The game moved on with the seventh dot, so this release must not take the path that resets an
  // unfinished pattern.
  kit::release(dot_places[7].x, dot_places[7].y);
  EXPECT_EQ(phone().state(), phone_game::phone_police_pages) << "a release changes nothing now";
  EXPECT_EQ(phone().progress(), 7);
  kit::step_seconds(1.0 - (now() - unlocked) + 0.01);
  EXPECT_TRUE(phone().lines()->segments().empty());
  EXPECT_TRUE(kit::shown(phone().chat()));
  EXPECT_TRUE(kit::shown(phone().chat_mark()));
}

// Only the next dot is ever tested: passing over a later one does nothing.
TEST_F(PhoneUnlock, DotsAreReachedOnlyInOrder) {
  open_phone();
  finish_spray();
  kit::press(probe_place.x, probe_place.y);
  // None of these is dot 2, the one expected after dot 1, so progress stays at 1 even though dot 3
  // comes first in the list and dot 4 last.
  for (int k : {3, 5, 7, 4}) {
    kit::move(dot_places[k].x, dot_places[k].y);
    EXPECT_EQ(phone().progress(), 1) << "over dot " << k;
  }
  kit::move(dot_places[2].x, dot_places[2].y);
  EXPECT_EQ(phone().progress(), 2);
  kit::move(dot_places[5].x, dot_places[5].y);
  EXPECT_EQ(phone().progress(), 2) << "dot 3 is next";
  // From dot 2 straight up to dot 3 reaches it on the way, not before.
  float y = dot_places[2].y;
  int reached_at = 0;
  for (int i = 1; y < dot_places[3].y; ++i) {
    y = std::min(dot_places[3].y, dot_places[2].y + 4.0f * static_cast<float>(i));
    kit::move(dot_places[3].x, y);
    if (phone().progress() == 3 && reached_at == 0) reached_at = i;
  }
  EXPECT_EQ(phone().progress(), 3);
  EXPECT_GT(reached_at, 4) << "not while the finger was still by dot 2";
}

TEST_F(PhoneUnlock, LiftingTheFingerResetsThePatternToDot1) {
  open_phone();
  finish_spray();
  draw_to(4);
  ASSERT_EQ(phone().progress(), 4);
  kit::release(dot_places[4].x, dot_places[4].y);
  // Back to smudges_shown and not to phone_ready: the pattern has to be drawn again, but the spray
  // does not.
  EXPECT_EQ(phone().state(), phone_game::smudges_shown);
  EXPECT_EQ(phone().progress(), 0);
  EXPECT_TRUE(phone().lines()->segments().empty());
  EXPECT_TRUE(phone().trail()->segments().empty());
  // Dots 2 to 4 were reached and 5 to 7 were not; the reset must leave all six alike, shrunk to 0,
  // with the first picture and no action still running that could grow them again.
  for (int k = 2; k <= 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(phone().dot(k)->scale(), 0);
    EXPECT_EQ(phone().dot(k)->picture(), "Dot1_.png");
    EXPECT_EQ(phone().dot(k)->running_action_count(), 0);
  }
  EXPECT_TRUE(kit::shown(phone().dot(1)));
  EXPECT_EQ(phone().dot(1)->running_action_count(), 1) << "pulsing again";
  EXPECT_TRUE(near(at(phone().probe()), probe_place));

  EXPECT_EQ(l().touch_lock, 1);
  // The lock set by the release must be gone before the next tap, or the tap on dot 4 would be
  // ignored for the wrong reason.
  kit::step_seconds(0.5);
  EXPECT_EQ(l().touch_lock, 0);
  tap(dot_places[4]);
  EXPECT_EQ(phone().state(), phone_game::smudges_shown) << "the next tap must be on dot 1";
  draw_to(7);
  EXPECT_EQ(phone().state(), phone_game::phone_police_pages);
}

TEST_F(PhoneUnlock, TheOfficersPagesFollowAndEndInTheReceiptPopup) {
  open_phone();
  finish_spray();
  draw_to(7);
  kit::release(dot_places[7].x, dot_places[7].y);
  // By now the phone's pieces have been cleared away, both hidden and moved far off the screen,
  // while the officer's first page is still on its way.
  kit::step_seconds(2.5);
  for (const engine::sprite* n :
       {phone().can(), phone().body(), phone().grid(), phone().caption(), phone().lock_screen(),
        phone().popup(), phone().probe(), phone().chat(), phone().chat_mark()}) {
    EXPECT_FALSE(n->visible()) << n->picture();
    EXPECT_TRUE(near(at(n), {20000, 20000})) << n->picture();
  }
  EXPECT_EQ(l().pages().phone_next(), lab_frame::pages_open);
  EXPECT_EQ(l().pages().phone_skip(), lab_frame::pages_open);
  // With the 2.5 s above this makes 4.2 s, just past the 4.1 s at which the lock clears and the
  // page can be turned.
  kit::step_seconds(1.7);
  EXPECT_EQ(l().touch_lock, 0) << "4.1 s after the seventh dot";
  EXPECT_TRUE(near(at(l().content().page().next_button), next_place));
  EXPECT_GT(typed(l().labels().text(story_label::label_12)), 0);

  // A tap beside the buttons turns no page.
  tap({512, 300});
  EXPECT_EQ(l().pages().phone_next(), lab_frame::pages_open);
  tap(next_place);
  EXPECT_EQ(l().pages().phone_next(), story_pages::second_page);
  EXPECT_FALSE(l().labels().text(story_label::label_12)->visible());
  // Lets the second page come up first, so that the tap beside its buttons is judged by that page.
  kit::step_seconds(0.3);
  tap({512, 300});
  EXPECT_EQ(l().pages().phone_next(), story_pages::second_page)
      << "the second page answers only next_button";
  tap(next_place);
  EXPECT_EQ(l().pages().phone_next(), story_pages::phone_pages_over);
  EXPECT_EQ(phone().state(), phone_game::phone_done);
  // The popup takes up the finished pages within this second: phone_next goes from over to used,
  // and the receipt game leaves its dormant state to become ready.
  kit::step_seconds(1.0);
  EXPECT_EQ(l().popups().title()->picture(), "Check_The_Reciept.png");
  EXPECT_EQ(l().pages().phone_next(), story_pages::phone_pages_used);
  EXPECT_EQ(receipt().state(), receipt_game::receipt_ready);
  EXPECT_EQ(l().popups().start()->opacity(), process_popups::start_ready);
}

// Skip has a state of its own, phone_skip, next to the phone_next that counts pages, so it must
// work whichever page is open. Each round restarts the scene, because a story once skipped cannot
// be skipped again.
TEST_F(PhoneUnlock, SkipEndsThePoliceStoryOnEitherPage) {
  for (bool on_second_page : {false, true}) {
    SCOPED_TRACE(on_second_page ? "second page" : "first page");
    restart();
    unlock_phone();
    if (on_second_page) {
      tap(next_place);
      kit::step_seconds(0.3);
    }
    tap(skip_place);
    EXPECT_EQ(phone().state(), phone_game::phone_done);
    EXPECT_EQ(l().pages().phone_skip(), lab_frame::pages_skipped);
    kit::step_seconds(1.0);
    EXPECT_EQ(l().popups().title()->picture(), "Check_The_Reciept.png");
    // Skipping from the first page must not let the picture and text of the second appear later,
    // and skipping from the second must take them away.
    EXPECT_FALSE(l().pages().receipt_picture()->visible());
    EXPECT_FALSE(l().labels().text(story_label::label_13)->visible());
  }
}

}  // namespace
