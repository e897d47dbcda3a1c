// The wallet and licence of case 4, scene 1.
//
// A tap pulls the licence half out of the wallet, a second tap takes it, and the
// same touch may drag it straight on to the check sheet. It is placed once the
// card covers either of two points on the sheet; let go before, it slides back
// into the wallet, raised, for another tap.
#include <array>

#include "game/lab/case_1_autopsy.h"
#include "game/lab/lab_tools.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;
using engine::vec2;

namespace {

// One picture of the game: its member, its picture and where it is brought.
struct wallet_part {
  engine::sprite* case_1_autopsy::*member;
  const char* picture;
  vec2 place;
};

// In the order they are made: later ones draw over earlier ones, so the pocket's
// front covers the licence tucked in it.
constexpr std::array<wallet_part, 5> wallet_parts{{
    {&case_1_autopsy::wallet_popup, "wallet_Check_pop.png", {512, 384}},
    {&case_1_autopsy::wallet_body, "popap_wallet.png", {685.07f, 406.80f}},
    {&case_1_autopsy::licence_in_wallet, "popap_wallet_license.png", {577.80f, 358.80f}},
    {&case_1_autopsy::wallet_front, "popap_top_wallet.png", {576.90f, 351.60f}},
    {&case_1_autopsy::licence_card, "driver_license.png", {576.90f, 440.40f}},
}};

constexpr vec2 parked{-1024, -512};
constexpr vec2 pointer_at_wallet{574.20f, 450.00f};
constexpr vec2 licence_raised{577.80f, 458.80f};  // 100 above its place, out of the pocket
constexpr vec2 card_place{576.90f, 440.40f};
constexpr vec2 demo_from{573.30f, 514.80f};
constexpr vec2 demo_to{232.56f, 445.20f};
// The card is placed once it covers either point.
constexpr std::array<vec2, 2> licence_targets{{{185.69f, 460.80f}, {180.28f, 394.80f}}};
constexpr vec2 licence_rest{239.77f, 416.40f};

vec2 at(vec2 design) { return shell::design_point(design); }

}  // namespace

void case_1_autopsy::build_wallet() {
  for (const wallet_part& p : wallet_parts) {
    auto s = engine::sprite::create(p.picture);
    shell::place_at(s.get(), parked);
    this->*p.member = add_child(std::move(s));
  }
  licence_card->set_visible(false);
}

void case_1_autopsy::wallet_come(float) {
  lab::pointer_bob(hint_pointer_sprite, at(pointer_at_wallet), 1.0f);
  popup_put_away();
  later(0.5f, [] { shell::play("cse_elements.mp3"); });
  for (const wallet_part& p : wallet_parts)
    (this->*p.member)->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, at(p.place))));
  // The wallet answers once it has arrived.
  wallet_state = state_dormant;
  later(1.0f, [this] { wallet_state = wallet_closed; });
  schedule_once(&case_1_autopsy::touch_manage, 1.1f);
}

void case_1_autopsy::wallet_taps() {
  // One tap moves the game on by one step at most.
  if (wallet_state == wallet_closed && hits(licence_in_wallet)) {
    pull_licence();
  } else if (wallet_state == licence_out && hits(licence_in_wallet)) {
    take_licence();
  }
}

void case_1_autopsy::pull_licence() {
  shell::play("mm_pinpop.mp3");
  lab::pointer_demo(hint_pointer_sprite, at(demo_from), at(demo_to), 0.5f);
  licence_in_wallet->run_action(act::move_to(0.5f, at(licence_raised)));
  schedule_once(&case_1_autopsy::touch_manage, 1.0f);
  touch_lock = 1;
  wallet_state = licence_out;
}

void case_1_autopsy::take_licence() {
  lab::take_tool(hint_pointer_sprite, licence_in_wallet, licence_card);
  // No touch_manage: the same touch goes on as the drag, and its end frees the lock.
  touch_lock = 1;
  wallet_state = licence_held;
}

void case_1_autopsy::wallet_drag() {
  if (wallet_state != licence_held) return;
  licence_card->set_position(touch_point);
  // The card, not the finger, has to reach the sheet.
  const engine::rect card = licence_card->bounding_box();
  if (!card.contains(at(licence_targets[0])) && !card.contains(at(licence_targets[1]))) return;
  shell::place_at(licence_card, licence_rest);
  // The lock stays set: the scene selection takes over 0.1 s later.
  store_unlock(2, 0.1f);
  wallet_state = licence_placed;
}

void case_1_autopsy::wallet_release() {
  if (wallet_state != licence_held) return;
  lab::pointer_demo(hint_pointer_sprite, at(demo_from), at(demo_to), 0.5f);
  // The card slides back into the wallet, where the raised licence shows again.
  lab::return_tool({.tool = licence_card,
                    .rest = at(card_place),
                    .resting = licence_in_wallet,
                    .hides = true,
                    .eased = false});
  wallet_state = licence_out;
  schedule_once(&case_1_autopsy::touch_manage, 0.6f);
}
