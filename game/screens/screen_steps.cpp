/*
 * Holds small building blocks for menu screens: converting touches, placing pictures, making a bar
 * and running endless motions. They keep no state of their own and work on the nodes passed in.
 */
#include "game/screens/screen_steps.h"

#include "game/shell/design_space.h"
#include "game/shell/game_app.h"
#include "game/shell/vorbelle.h"
#include "platform/audio.h"
#include "platform/engine/action.h"

namespace screens {

engine::vec2 touch_in(const engine::node* screen, const engine::touch& t) {
  return screen->convert_to_node_space(t.location());
}

void sit_below_banner(engine::layer* screen, int tag) {
  game_app::GetBannerHeight(screen);
  banner_refresh(screen);
  screen->set_tag(tag);
  Vorbelle::hideRectangleBanner();
  Vorbelle::showBannerAdsTop();
}

engine::sprite* add_scaled(engine::node* parent, std::string_view picture, engine::vec2 design,
                           engine::vec2 raw, int z) {
  auto s = engine::sprite::create(picture);
  // With no sprite nothing is added to the parent, and the caller gets null. Otherwise the parent
  // owns the sprite and the result is only a pointer to it.
  if (!s) return nullptr;
  s->set_position(design_to_layer(design.x, design.y) + raw);
  s->set_scale(design_scale());
  return parent->add_child(std::move(s), z);
}

std::unique_ptr<engine::progress_timer> left_to_right_bar(std::string_view picture) {
  auto bar = engine::progress_timer::create(engine::sprite::create(picture));
  if (!bar) return nullptr;
  // With this anchor, set_position places the bar's top-left corner, not its centre.
  bar->set_anchor({0, 1});
  bar->set_midpoint({0, 1});
  // Only the width follows the percentage: at 50 the left half shows at full height.
  bar->set_bar_change_rate({1, 0});
  bar->set_percentage(0);
  return bar;
}

void play_sound(std::string_view file) {
  platform::audio_engine::instance().play_effect(file, false, 1, 0, 1);
}

void bob_forever(engine::node* n, engine::vec2 rest, engine::vec2 raised, float half) {
  namespace act = engine::act;
  // Both targets are absolute, so the motion cannot drift. A node that starts away from rest is
  // off the path only for its first leg; a half of 0.5 gives a 1 s cycle.
  n->run_action(
      act::repeat_forever(act::sequence(act::move_to(half, raised), act::move_to(half, rest))));
}

void blink_forever(engine::node* n, int low, float half) {
  namespace act = engine::act;
  // The opacity keeps changing until the action is stopped, so a node run this way cannot also
  // hold a state code in its opacity.
  n->run_action(
      act::repeat_forever(act::sequence(act::fade_to(half, low), act::fade_to(half, 255))));
}

}  // namespace screens
