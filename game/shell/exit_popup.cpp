#include "game/shell/exit_popup.h"

#include <vector>

#include "game/shell/lavel_fail.h"
#include "game/shell/progress.h"
#include "game/shell/scenes.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/director.h"

namespace {

// The ad class's code for the rectangle banner over the exit popup.
constexpr Vorbelle::rectangleBannerPostion exit_popup_banner{4};

// Where No parks the popup's nodes; they stay visible but out of sight.
constexpr engine::vec2 parked_place{10000, 10000};

// Effects and music stand still with the loop while the popup is open.
void pause_sounds() {
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.pause_all_effects();
  audio.pause_background_music();
}

// No popup could be made: nothing is open and the sounds go on.
void never_opened() {
  open_check = 0;
  platform::audio_engine& audio = platform::audio_engine::instance();
  audio.resume_all_effects();
  audio.resume_background_music();
}

// Timers and actions of the node and everything under it, dropped.
void drop_pending_steps(engine::node* n) {
  n->unschedule_all();
  n->stop_all_actions();
  for (const auto& c : n->children()) drop_pending_steps(c.get());
}

}  // namespace

bool Exit_PopUp_Ad_View::init() {
  if (!engine::layer::init()) return false;
  open_check = 1;

  window_size = engine::director::instance().window_size();
  // These divisors whatever the orientation.
  float sx = window_size.width / 1024;
  float sy = window_size.height / 768;
  axis_factors = {sx, sy};

  Vorbelle::hideBannerAds();
  Vorbelle::showRectangleBanner(exit_popup_banner);

  using handler = void (Exit_PopUp_Ad_View::*)(engine::button*, engine::button_event);
  auto bind = [this](engine::button* b, handler h) {
    if (b)
      b->set_callback([this, h](engine::button* s, engine::button_event e) { (this->*h)(s, e); });
  };

  backdrop = add_child(engine::button::create("trans-bg_new.png", "trans-bg_new.png"));
  if (backdrop) backdrop->set_position(window_size.width / 2, window_size.height / 2);
  bind(backdrop, &Exit_PopUp_Ad_View::touchEvent);

  // The raw offsets are added after scaling.
  panel = add_child(engine::sprite::create("panel_exit.png"));
  if (panel) {
    panel->set_position(sx * 382.999146f + 90, sy * 323.000122f - 200);
    panel->set_scale(sx, sy);
  }

  auto make_button = [&](const char* picture, float y) {
    engine::button* b = add_child(engine::button::create(picture, picture));
    if (b) b->set_position(sx * 800 + 150, sy * y);
    return b;
  };
  yes_button = make_button("exit_yes.png", 600);
  no_button = make_button("exit_no.png", 450);
  more_button = make_button("exit_more.png", 300);

  bind(yes_button, &Exit_PopUp_Ad_View::Yes_touchEvent);
  bind(no_button, &Exit_PopUp_Ad_View::No_touchEvent);
  bind(more_button, &Exit_PopUp_Ad_View::More_touchEvent);

  // Does not swallow: the backdrop button takes the touches away from the screen.
  shell::listen_for_touches(this, false);
  return true;
}

// The backdrop only keeps touches from the screen below.
void Exit_PopUp_Ad_View::touchEvent(engine::button*, engine::button_event) {}

void Exit_PopUp_Ad_View::Yes_touchEvent(engine::button*, engine::button_event type) {
  // A second tap in the frame of the first builds no second case board.
  if (type != engine::button_event::began || shell::leaving()) return;
  platform::audio_engine& audio = platform::audio_engine::instance();
  open_check = 0;
  audio.stop_all_effects();
  // The screen below is left in this frame, but the loop resumes before the board
  // takes over: a step of it that falls due now (asked for in the frame Back came)
  // would still run, stopping the board's music or replacing the board.
  if (parent()) drop_pending_steps(parent());
  engine::director::instance().resume();
  Vorbelle::showBannerAdsTop();
  Vorbelle::hideRectangleBanner();
  audio.resume_all_effects();
  audio.resume_background_music();
  engine::director::instance().replace_scene(scenes::level_screen());
}

void Exit_PopUp_Ad_View::No_touchEvent(engine::button*, engine::button_event type) {
  if (type != engine::button_event::began) return;
  platform::audio_engine& audio = platform::audio_engine::instance();
  open_check = 0;
  audio.resume_all_effects();
  audio.resume_background_music();
  engine::director::instance().resume();
  Vorbelle::hideRectangleBanner();
  Vorbelle::showBannerAdsTop();
  // The popup stays in the scene; a later Back builds a new one.
  engine::node* nodes[] = {backdrop, yes_button, no_button, more_button, panel};
  for (engine::node* n : nodes)
    if (n) n->set_position(parked_place);
  parked_ = true;
  remove_older_parked();
}

void Exit_PopUp_Ad_View::remove_older_parked() {
  engine::node* screen = parent();
  if (!screen) return;
  std::vector<engine::node*> older;
  for (const auto& child : screen->children()) {
    auto* popup = dynamic_cast<Exit_PopUp_Ad_View*>(child.get());
    if (popup && popup != this && popup->parked()) older.push_back(popup);
  }
  // Destroyed at the end of the frame, like any removed node.
  for (engine::node* n : older) n->remove_from_parent();
}

void Exit_PopUp_Ad_View::More_touchEvent(engine::button*, engine::button_event type) {
  if (type != engine::button_event::began) return;
  Vorbelle::showMoreApps();
}

void open_exit_popup(engine::layer* screen) {
  open_exit_popup(screen,
                  [] { return std::unique_ptr<engine::layer>(Exit_PopUp_Ad_View::create()); });
}

void open_exit_popup(engine::layer* screen, const shell::popup_maker& make_popup) {
  if (open_check != 0 || shows_level_failed(screen)) return;
  // A screen already being replaced (a Back in the frame of Yes) gets none, so
  // nothing stays paused under the next screen.
  shell::open_modal(screen, make_popup, {.pause = pause_sounds, .resume = never_opened});
}
