#include "game/lab/phone_game.h"

#include <initializer_list>

#include "game/lab/lab_tools.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr engine::vec2 gone{20000, 20000};  // unscaled, like the parking offsets

// The hand's demonstration, from the can at rest to the phone.
constexpr engine::vec2 demo_from{227.15f, 517.20f};
constexpr engine::vec2 demo_to{671.55f, 448.80f};

constexpr engine::vec2 can_rest{229.86f, 404.40f};
constexpr engine::vec2 smudges_place{667.94f, 340.80f};
constexpr engine::vec2 probe_rest{602.14f, 265.20f};
// The probe and the dots wait this far right of their places until the game opens.
constexpr engine::vec2 waiting_offset{2000, 0};

// The pattern, in the order its dots must be reached: up the left column, down to
// the centre, up to the top right corner and down the right column.
constexpr engine::vec2 pattern_places[phone_game::pattern_dot_count + 1] = {
    {},                  // no dot 0
    {603.04f, 264.00f},  // 1
    {603.04f, 342.00f},  // 2
    {603.04f, 415.20f},  // 3
    {669.75f, 343.20f},  // 4
    {733.75f, 415.20f},  // 5
    {733.75f, 342.00f},  // 6
    {733.75f, 264.00f},  // 7
};

constexpr const char* can_picture = "spray1.png";
constexpr const char* dot_picture = "Dot1_.png";
constexpr const char* reached_dot_picture = "Dot2_.png";
constexpr const char* dot_sound = "Button_Drop_Sound.mp3";
constexpr engine::rgba line_colour{1, 1, 1, 1};
constexpr float line_radius = 3;

// The smudges darken by this much per move over the phone while at most
// spray_ceiling; the spray is done at spray_done, on the 123rd such move from 0.
constexpr int spray_step = 2;
constexpr int spray_ceiling = 244;
constexpr int spray_done = 245;

// The can back to its rest, straight, with its resting picture: after a spray and
// when let go early.
lab::tool_return can_going_home(engine::sprite* can) {
  return {
      .tool = can, .rest = shell::design_point(can_rest), .eased = false, .picture = can_picture};
}

}  // namespace

// In the order they glide in.
const phone_game::phone_piece phone_game::gliding_pieces[6] = {
    {&phone_game::phone_popup, {512, 384}},
    {&phone_game::phone_body, {667.04f, 374.40f}},
    {&phone_game::phone_lock_picture, {676.96f, 506.40f}},
    {&phone_game::dot_grid, {667.94f, 340.80f}},
    {&phone_game::pattern_caption, {668.85f, 206.40f}},
    {&phone_game::spray_can, can_rest},
};

void phone_game::build() {
  auto parked_sprite = [this](const char* picture) {
    return shell::add_scaled(&frame_.layer(), picture, lab::parked);
  };
  phone_popup = parked_sprite("phn_pop.png");
  phone_body = parked_sprite("big_mobile_phone.png");
  phone_lock_picture = parked_sprite("phone_lock.png");
  dot_grid = parked_sprite("Dots.png");
  spray_pattern = parked_sprite("spray_pattern.png");
  spray_pattern->set_opacity(0);
  pattern_caption = parked_sprite("Draw_The_Pattern.png");
  spray_can = parked_sprite(can_picture);

  // In the can's own space, so the mist leaves its nozzle wherever the can goes.
  auto mist = engine::particle_system::create("spray.plist");
  mist->set_position({35.15f, 159.60f});
  mist->set_rotation(-150);
  mist->set_visible(false);
  mist->set_duration(-1);
  spray_particle = spray_can->add_child(std::move(mist));

  pattern_probe = shell::add_scaled(&frame_.layer(), "CloseNormal.png", probe_rest, waiting_offset);
  pattern_probe->set_scale(0.6f * design_scale());
  pattern_probe->set_visible(false);
  for (int k = 1; k <= pattern_dot_count; ++k) {
    pattern_dot[k] = shell::add_scaled(&frame_.layer(), dot_picture, probe_rest, waiting_offset);
    pattern_dot[k]->set_scale(0);
  }
  pattern_lines = frame_.layer().add_child(engine::draw_node::create(2));
  pattern_trail = frame_.layer().add_child(engine::draw_node::create(2));
  chat_screen = parked_sprite("Chat_screen.png");
  chat_screen->set_visible(false);
  chat_circle = parked_sprite("round.png");
  chat_circle->set_visible(false);
}

