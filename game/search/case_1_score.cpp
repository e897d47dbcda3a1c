// The score bar and the three stars: each find scores by the clock ticks since the
// previous one, and the scene's three star fills are stored after every find.
#include "game/search/case_1.h"
#include "game/shell/design_space.h"
#include "game/shell/placing.h"
#include "game/shell/progress.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace {

namespace act = engine::act;

// Ticks since the previous find to points.
int time_bonus(int ticks) {
  if (ticks <= 10) return 10;
  if (ticks <= 16) return 7;
  if (ticks <= 20) return 5;
  return 3;
}

// A third of the score per star, in double precision on the float score.
float star_fill_of(float score_part) { return static_cast<float>(score_part * 3.33); }

}  // namespace

void case_1::score_step() {
  // Penalties take nothing off seconds_left, so only ticks count here.
  const int d = last_find_time - seconds_left;
  last_find_time = seconds_left;
  const int bonus = time_bonus(d);
  const float c = score_bar->percentage() + static_cast<float>(bonus);
  score_bar->run_action(act::progress_to(0.5f, c));

  // A bar not named keeps its value; a hidden bar changes only its value.
  if (c <= 33) {
    star_bars[0]->set_percentage(star_fill_of(c));
  } else if (c <= 66) {
    star_bars[0]->set_percentage(100);
    star_bars[1]->set_percentage(star_fill_of(c - 33));
  } else {
    star_bars[1]->set_percentage(100);
    star_bars[2]->set_percentage(star_fill_of(c - 66));
  }

  // Scheduling again while it runs keeps the one timer.
  schedule(&case_1::star_effect, 0.1f);

  // Overwrites what was stored, higher or lower.
  for (int star = 1; star <= 3; ++star)
    star_fill(entry->case_no, entry->scene, star) =
        static_cast<int>(star_bars[star - 1]->percentage());
  save_star_fills(entry->case_no, entry->scene);
}

void case_1::star_effect(float) {
  const float s = design_scale();
  for (int i = 0; i < 3; ++i) {
    engine::progress_timer* bar = star_bars[i];
    if (bar->percentage() < 89) continue;
    // Not yet won: fly it in.
    if (star_overlays[i]->visible()) {
      const engine::vec2 to = bar->position();
      std::unique_ptr<engine::sprite> star = engine::sprite::create("yello_star_.png");
      shell::place_at(star.get(), {512, 384});
      star->set_scale(0);
      won_star = add_child(std::move(star));

      star_particle = add_particles("Move_Particle_2.plist", won_star->position(), 0);
      star_particle->set_scale(s);
      star_particle->set_visible(false);

      won_star->run_action(act::sequence(
          act::ease_back_in(act::scale_to(0.5f, s)), act::delay(0.5f),
          act::spawn(act::move_to(0.5f, to), act::scale_to(0.5f, 0), act::rotate_to(0.5f, -720))));
      star_particle->run_action(
          act::sequence(act::delay(1), act::show(), act::move_to(0.5f, to), act::hide()));
      shell::later(this, 1, [] { shell::play("magic_wand_success.mp3"); });
      // The rest of this tick still runs, later stars included.
      unschedule(&case_1::star_effect);
    }
    // A won star's bar that a later score set below 100 goes back to 100.
    star_overlays[i]->set_visible(false);
    bar->set_percentage(100);
    bar->set_visible(true);
  }
}
