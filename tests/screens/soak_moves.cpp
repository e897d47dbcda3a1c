#include "tests/screens/soak_moves.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/lab/case_1_autopsy.h"
#include "game/shell/placing.h"
#include "game/suspects/evidence_cast.h"
#include "game/suspects/evidence_screen.h"
#include "platform/engine/format.h"
#include "tests/support/test_kit.h"

namespace soak {

namespace {

using engine::vec2;
using lab = case_1_autopsy;

// How much a gesture that moves the shown phase on counts against a misplay.
constexpr int helps = 10;
constexpr int misplay = 1;

bool on_screen(vec2 p) { return p.x >= 1 && p.x <= 1023 && p.y >= 1 && p.y <= 767; }

// A point of the screen layer's own space (where the game places its nodes and
// tests its boxes) in design space, through the layer's squeeze under the banner.
vec2 from_layer(const engine::node& layer, vec2 p) { return layer.convert_to_world_space(p); }

// The middle of the node's box, in design space.
vec2 middle(const engine::node* n) {
  const vec2 c = n->bounding_box().centre();
  return n->parent() ? n->parent()->convert_to_world_space(c) : c;
}

// A design point of the game, as the screen converts it, in design space.
vec2 design(const engine::node& layer, vec2 p) { return from_layer(layer, shell::design_point(p)); }

class gestures {
 public:
  gestures(const engine::node& layer, kit::dice& d) : layer_(layer), d_(d) {}

  // A tap on the node, if it stands on the screen and is shown.
  void tap(const engine::node* n, int weight, std::string what) {
    if (!n || !kit::shown(n)) return;
    tap_at(middle(n), weight, std::move(what));
  }
  void tap_at(vec2 p, int weight, std::string what) {
    if (!on_screen(p)) return;
    out_.push_back({{jitter(p)}, weight, std::move(what)});
  }
  // A press on `from`, a few steps to `to`, and the lift there.
  void drag(vec2 from, vec2 to, int weight, std::string what) {
    if (!on_screen(from)) return;
    gesture g{{jitter(from)}, weight, std::move(what)};
    const int steps = 1 + d_.below(6);
    for (int s = 1; s <= steps; ++s) {
      const float f = static_cast<float>(s) / static_cast<float>(steps);
      g.path.push_back(from + (to - from) * f);
    }
    out_.push_back(std::move(g));
  }
  // A press on `from`, then `moves` moves back and forth over `over`.
  void rub(vec2 from, vec2 over, int moves, int weight, std::string what) {
    if (!on_screen(from)) return;
    gesture g{{jitter(from)}, weight, std::move(what)};
    for (int i = 0; i < moves; ++i)
      g.path.push_back(over + vec2{static_cast<float>(i % 2) * 2 - 1, 0});
    out_.push_back(std::move(g));
  }
  // A press on `from`, then through every point in turn.
  void trace(vec2 from, const std::vector<vec2>& through, int weight, std::string what) {
    if (!on_screen(from)) return;
    gesture g{{jitter(from)}, weight, std::move(what)};
    for (vec2 p : through) {
      g.path.push_back((g.path.back() + p) * 0.5f);
      g.path.push_back(p);
    }
    out_.push_back(std::move(g));
  }
  // The node's point in the layer's space, in design space.
  vec2 at(const engine::node* n) const { return from_layer(layer_, n->position()); }
  vec2 at(vec2 layer_point) const { return from_layer(layer_, layer_point); }
  vec2 design_at(vec2 p) const { return design(layer_, p); }
  kit::dice& dice() { return d_; }
  std::vector<gesture> take() { return std::move(out_); }

 private:
  // A finger lands a little beside where it aims.
  vec2 jitter(vec2 p) { return p + vec2{d_.between(-3, 3), d_.between(-3, 3)}; }

