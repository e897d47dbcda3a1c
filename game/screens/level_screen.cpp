/*
 * Builds the case board in layers, back to front: wall picture, scrolling wall with the cases,
 * then table and lamp, which stay put while the wall scrolls. Shades and locks are made for all
 * cases and then hidden for the open ones. The six button callbacks all end in case_touched, which
 * retires the hint hand on press and, on release, writes the selectors that the scene selection
 * reads when it is built.
 */
#include "game/screens/level_screen.h"

#include <string>

#include "game/screens/level_screen_board.h"
#include "game/shell/banner.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"

namespace act = engine::act;

namespace {

constexpr const char* menu_music = "Bubble-Gum-Puzzler.mp3";
constexpr const char* click_sound = "bottom_icon_click.mp3";
constexpr engine::vec2 hand_rest{150, 430};
constexpr engine::vec2 hand_raised{150, 440};
constexpr float hand_shown_for = 4;
// Where a touched case sends the hand, far off the screen.
constexpr engine::vec2 hand_away{20000, 20000};
constexpr float lamp_swing = 25;  // degrees either way, positive clockwise

// A button on the wall at a place, scaled per axis. It shows the same picture
// pressed and not, so a press shows no change.
engine::button* add_board_button(engine::node* wall, const std::string& picture,
                                 const board_place& at, engine::vec2 scale) {
  auto b = engine::button::create(picture, picture);
  // The raw part is added after conversion: case 4 stands at design x 860 plus 360, which at a
  // width factor of 1 is 1220, beyond the 1024 wide view but inside the 2052 wide container.
  b->set_position(shell::design_point(at.design, at.raw));
  b->set_scale(scale.x, scale.y);
  return wall->add_child(std::move(b));
}

}  // namespace

std::unique_ptr<engine::scene> scenes::level_screen() { return ::level_screen::createScene(); }

bool level_screen::init() {
  if (!engine::layer::init()) return false;
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.preload_effect(click_sound);
  shell::sit_below_banner(this, layer_tag);
  // A completed tap on a case sets this to 1 again, which makes the scene selection point at scene
  // 1.
  NEXT_HINT_BLINK = 0;
  // From the start of the track on every build, even when it already plays.
  audio.stop_background_music(false);
  audio.play_background_music(menu_music, true);

  window_size = engine::director::instance().window_size();
  // Each axis has its own factor, so pictures may stretch: a 1280 by 768 window gives 1.25 and 1.
  // Case buttons, shades and locks use these, while pins and lines use design_factors().
  axis_factors = {window_size.width / 1024, window_size.height / 768};
  const engine::vec2 f = design_factors();

  board_background = shell::add_scaled(this, "level_wall_1.png", {512, 384});

  board_hand = shell::add_scaled(this, "point.png", hand_rest, {}, 10);
  board_hand->set_visible(false);
  // The hand is made before the wall, so it is lifted by its global z rather than left to the
  // order of making.
  board_hand->set_global_z(10);
  if (hint_pointer == 0) {
    shell::bob_forever(board_hand, shell::design_point(hand_rest), shell::design_point(hand_raised),
                       0.5f);
    board_hand->set_visible(true);
    engine::sprite* h = board_hand;
    // The timed hide runs beside the endless bob and ends it after 4 s. It is itself an action of
    // the hand, so the stop_all_actions in case_touched cancels it too.
    board_hand->run_action(act::sequence(act::delay(hand_shown_for), act::call([h] {
                                           h->set_visible(false);
                                           h->stop_all_actions();
                                         })));
  }

  auto scroll = engine::scroll_view::create(board_view_size, board_container_size);
  if (!scroll) return false;
  scroll->set_anchor({0.5f, 0.5f});
  scroll->set_position(window_size.width / 2, window_size.height / 2);
  // These are plain pointers into the view, taken while scroll still owns it. The add_child
  // further down moves that ownership to the layer and leaves scroll empty.
  board_scroll = scroll.get();
  engine::node* wall_of_cases = board_scroll->container();

  for (int k = 1; k <= 6; ++k)
    case_buttons[k - 1] = add_board_button(wall_of_cases, board_cases[k - 1].case_picture,
                                           board_cases[k - 1].place, axis_factors);
  // Shade and lock share the case button's place and must be added after it, or the button would
  // cover them and take their taps.
  for (int k = 1; k <= 6; ++k) {
    const board_case& row = board_cases[k - 1];
    case_shades[k - 1] =
        add_board_button(wall_of_cases, row.shade_picture, row.place, axis_factors);
    case_locks[k - 1] =
        add_board_button(wall_of_cases, board_lock_picture, row.place, axis_factors);
  }
  // Case 1 is always open.
  case_shades[0]->set_visible(false);
  case_locks[0]->set_visible(false);
  for (int i = 1; i <= 6; ++i)
    add_board_button(wall_of_cases, engine::format(board_pin_format, i), board_cases[i - 1].pin, f);
  for (int i = 1; i <= 6; ++i) {
    // Case 6 ends the row, so no "level_line_6.png" is asked for.
    if (!board_cases[i - 1].has_line) continue;
    add_board_button(wall_of_cases, engine::format(board_line_format, i), board_cases[i - 1].line,
                     f);
  }
  add_child(std::move(scroll));

  board_table = shell::add_scaled(this, "table.png", {512, 97.2f});

  board_lamp = shell::add_scaled(this, "up_lamp.png", {512, 768});
  // Anchored at the middle of its top edge, the lamp swings from where it hangs instead of turning
  // about its centre.
  board_lamp->set_anchor({0.5f, 1});
  board_lamp->run_action(act::repeat_forever(
      act::sequence(act::rotate_to(1, -lamp_swing), act::delay(0.1f), act::rotate_to(1, 0),
                    act::rotate_to(1, lamp_swing), act::delay(0.1f), act::rotate_to(1, 0))));

  read_case_unlocks();
  // The flags are indexed by case number, the buttons by one less: level_screen_lock_open[4]
  // clears element 3.
  for (int k = 2; k <= 6; ++k) {
    if (!level_screen_lock_open[k]) continue;
    case_shades[k - 1]->set_visible(false);
    case_locks[k - 1]->set_visible(false);
  }

  using member = void (level_screen::*)(engine::button*, engine::button_event);
  // The order ties a button to its case: entry K - 1 must be the handler that passes K.
  constexpr member callbacks[6] = {&level_screen::touchEvent1, &level_screen::touchEvent2,
                                   &level_screen::touchEvent3, &level_screen::touchEvent4,
                                   &level_screen::touchEvent5, &level_screen::touchEvent6};
  for (int k = 1; k <= 6; ++k) {
    member m = callbacks[k - 1];
    // m is captured by value because it ends with each pass of the loop. Only the case buttons get
    // a callback, so a tap that lands on a shade or lock chooses nothing.
    case_buttons[k - 1]->set_callback(
        [this, m](engine::button* sender, engine::button_event type) { (this->*m)(sender, type); });
  }

  // Takes every touch the board's buttons leave, and does nothing with it.
  shell::listen_for_touches(this);
  shell::listen_for_keys(this);
  return true;
}