void phone_game::unlock_the_phone(float) {
  lab::pointer_demo(frame_.hand(), shell::design_point(demo_from), shell::design_point(demo_to),
                    1.0f);

  shell::place_at(pattern_probe, probe_rest);
  shell::place_at(chat_screen, {667.04f, 375.60f});
  shell::place_at(chat_circle, {650.82f, 562.80f});
  for (int k = 1; k <= pattern_dot_count; ++k) shell::place_at(pattern_dot[k], pattern_places[k]);

  frame_.later(0.1f, [] { shell::play("ui_popup.mp3"); });
  frame_.popup_leaves();
  frame_.later(0.5f, [] { shell::play("cse_elements.mp3"); });

  shell::place_at(spray_pattern, smudges_place);
  for (const phone_piece& piece : gliding_pieces) {
    (this->*piece.node)
        ->run_action(
            act::sequence(act::delay(0.5f), act::move_to(0.5f, shell::design_point(piece.place))));
  }

  phone_state = phone_ready;
  frame_.clear_lock_after(1.3f);
}

void phone_game::taps() {
  if (phone_state == phone_ready && frame_.hits(spray_can)) spray_pick();
  if (phone_state == smudges_shown && frame_.hits(pattern_probe)) first_dot_tap();
}

void phone_game::drag() {
  if (phone_state == spraying) {
    spray_move();
  } else if (phone_state == drawing_pattern) {
    pattern_move();
  }
}

void phone_game::release() {
  if (phone_state == spraying) {
    spray_release();
  } else if (phone_state == drawing_pattern) {
    pattern_release();
  }
}

void phone_game::spray_pick() {
  lab::take_tool(frame_.hand(), spray_can);
  spray_can->set_picture(can_picture);
  // Silent until the can first passes over the phone.
  platform::audio_engine& audio = platform::audio_engine::instance();
  spray_sound = audio.play_effect("Dorun_spray.mp3", true, 1, 0, 1);
  audio.pause_effect(spray_sound);
  frame_.lock_touch();
  phone_state = spraying;
}

void phone_game::spray_move() {
  spray_can->set_position(frame_.touch_point());
  if (!lab::overlaps(spray_can, phone_body)) return;
  if (spray_pattern->opacity() > spray_ceiling) return;
  spray_pattern->set_opacity(spray_pattern->opacity() + spray_step);
  if (!spray_particle->visible()) {
    spray_can->run_action(act::repeat_forever(act::animate({can_picture, "spray2.png"}, 0.2f)));
    spray_particle->set_visible(true);
    platform::audio_engine::instance().resume_effect(spray_sound);
  }
  if (spray_pattern->opacity() >= spray_done) spray_finished();
}

void phone_game::spray_finished() {
  lab::stop_pointer(frame_.hand());
  spray_pattern->set_opacity(255);

  lab::glide_back(can_going_home(spray_can));
  spray_particle->set_visible(false);
  platform::audio_engine::instance().stop_effect(spray_sound);

  // Three blinks, then the smudges stay hidden: the player draws from memory.
  spray_pattern->run_action(act::sequence(
      act::delay(1.0f),
      act::repeat(act::sequence(act::show(), act::delay(0.5f), act::hide(), act::delay(0.5f)), 3)));
  pattern_dot[1]->run_action(act::sequence(act::delay(4.0f), act::show(),
                                           act::call([this] { dot_pulse(pattern_dot[1]); })));

  frame_.clear_lock_after(4.3f);
  phone_state = smudges_shown;
}