  const engine::node& layer_;
  kit::dice& d_;
  std::vector<gesture> out_;
};

bool shown_on_screen(const engine::node* n) { return n && kit::shown(n) && on_screen(middle(n)); }

// --- the lab ---

void lab_pages(const lab& l, gestures& g) {
  const story_page page = l.content().page();
  g.tap(page.skip_button, helps, "skip");
  g.tap(page.next_button, helps + 4, "next");
  g.tap(page.evidence_skip_button, helps, "evidence skip");
  g.tap(page.evidence_next_button, helps + 4, "evidence next");
  g.tap(l.popups().start(), helps + 4, "start");
}

void lab_bench(const lab& l, gestures& g) {
  const autopsy_bench& bench = l.bench();
  if (bench.start()->opacity() == autopsy_bench::icon_ready)
    g.tap(bench.start(), helps, "bench start");
  // The fast-forward now and then: it costs coins.
  if (bench.autopsy_running() && bench.fast_state() == autopsy_bench::fast_on_sale)
    g.tap(bench.fast(), 2, "fast-forward");
  // Pressed once, it stays in sight beside the pages.
  if (bench.finish()->visible())
    g.tap(bench.finish(),
          bench.finish()->opacity() == autopsy_bench::finish_ready ? helps : misplay, "finish");
}

void blood_test(const lab& l, gestures& g) {
  using blood = blood_test_game;
  const blood& game = l.blood_test();
  if (!game.board()->visible()) return;
  // The tool's probe lies below the finger: the dropper's and sticks' 80 below, the
  // mixer's 10 left and 50 below, in the layer's units.
  const vec2 dropper_lift{0, 80}, mixer_lift{10, 50};
  const vec2 dropper = middle(game.dropper_area());
  for (int k = 1; k <= 3; ++k) {
    const bool left = game.drop(k)->opacity() == 0;
    const vec2 over = g.at(game.drop(k)->position() + dropper_lift);
    if (game.state() == blood::blood_wait_dropper)
      g.drag(dropper, over, left ? helps : misplay, engine::format("drop %d", k));
  }
  for (int i = 1; i <= 3; ++i) {
    if (game.state() != blood::blood_wait_stick) break;
    const bool unused = game.thumb(i)->opacity() == blood::stick_unused;
    const int well = g.dice().chance(85) ? i : 1 + g.dice().below(3);
    g.drag(middle(game.stick_area(i)), g.at(game.reagent(well)->position() + dropper_lift),
           unused ? helps : misplay, engine::format("stick %d to %d", i, well));
  }
  for (int k = 1; k <= 3; ++k) {
    if (game.state() != blood::blood_wait_mixer) break;
    const bool left = game.reaction(k)->opacity() == 0;
    g.drag(middle(game.mixer()), g.at(game.mix_area(k)->position() + mixer_lift),
           left ? helps : misplay, engine::format("stir %d", k));
  }
}

void fingerprint(const lab& l, gestures& g) {
  using print = fingerprint_game;
  const print& game = l.fingerprint();
  if (!game.board()->visible()) return;
  // The brush's probe lies 10 right of and 70 below the finger.
  const vec2 brushing = g.at(game.print()->position() + vec2{-10, 70});
  switch (game.state()) {
    case print::print_wait_brush:
      // The print keeps what each stroke gave it, so short strokes add up.
      g.rub(middle(game.brush_at_rest()), brushing, 20 + g.dice().below(260), helps, "brush");
      break;
    case print::print_wait_tape:
      g.drag(middle(game.tape_at_rest()), g.design_at({568.79f, 328.80f}), helps, "tape");
      break;
    case print::print_tape_stuck:
      g.tap(game.held_tape(), helps, "lift tape");
      break;
    case print::print_wait_strip:
      // The strip hangs from its lower-left corner.
      g.drag(middle(game.strip()), g.design_at({100, 500}), helps, "strip");
      break;
    default:
      break;
  }
}

void puzzles(const lab& l, gestures& g) {
  const puzzle_game& p = l.puzzle();
  if (!shown_on_screen(p.board())) return;
  if (p.state() == puzzle_game::piece_waiting) {
    for (int i = 1; i <= 3; ++i) {
      const engine::sprite* thumb = p.thumb(i);
      if (thumb->opacity() != puzzle_game::piece_ready || p.target(i)->visible()) continue;
      const int onto = g.dice().chance(85) ? i : 1 + g.dice().below(3);
      g.drag(middle(thumb), g.at(p.target(onto)), onto == i ? helps : misplay,
             engine::format("piece %d to %d", i, onto));
    }
  }
  if (p.state() == puzzle_game::puzzle_solved && p.tshirt_puzzle())
    g.drag(g.at(p.shirt()), g.at(p.box()), helps, "t-shirt");
}

void wallet(const lab& l, gestures& g) {
  const wallet_game& w = l.wallet();
  if (!shown_on_screen(w.sheet())) return;
  const vec2 licence = middle(w.licence());
  if (w.state() == wallet_game::wallet_closed) g.tap_at(licence, helps, "pull licence");
  if (w.state() == wallet_game::licence_out) {
    g.drag(licence, g.design_at({232.56f, 445.20f}), helps, "licence");
    g.tap_at(licence, misplay, "take licence");
  }
}

void phone(const lab& l, gestures& g) {
  const phone_game& p = l.phone();
  if (!shown_on_screen(p.popup())) return;
  if (p.state() == phone_game::phone_ready)
    g.rub(middle(p.can()), middle(p.body()), 10 + g.dice().below(140), helps, "spray");
  if (p.state() == phone_game::smudges_shown) {
    // The pattern in its order, or now and then a slip that misses a dot.
    std::vector<vec2> dots;
    const int skip =
        g.dice().chance(85) ? 0 : 2 + g.dice().below(phone_game::pattern_dot_count - 1);
    for (int k = 2; k <= phone_game::pattern_dot_count; ++k)
      if (k != skip) dots.push_back(g.at(p.dot(k)));
    g.trace(middle(p.probe()), dots, helps, skip ? "slipped pattern" : "pattern");
  }
}

void receipt(const lab& l, gestures& g) {
  const receipt_game& r = l.receipt();
  if (!shown_on_screen(r.popup())) return;
  if (r.state() == receipt_game::receipt_ready)
    g.drag(middle(r.dropper_at_rest()), g.at(r.stain()), helps, "dropper");
  if (r.state() == receipt_game::liquid_poured)
    g.drag(middle(r.tab_at_rest()), g.at(r.paper()), helps, "tab");
}

// --- the suspect screen ---

engine::node* nth(std::string_view picture, std::size_t i) {
  const std::vector<engine::node*> all = kit::find_all(picture);
  return i < all.size() ? all[i] : nullptr;
}

void suspects(const evidence_screen& s, gestures& g) {
  const case_cast* cast = s.closing();
  if (!cast) return;
  using step = evidence_screen::step_code;
  const int now = s.step_now();
  auto weight = [&](bool live) { return live ? helps : misplay; };

  g.tap(kit::find("police_Start.png"), weight(now == step::briefing || now == step::all_placed),
        "start");
  for (const char* portrait : {cast->left.portrait, cast->right.portrait})
    g.tap(kit::find(portrait), weight(now == step::profiles), "profile");

  // The evidence, each onto its own owner's target, or now and then onto another.
  // Drop targets are the first five "CloseNormal.png" nodes, in item order.
  for (int i = 1; i <= 5; ++i) {
    const engine::node* item = kit::find(engine::format(cast->item_format, i));
    if (!item || item->opacity() != evidence_screen::pick_code::free) continue;
    const bool opens = (cast->comparison == comparison_game::fingerprint &&
                        s.finger_state_now() == evidence_screen::finger_code::armed) ||
                       (cast->comparison == comparison_game::footprint &&
                        s.foot_state_now() == evidence_screen::foot_code::armed);
    if (opens && i == cast->comparison_item) g.tap(item, helps, "open comparison");
    const int onto = g.dice().chance(85) ? i : 1 + g.dice().below(5);
    const engine::node* target = nth("CloseNormal.png", static_cast<std::size_t>(onto - 1));
    if (!target) continue;
    g.drag(middle(item), middle(target), weight(now == step::choose_item && onto == i),
           engine::format("item %d to %d", i, onto));
  }

  if (cast->comparison == comparison_game::fingerprint) {
    using finger = evidence_screen::finger_code;
    // A held panel draws above the others, so a free panel is told by the place
    // on the popup where it rests: panels 1 to 3 from the top down.
    constexpr float rest_y[3] = {536.40f, 375.60f, 208.80f};
    for (const engine::node* panel : kit::find_all("print_panel.png")) {
      if (panel->opacity() != evidence_screen::pick_code::free) continue;
      const float y = kit::world_position(panel).y;
      auto off = [&](std::size_t k) { return std::abs(g.design_at({0, rest_y[k]}).y - y); };
      std::size_t j = 0;
      for (std::size_t k = 1; k < 3; ++k)
        if (off(k) < off(j)) j = k;
      const engine::node* target = nth("CloseNormal.png", 5 + j);
      if (target)
        g.drag(middle(panel), middle(target), weight(s.finger_state_now() == finger::choose_panel),
               engine::format("print %zu", j + 1));
    }
    g.tap(kit::find("case_3_finger_Start_button.png"),
          weight(s.finger_state_now() == finger::ready_to_scan), "scan");
  }
  if (cast->comparison == comparison_game::footprint) {
    using foot = evidence_screen::foot_code;
    g.tap(kit::find("Start_button.png"), weight(s.foot_state_now() == foot::intro), "foot start");
    const engine::node* reference = nth("foot_print_use_2.png", 0);
    for (int k = 1; k <= 2 && reference; ++k) {
      const engine::node* thumb = kit::find(engine::format("foot_print_thumb_%d.png", k));
      if (thumb && kit::shown(thumb))
        g.drag(middle(thumb), middle(reference),
               weight(s.foot_state_now() == foot::choose_thumbnail),
               engine::format("footprint %d", k));
    }
    g.tap(kit::find("tab.png"), weight(s.foot_state_now() == foot::dropped), "tablet");
  }

  // Either suspect: a wrong arrest is a way the player meets too.
  for (std::size_t b = 0; b < 2; ++b)
    g.tap(nth("Arrest.png", b), weight(now == step::arrest_choice),
          b ? "arrest right" : "arrest left");
  g.tap(kit::find("Guilty.png"), weight(now == step::verdict), "guilty");
  g.tap(kit::find("skip_button.png"), weight(now == step::closing_story), "story skip");
  g.tap(kit::find("next_button.png"), weight(now == step::closing_story), "story next");
}

}  // namespace

std::vector<gesture> lab_gestures(const case_1_autopsy& l, kit::dice& d) {
  gestures g(l, d);
  lab_pages(l, g);
  lab_bench(l, g);
  blood_test(l, g);
  fingerprint(l, g);
  puzzles(l, g);
  wallet(l, g);
  phone(l, g);
  receipt(l, g);
  return g.take();
}

std::vector<gesture> suspect_gestures(const evidence_screen& s, kit::dice& d) {
  gestures g(s, d);
  suspects(s, g);
  return g.take();
}

}  // namespace soak
