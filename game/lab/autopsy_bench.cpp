/*
 * Runs the autopsy bench from its arrival to the handover to the assistant. The two build steps
 * make the sprites hidden, transparent or out of place, autopsy_progress() brings them in, and the
 * taps carry the wait forward. Progress is kept in the opacity and visibility of the start icon
 * and the Finish, which the answering checks read, so changing either for looks also changes which
 * taps count. The wait ends through an action on the Finish itself, and both the start tap and the
 * fast-forward lead to autopsy_done().
 */
#include "game/lab/autopsy_bench.h"

#include "game/lab/lab_tools.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr engine::vec2 raised{0, 1000};
constexpr engine::vec2 lowered{0, -70};
constexpr engine::vec2 pointer_place{97.35f, 91.20f};
constexpr engine::vec2 sign_place{87.44f, 36.00f};
// The bar starts filling this long after the start tap and is full after the fill.
constexpr float fill_delay = 1.3f;
// The hand, the bar and the Finish each use fill_delay + fill_time, 1.3 + 10 = 11.3 s after the
// start tap, so they come due together.
constexpr float fill_time = 10.0f;
constexpr float fast_fill_time = 2.0f;

// The hand by the start icon: stopped, hidden, shown after `delay` and bobbing.
void hand_at_start_icon(engine::node* hand, float delay) {
  lab::pointer_bob(hand, shell::design_point(pointer_place), delay);
}

// Together: a move of `move` seconds to the point and a fade of 1 s to 255, after
// `delay`.
void fade_in_to(engine::node* n, float delay, engine::vec2 to, engine::vec2 raw = {}) {
  // The fade outlasts the 0.5 s move, so the whole step ends at delay + 1.0 s. For the start icon
  // the end of the fade also matters to play: it answers only at full opacity, 1.5 s after the
  // bench is called.
  n->run_action(act::sequence(
      act::delay(delay),
      act::spawn(act::move_to(0.5f, shell::design_point(to, raw)), act::fade_to(1.0f, 255))));
}

// Scale and opacity between two values, 0.3 s each way, forever.
void pulse(engine::node* n, float high_scale, float low_scale, int low_opacity) {
  // The factors are multiplied by the design scale because scale_to sets a final scale, not a
  // change to the present one. The pulse never ends by itself, so whoever stops it must also put
  // the scale back.
  const float s = design_scale();
  n->run_action(act::repeat_forever(act::sequence(
      act::spawn(act::scale_to(0.3f, high_scale * s), act::fade_to(0.3f, 255)),
      act::spawn(act::scale_to(0.3f, low_scale * s), act::fade_to(0.3f, low_opacity)))));
}

// After a delay, a 1.0 s move back where the node was built while fading out in 0.5 s.
void leave_to(engine::node* n, float delay, engine::vec2 to, engine::vec2 raw) {
  n->run_action(act::sequence(
      act::delay(delay),
      act::spawn(act::move_to(1.0f, shell::design_point(to, raw)), act::fade_to(0.5f, 0))));
}

}  // namespace

void autopsy_bench::build_screen() {
  auto waiting = [this](const char* picture, engine::vec2 at) {
    engine::sprite* s = shell::add_scaled(&frame_.layer(), picture, at, raised);
    s->set_opacity(0);
    return s;
  };
  bench_screen = waiting("Screen.png", {767.10f, 607.20f});
  progress_sign = waiting("Autopsy_In_Progress...png", {768.90f, 620.40f});
  progress_back = waiting("prog_back.png", {768.00f, 523.20f});
  fast_button = waiting("button_fast.png", {764.39f, 394.80f});
}

void autopsy_bench::build() {
  engine::node* layer = &frame_.layer();
  lab_panel = shell::add_scaled(layer, "lab_panel.png", {512, 96.00f}, {0, -500});
  autopsy_icon = shell::add_scaled(layer, "autopsy.png", {92.84f, 106.80f}, {-100, 0});
  autopsy_icon->set_opacity(0);
  start_icon = shell::add_scaled(layer, "start.png", {91.94f, 44.40f}, {-100, 0});
  start_icon->set_opacity(0);
  please_wait_sign = shell::add_scaled(layer, "Please_Wait.png", sign_place);
  please_wait_sign->set_visible(false);
  finish_button = shell::add_scaled(layer, "Finish.png", sign_place);
  finish_button->set_visible(false);
  // In the frame's own space, growing from its left edge.
  auto bar = shell::left_to_right_bar("prog_up.png");
  bar->set_position({0, 36});
  bar->set_scale(design_scale());
  // The bar is handed over to progress_back, which then carries it along; progress_bar is only a
  // plain pointer for later actions.
  progress_bar = progress_back->add_child(std::move(bar));
}