void phone_game::spray_release() {
  lab::pointer_demo(frame_.hand(), shell::design_point(demo_from), shell::design_point(demo_to),
                    0.5f);
  lab::return_tool(can_going_home(spray_can));
  spray_particle->set_visible(false);
  platform::audio_engine::instance().stop_effect(spray_sound);
  phone_state = phone_ready;
  frame_.clear_lock_after(0.7f);
}

void phone_game::dot_pulse(engine::sprite* dot) {
  const float scale = design_scale();
  dot->run_action(act::repeat_forever(
      act::sequence(act::scale_to(0.5f, 1.1f * scale), act::scale_to(0.5f, 0.9f * scale))));
}

void phone_game::first_dot_tap() {
  pattern_dot[1]->stop_all_actions();
  pattern_dot[1]->set_visible(false);
  shell::play(dot_sound);
  dot_pulse(pattern_dot[2]);
  pattern_progress = 1;
  frame_.lock_touch();
  phone_state = drawing_pattern;
}

void phone_game::pattern_move() {
  pattern_probe->set_position(frame_.touch_point());
  // Each dot's test sees the progress the one before left, and only the next dot
  // is ever tested, so the dots are reached in order alone.
  for (int k = 1; k < pattern_dot_count; ++k) {
    if (pattern_progress != k) continue;
    pattern_trail->clear();
    pattern_trail->draw_segment(pattern_dot[k]->position(), pattern_probe->position(), line_radius,
                                line_colour);
    if (lab::overlaps(pattern_probe, pattern_dot[k + 1]))
      dot_reached(k + 1);
  }
}

void phone_game::dot_reached(int n) {
  shell::play(dot_sound);
  // The dot just reached keeps the size its pulse had.
  for (int k = 1; k <= n; ++k) pattern_dot[k]->stop_all_actions();
  pattern_progress = n;
  pattern_lines->draw_segment(pattern_dot[n - 1]->position(), pattern_dot[n]->position(),
                              line_radius, line_colour);
  if (n < pattern_dot_count) {
    dot_pulse(pattern_dot[n + 1]);
    pattern_dot[n]->set_picture(reached_dot_picture);
    pattern_trail->clear();
    return;
  }

  for (int k = 1; k <= pattern_dot_count; ++k) {
    pattern_dot[k]->stop_all_actions();
    pattern_dot[k]->set_visible(false);
  }
  pattern_lines->run_action(
      act::sequence(act::delay(1.0f), act::call([this] { pattern_lines->clear(); })));
  pattern_trail->clear();
  phone_lock_picture->set_picture("phone_unlock.png");
  chat_screen->run_action(act::sequence(act::delay(1.0f), act::show()));
  chat_circle->run_action(act::sequence(act::delay(1.0f), act::show()));
  frame_.schedule_once(this, &phone_game::mobile_police_story, 2.5f);
  phone_state = phone_police_pages;
}

void phone_game::pattern_release() {
  pattern_progress = 0;
  pattern_trail->clear();
  pattern_lines->clear();
  for (int k = 1; k <= pattern_dot_count; ++k) {
    pattern_dot[k]->stop_all_actions();
    pattern_dot[k]->set_scale(0);
    pattern_dot[k]->set_picture(dot_picture);
  }
  shell::place_at(pattern_probe, probe_rest);
  pattern_dot[1]->set_visible(true);
  dot_pulse(pattern_dot[1]);
  phone_state = smudges_shown;
  frame_.clear_lock_after(0.5f);
}

void phone_game::mobile_police_story(float) {
  for (engine::node* n : std::initializer_list<engine::node*>{
           spray_can, phone_body, dot_grid, pattern_caption, phone_lock_picture, phone_popup,
           pattern_probe, chat_screen, chat_circle}) {
    n->set_position(gone);
    n->set_visible(false);
  }
  frame_.bring_phone_police_page();
  frame_.clear_lock_after(1.6f);
}
