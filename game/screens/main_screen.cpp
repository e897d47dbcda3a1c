/*
 * Builds the title screen from a table and opens the case board from its play button. init turns
 * each row of title_pictures into a sprite that already carries its entry action, and stores the
 * pointer in the matching field. From then on the actions run by themselves, and the touch handler
 * reads the play button's opacity to learn whether its entry is over.
 */
#include "game/screens/main_screen.h"

#include "game/screens/main_screen_entries.h"
#include "game/shell/banner.h"
#include "game/shell/design_space.h"
#include "game/shell/scenes.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"

namespace act = engine::act;

namespace {

// Makes one title picture at its start and starts its entry.
std::unique_ptr<engine::sprite> make_title_picture(const title_picture& row) {
  const float s = design_scale();
  const engine::vec2 place = design_to_layer(row.place.x, row.place.y);
  auto p = engine::sprite::create(row.picture);
  // The offset is added after the conversion, so 1500 means 1500 layer units at any design scale.
  p->set_position(place + row.start_off);
  p->set_scale(row.start_scale * s);
  p->set_opacity(row.start_opacity);
  engine::sprite* raw = p.get();
  switch (row.entry) {
    case title_entry::none:
      break;
    case title_entry::slide_eased:
      p->run_action(
          act::sequence(act::delay(row.wait), act::ease_back_in_out(act::move_to(0.5f, place))));
      break;
    // The slide and the fade end together. For the play button that is 2.2 + 0.3 = 2.5 s, when its
    // opacity reaches the 255 that onTouchBegan waits for.
    case title_entry::slide_fading:
      p->run_action(act::sequence(act::delay(row.wait),
                                  act::spawn(act::move_to(0.3f, place), act::fade_to(0.3f, 255))));
      break;
    // The closure uses raw because p has been moved into the tree by the time it runs, here after
    // 1.7 + 0.5 = 2.2 s. This entry does not suit the play button, whose opacity must rest at 255.
    case title_entry::grow_then_pulse:
      p->run_action(act::sequence(act::delay(row.wait),
                                  act::ease_back_in_out(act::scale_to(0.5f, s)),
                                  act::call([raw] { shell::blink_forever(raw, 150, 0.5f); })));
      break;
  }
  return p;
}

}  // namespace

std::unique_ptr<engine::scene> scenes::main_screen() { return ::main_screen::createScene(); }

bool main_screen::init() {
  if (!engine::layer::init()) return false;
  platform::audio_engine::instance().preload_effect("ui_button.mp3");
  shell::sit_below_banner(this, layer_tag);

  // In the order of the rows of title_pictures.
  engine::sprite** fields[] = {&title_background, &police_figure, &doctor_figure, &title_upper,
                               &title_lower,      &title_line,    &play_button};
  // Rows and fields are paired by index alone, so a new row needs a field at the same position;
  // without one the loop would read past the end of fields.
  for (std::size_t i = 0; i < title_pictures.size(); ++i)
    *fields[i] = add_child(make_title_picture(title_pictures[i]));

  shell::listen_for_touches(this);
  shell::listen_for_keys(this);
  return true;
}

bool main_screen::onTouchBegan(const engine::touch&) {
  if (play_button->bounding_box().contains(touch_point) && play_button->opacity() == play_ready) {
    shell::play("ui_button.mp3");
    engine::director::instance().replace_scene(scenes::level_screen());
    play_button->set_opacity(play_pressed);
  }
  return true;
}

void main_screen::onKeyReleased(int) { engine::director::instance().end(); }