void autopsy_bench::autopsy_progress(float) {
  frame_.later(0.1f, [] { shell::play("ui_popup.mp3"); });
  frame_.popup_leaves();
  frame_.later(0.5f, [this] { frame_.page().blur_background->set_picture("lab_bg.png"); });
  hand_at_start_icon(frame_.hand(), 1.5f);
  frame_.later(0.5f, [] { shell::play("lab_open.mp3"); });
  lab_panel->run_action(act::move_to(0.5f, shell::design_point({512.90f, 96.00f})));
  fade_in_to(autopsy_icon, 0.5f, {92.84f, 106.80f});
  fade_in_to(start_icon, 0.5f, {91.94f, 44.40f});
  frame_.girl()->run_action(
      act::sequence(act::delay(0.5f), act::move_to(0.5f, shell::design_point({164.06f, 369.60f}))));
  fade_in_to(bench_screen, 1.0f, {767.10f, 607.20f}, lowered);
  fade_in_to(progress_sign, 1.0f, {768.90f, 620.40f}, lowered);
  fade_in_to(progress_back, 1.0f, {768.00f, 523.20f}, lowered);
  fade_in_to(fast_button, 1.0f, {764.39f, 394.80f});
  // The slowest pieces wait 1.0 s and fade for 1.0 s, so the touch is freed just after everything
  // stands at 2.0 s.
  frame_.clear_lock_after(2.1f);
}

void autopsy_bench::bench_leaves() {
  lab_panel->run_action(act::sequence(
      act::delay(1.0f), act::move_to(0.5f, shell::design_point({512.90f, 96.00f}, {0, -500}))));
  leave_to(autopsy_icon, 0, {157.75f, 106.80f}, {-100, 0});
  leave_to(finish_button, 0, {162.25f, 36.00f}, {-100, 0});
  leave_to(bench_screen, 1.0f, {767.10f, 607.20f}, raised);
  leave_to(progress_sign, 1.0f, {768.90f, 620.40f}, raised);
  leave_to(progress_back, 1.0f, {768.00f, 523.20f}, raised);
  leave_to(fast_button, 1.0f, {764.39f, 394.80f}, raised);
  // The bar rides on its back's move but gets a fade of its own, over the same 1.0 to 1.5 s in
  // which leave_to() fades the back.
  progress_bar->run_action(act::sequence(act::delay(1.0f), act::fade_to(0.5f, 0)));
}

void autopsy_bench::autopsy_fast_manage(float) { fast_used = fast_on_sale; }

// --- the bench's taps ---

bool autopsy_bench::start_icon_answers() const {
  // The exact match refuses a tap while the icon is still fading in, and again after the start tap
  // has set it to 254. The larger autopsy picture counts as the same button.
  return (frame_.hits(start_icon) || frame_.hits(autopsy_icon)) &&
         start_icon->opacity() == icon_ready;
}

bool autopsy_bench::autopsy_running() const {
  return start_icon->opacity() == icon_started && !finish_button->visible();
}

// Only while the bar still fills: once the Finish is shown there is nothing left
// to buy.
bool autopsy_bench::fast_answers() const {
  return fast_used == fast_on_sale && autopsy_running() && frame_.hits(fast_button) &&
         coin_store >= fast_price;
}

bool autopsy_bench::finish_answers() const {
  // The autopsy picture now serves the Finish. It cannot trigger both, since the start check needs
  // 255 on the start icon and that has stayed at 254 since the tap.
  return (frame_.hits(finish_button) || frame_.hits(autopsy_icon)) && finish_button->visible() &&
         finish_button->opacity() == finish_ready;
}

