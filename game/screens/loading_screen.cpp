/*
 * Runs a timed sequence in which each stage starts the next. init builds every node up front, with
 * the later ones hidden or parked off-screen, and starts their actions. The title's sequence ends
 * by scheduling progressbar_fill_start, which starts the repeating progress_done; that timer
 * raises the bar and its label, then stops itself and slides the play button in. Touches are
 * listened for from the start, so until that slide only its position keeps the play button out of
 * reach.
 */
#include "game/screens/loading_screen.h"

#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/format.h"

namespace act = engine::act;

namespace {

constexpr engine::vec2 play_button_rest{501.183105f, 99.600189f};
constexpr float play_button_hidden_y = -200;
// The bar gains this much per run of progress_done, every fill_interval seconds.
constexpr float fill_step = 2;
// 100 / 2 = 50 runs, 0.1 s apart, fill the bar in about 5 s.
constexpr float fill_interval = 0.1f;
// Equals the length of the title's sequence, 1 + 3 * 0.5 = 2.5 s, so both appear as the title
// comes to rest. A change to one needs the same change to the other.
constexpr float shown_after = 2.5f;  // the label and the loading animation

}  // namespace

// The leading :: is needed: inside scenes, the plain name finds this function and not the class.
std::unique_ptr<engine::scene> scenes::loading_screen() { return ::loading_screen::createScene(); }

bool loading_screen::init() {
  if (!engine::layer::init()) return false;
  const engine::vec2 f = design_factors();
  const float s = design_scale();

  auto bg = engine::sprite::create("Loding_Screen_Landscape_Bg.png");
  bg->set_position(design_to_layer(512, 384));
  bg->set_scale(f.x, f.y);
  background = add_child(std::move(bg));

  auto t = engine::sprite::create("Loding_Screen_Title.png");
  t->set_position(design_to_layer(493.070435f, 480.000366f));
  t->set_scale(s);
  title = add_child(std::move(t));
  // The title narrows to nothing about its vertical axis and widens back, then
  // hands over to the bar.
  title->run_action(act::sequence(
      act::delay(1), act::scale_to(0.5f, f.x, f.y), act::scale_to(0.5f, 0, f.y),
      act::scale_to(0.5f, f.x, f.y),
      act::call([this] { schedule_once(&loading_screen::progressbar_fill_start, 0.1f); })));

  auto more = engine::sprite::create("loading_button_more_games_.png");
  more->set_position(design_to_layer(74, 70));
  more->set_scale(0.8f * f.x, 0.8f * f.y);
  more_games_button = add_child(std::move(more));
  // The targets are absolute and the same on both axes, so the first half second also replaces the
  // per-axis scale set above.
  more_games_button->run_action(act::repeat_forever(
      act::sequence(act::scale_to(0.5f, 0.7f * s), act::scale_to(0.5f, 0.8f * s))));

  auto frame = engine::sprite::create("Loding_Screen_Progress_2.png");
  frame->set_position(design_to_layer(512, 236));
  frame->set_scale(f.x, f.y);
  progress_frame = add_child(std::move(frame));

  auto bar = shell::left_to_right_bar("Loding_Screen_Progress_1.png");
  if (!bar) return false;
  bar->set_position(design_to_layer(264.112579f, 266.400269f));
  bar->set_scale(f.x, f.y);
  progress_bar = add_child(std::move(bar));

  auto text =
      engine::label::create("0%", "arial.ttf", 50, {}, engine::h_align::left, engine::v_align::top);
  text->set_position(design_to_layer(512, 295.200256f));
  text->set_colour(engine::white);
  text->set_visible(false);
  percentage_label = add_child(std::move(text));
  percentage_label->run_action(act::sequence(act::delay(shown_after), act::show()));

  auto play = engine::sprite::create("loading_play_btn.png");
  // Shares its x with the resting point, so the later slide is purely vertical.
  play->set_position(design_to_layer(play_button_rest.x, play_button_hidden_y));
  play->set_scale(s);
  play_button = add_child(std::move(play));

  auto anim = engine::sprite::create("loading_ani_1.png");
  anim->set_position(design_to_layer(549.859131f, 154.800201f));
  anim->set_scale(f.x, f.y);
  anim->set_visible(false);
  loading_animation = add_child(std::move(anim));
  // The frame loop never ends, so the delayed show has to be a second action beside it; placed
  // after it in one sequence, it would never run.
  loading_animation->run_action(act::repeat_forever(
      act::animate({"loading_ani_1.png", "loading_ani_2.png", "loading_ani_3.png"}, 0.2f)));
  loading_animation->run_action(act::sequence(act::delay(shown_after), act::show()));

  // The touch handler dereferences both buttons, so it is connected only after they exist.
  shell::listen_for_touches(this);
  return true;
}

void loading_screen::progressbar_fill_start(float) {
  schedule(&loading_screen::progress_done, fill_interval);
}

void loading_screen::progress_done(float) {
  // The test comes before the step: the run that finds 98 shows 100% and returns, and the next run
  // finds 100 and ends the fill. The full bar therefore stays on show for one interval.
  if (progress_bar->percentage() < 100) {
    progress_bar->set_percentage(progress_bar->percentage() + fill_step);
    // The value right-aligned in three characters, then the percent sign: "  2%".
    percentage_label->set_text(engine::format("%3.0f%%", progress_bar->percentage()));
    return;
  }
  percentage_label->set_visible(false);
  loading_animation->set_visible(false);
  // Without this the branch would run again every 0.1 s and start another slide each time.
  unschedule(&loading_screen::progress_done);
  play_button->run_action(
      act::ease_back_out(act::move_to(1, design_to_layer(play_button_rest.x, play_button_rest.y))));
}

bool loading_screen::onTouchBegan(const engine::touch&) {
  // A second tap in the frame of the first builds no second title screen.
  if (play_button->bounding_box().contains(touch_point) && !shell::leaving()) {
    Vorbelle::ShowAlertAD();
    shell::play("button_sound.mp3");
    engine::director::instance().replace_scene(scenes::main_screen());
  }
  if (more_games_button->bounding_box().contains(touch_point)) {
    // Stopping comes first, or it would cut off the button sound as well.
    platform::audio_engine::instance().stop_all_effects();
    shell::play("button_sound.mp3");
    // Absolute scales, running beside the pulse.
    more_games_button->run_action(act::sequence(act::scale_to(0.1f, 0.9f), act::scale_to(0.1f, 1)));
    Vorbelle::showMoreApps();
  }
  return true;
}