void level_screen::case_touched(int case_no, engine::button_event type) {
  switch (type) {
    case engine::button_event::began:
      // Any value but 0 keeps later builds of the board from showing the hand.
      hint_pointer = 2;
      board_hand->stop_all_actions();
      board_hand->set_position(shell::design_point(hand_away));
      board_hand->set_visible(false);
      break;
    case engine::button_event::ended:
      NEXT_HINT_BLINK = 1;
      // One selector is left nonzero: case 3 gives 0, 0, 1, 0, 0, 0. The 1 is a scene number,
      // which the scene selection later overwrites with the scene tapped. This has to precede
      // scenes::bg_selection(), whose init reads the current case.
      for (int c = 1; c <= 6; ++c) case_selector(c) = c == case_no ? 1 : 0;
      shell::play(click_sound);
      // A locked case becomes the current one but the board stays.
      if (!case_shades[case_no - 1]->visible())
        engine::director::instance().replace_scene(scenes::bg_selection());
      break;
    // A press that turns into a drag has already sent the hand away but leaves the selectors as
    // they were.
    case engine::button_event::moved:
    case engine::button_event::cancelled:
      break;
  }
}

// The handlers ignore the sender; the fixed number alone names the case.
void level_screen::touchEvent1(engine::button*, engine::button_event type) {
  case_touched(1, type);
}
void level_screen::touchEvent2(engine::button*, engine::button_event type) {
  case_touched(2, type);
}
void level_screen::touchEvent3(engine::button*, engine::button_event type) {
  case_touched(3, type);
}
void level_screen::touchEvent4(engine::button*, engine::button_event type) {
  case_touched(4, type);
}
void level_screen::touchEvent5(engine::button*, engine::button_event type) {
  case_touched(5, type);
}
void level_screen::touchEvent6(engine::button*, engine::button_event type) {
  case_touched(6, type);
}

void level_screen::onKeyReleased(int) {
  engine::director::instance().replace_scene(scenes::main_screen());
}