void autopsy_bench::start_icon_tap() {
  hand_at_start_icon(frame_.hand(), fill_delay + fill_time);
  // A drop from 255 to 254 can hardly be seen, but it is what autopsy_running() looks for and what
  // keeps the icon from answering twice.
  start_icon->set_opacity(icon_started);

  const float s = design_scale();
  const engine::vec2 from = start_icon->position();
  const engine::vec2 star_to = shell::design_point({618.37f, 517.20f}, lowered);
  // Called once for the star and once for its trail, so each node runs an action built for itself
  // along the same path.
  auto flight = [&] {
    return act::spawn(act::move_to(1.0f, star_to), act::jump_to(1.0f, from, 30, 1));
  };
  auto star = engine::sprite::create("star.png");
  star->set_position(from);
  star->set_scale(0.2f * s);
  fly_star = frame_.layer().add_child(std::move(star), 50);
  fly_star->run_action(act::sequence(flight(), act::scale_to(0.3f, 0)));
  auto trail = engine::particle_system::create("Move_Particle.plist");
  trail->set_position(from);
  trail->set_scale(s);
  trail->set_visible(false);
  fly_trail = frame_.layer().add_child(std::move(trail));
  fly_trail->run_action(act::sequence(act::show(), flight(), act::scale_to(0.3f, 0)));

  shell::play("lab_select.mp3");
  start_icon->set_visible(false);
  please_wait_sign->set_visible(true);
  pulse(please_wait_sign, 1.1f, 0.9f, 170);
  pulse(fast_button, 1.0f, 0.9f, 170);
  progress_bar->run_action(act::sequence(act::delay(fill_delay), act::progress_to(fill_time, 100)));
  // On the Finish itself, so that a fast-forward can call it off.
  finish_button->run_action(
      act::sequence(act::delay(fill_delay + fill_time), act::call([this] { autopsy_done(); })));

  frame_.schedule_once(this, &autopsy_bench::autopsy_fast_manage, 0.3f);
  frame_.clear_lock_after(1.0f);
  frame_.lock_touch();
}

void autopsy_bench::autopsy_done() {
  // The pulse repeats forever and has to be stopped before the sign is put away.
  please_wait_sign->stop_all_actions();
  shell::put_away(please_wait_sign);
  fast_button->stop_all_actions();
  // The pulse may have been stopped anywhere between 0.9 and 1.0 of the design scale, so the full
  // size is set again.
  fast_button->set_scale(design_scale());
  // Showing the Finish also turns autopsy_running() false, which ends the sale of the
  // fast-forward.
  finish_button->set_visible(true);
}

void autopsy_bench::fast_tap() {
  fast_button->stop_all_actions();
  fast_button->set_scale(design_scale());

  auto coins = engine::particle_system::create("coin_particle.plist");
  shell::place_at(coins.get(), {1100, 10000});
  coins->set_duration(-1);
  coin_trail = frame_.layer().add_child(std::move(coins), 10);
  shell::place_at(coin_trail, {841.01f, 735.60f});
  coin_trail->run_action(act::sequence(act::move_to(0.5f, fast_button->position()), act::hide()));
  frame_.later(0.3f, [] { shell::play("coin_collect.mp3"); });

  hand_at_start_icon(frame_.hand(), fast_fill_time);
  // fast_answers() must have passed first: it is the only check of the balance here. With 100
  // coins the purchase leaves 0; with 99 the tap is never accepted.
  coin_store -= fast_price;
  frame_.show_coins();
  save_coins();

  // From wherever the bar stands, a pending start delay included.
  progress_bar->stop_all_actions();
  // A bar standing at 40 runs its last 60 in the same 2 s that an almost empty one takes, so the
  // Finish can be timed without knowing where the bar was.
  progress_bar->run_action(act::progress_to(fast_fill_time, 100));
  // The start tap's own end of the wait would come later and stop the fast
  // button's retreat, so this one replaces it.
  finish_button->stop_all_actions();
  finish_button->run_action(
      act::sequence(act::delay(fast_fill_time), act::call([this] { autopsy_done(); })));

  // Leaves 0.3 s after the Finish appears at 2.0 s before touches count again.
  frame_.clear_lock_after(2.3f);
  fast_used = fast_bought;
  frame_.lock_touch();
}

void autopsy_bench::finish_tap() {
  shell::play("lab_select.mp3");
  lab::stop_pointer(frame_.hand());
  shell::put_away(frame_.hand());
  frame_.ask(lab_phase::girl_story_come, lab_frame::next_frame);
  frame_.open_verdict_page();
  // At 254 finish_answers() refuses a second tap, so the verdict page is asked for once. The lock
  // taken below is released by the assistant's page, 3.5 s after it starts.
  finish_button->set_opacity(finish_pressed);
  frame_.lock_touch();
}
