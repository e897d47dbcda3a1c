// After a right arrest: the verdict, where the key evidence and the case's verdict
// pictures blink and the Guilty stamp comes in, then the closing story in the
// police office, with its one typed sentence.
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "game/suspects/evidence_layout.h"
#include "game/suspects/evidence_motion.h"
#include "game/suspects/evidence_screen.h"
#include "platform/audio.h"
#include "platform/engine/action.h"
#include "platform/engine/format.h"

namespace act = engine::act;
namespace at = suspect_layout;

namespace {

constexpr const char* closing_sentence = "You did a good job catching the killer.";

// Three rounds of first, half a second, second, half a second: 3 s in all. A
// show-first blink ends hidden, a hide-first one shown.
void blink(engine::node* n, bool show_first) {
  auto first = show_first ? act::show() : act::hide();
  auto second = show_first ? act::hide() : act::show();
  n->run_action(act::repeat(
      act::sequence(std::move(first), act::delay(0.5f), std::move(second), act::delay(0.5f)), 3));
}

}  // namespace

// --- build ---

void evidence_screen::build_verdict_pictures() {
  const verdict_entry& v = cast->verdict;
  if (v.single_picture) {
    verdict_glow = shell::add_scaled(this, v.single_picture, v.single_place);
    verdict_glow->set_visible(false);
  }
  if (v.glow_format) {
    for (int k = 1; k <= 3; ++k) {
      // Glows that take the slots are placed there by the arrest.
      const engine::vec2 place = v.glows_take_slots ? at::slot(k) : v.glow_places[k - 1];
      glow[k] = shell::add_scaled(this, engine::format(v.glow_format, k), place);
      glow[k]->set_visible(false);
    }
  }
  if (v.thumb_format) {
    for (int k = 1; k <= 3; ++k) {
      glow_thumb[k] = shell::add_scaled(this, engine::format(v.thumb_format, k), at::slot(k));
      glow_thumb[k]->set_visible(false);
    }
  }

  guilty_button = shell::add_scaled(this, "Guilty.png", at::guilty, at::button_wait);
  guilty_button->set_opacity(0);
}

void evidence_screen::build_closing_story() {
  police = shell::add_scaled(this, "police.png", at::police, at::story_wait);
  story_panel = shell::add_scaled(this, "Panel_text.png", at::story_panel, at::story_wait);
  officer = shell::add_scaled(this, "tavin.png", at::officer, at::story_wait);
  skip_button = shell::add_scaled(this, "skip_button.png", at::skip_button, at::story_wait);
  next_button = shell::add_scaled(this, "next_button.png", at::next_button, at::story_wait);

  // Not scaled; its letters take the black and the transparency when made.
  auto label = engine::label::create(closing_sentence, "arial.ttf", 23, {}, engine::h_align::left,
                                     engine::v_align::top);
  shell::place_at(label.get(), at::story_text);
  label->set_colour(engine::black);
  label->set_opacity(0);
  story_label = add_child(std::move(label), story_panel->local_z() + 1);

  // Case 1's picture until the story gives the case's own.
  killer_portrait = shell::add_scaled(this, "killer.png", at::killer_portrait, at::killer_wait);
  killer_portrait->set_opacity(0);
}

// --- the verdict ---

void evidence_screen::glow_object(float) {
  if (!cast) return;
  for (engine::sprite* picture :
       {glow[1], glow_thumb[1], glow[2], glow_thumb[2], glow[3], glow_thumb[3], verdict_glow})
    if (picture) blink(picture, true);

  if (cast->verdict.glows_take_slots) {
    // The glows leave the slots for good; one copy of the third stands by the suspect.
    engine::sprite* lone = evidence_item[3];
    lone->set_scale(design_scale());
    lone->set_picture(cast->verdict.lone_glow_picture);
    shell::place_at(lone, cast->verdict.lone_glow_place);
    blink(lone, false);
  } else {
    for (int item : cast->key_items) blink(evidence_item[item], false);
  }

  guilty_button->run_action(
      suspect_motion::slide_and_fade(3, 0.5f, shell::design_point(at::guilty), 1.0f, faded_in));
  schedule_once(&evidence_screen::touch_manage, 4.1f);
}

// --- the closing story ---

void evidence_screen::police_good_job_story(float) {
  platform::audio_engine::instance().stop_background_music();
  shell::play("cse_guilty.mp3");
  shell::later(this, 0.5f, [this] { background->set_picture("police_bg.png"); });

  std::vector<engine::node*> gone = {evidence_panel, left_suspect, right_suspect};
  for (int k = 1; k <= 3; ++k) gone.insert(gone.end(), {glow[k], glow_thumb[k]});
  for (int i = 1; i <= 5; ++i) gone.push_back(evidence_item[i]);
  gone.push_back(verdict_glow);
  for (engine::node* n : gone)
    if (n) shell::put_away(n);

  killer_portrait->set_picture(cast->killer_picture);

  auto come_in = [](engine::node* n, float wait, engine::vec2 to) {
    n->run_action(act::sequence(act::delay(wait), act::move_to(0.5f, shell::design_point(to))));
  };
  come_in(story_panel, 0.5f, at::story_panel);
  come_in(officer, 0.5f, at::officer_in);
  come_in(skip_button, 0.5f, at::skip_button);
  come_in(next_button, 0.5f, at::next_button);
  police->run_action(act::sequence(
      act::delay(1), act::ease_back_in_out(act::move_to(0.5f, shell::design_point(at::police)))));
  killer_portrait->run_action(act::sequence(
      act::delay(1.5f),
      act::spawn(
          act::ease_back_in_out(act::move_to(0.5f, shell::design_point(at::killer_portrait))),
          act::fade_to(1.0f, 255), act::call([] { shell::play("cse_elements.mp3"); }))));

  shell::later(this, 1.5f, [this] { schedule(&evidence_screen::print_label, 0.03f); });
  shell::later(this, 3.5f, [] { shell::play("md_goodjob.mp3"); });
  // From then on skip and next answer.
  schedule_once(&evidence_screen::touch_manage, 3.5f);
}

// One letter a tick, each with its typing sound (spaces too); the tick after the
// last letter silences every effect and ends the typing.
void evidence_screen::print_label(float) {
  if (letter_index < story_label->letter_count()) {
    shell::play("cse_dialog1.mp3");
    if (engine::node* letter = story_label->letter(letter_index)) {
      last_letter = letter;
      letter->set_colour(engine::black);
      letter->set_opacity(255);
    }
    letter_index += 1;
    return;
  }
  platform::audio_engine::instance().stop_all_effects();
  letter_index = 0;
  unschedule(&evidence_screen::print_label);
}
