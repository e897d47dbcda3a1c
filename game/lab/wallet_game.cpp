#include "game/lab/wallet_game.h"

#include "game/lab/lab_tools.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/engine/action.h"

namespace act = engine::act;
using engine::vec2;
using lab::at;

// In the order they are made: later ones draw over earlier ones, so the pocket's
// front covers the licence tucked in it.
const wallet_game::wallet_part wallet_game::wallet_parts[5] = {
    {&wallet_game::wallet_popup, "wallet_Check_pop.png", {512, 384}},
    {&wallet_game::wallet_body, "popap_wallet.png", {685.07f, 406.80f}},
    {&wallet_game::licence_in_wallet, "popap_wallet_license.png", {577.80f, 358.80f}},
    {&wallet_game::wallet_front, "popap_top_wallet.png", {576.90f, 351.60f}},
    {&wallet_game::licence_card, "driver_license.png", {576.90f, 440.40f}},
};

namespace {

constexpr vec2 pointer_at_wallet{574.20f, 450.00f};
constexpr vec2 licence_raised{577.80f, 458.80f};  // 100 above its place, out of the pocket
constexpr vec2 card_place{576.90f, 440.40f};
constexpr vec2 demo_from{573.30f, 514.80f};
constexpr vec2 demo_to{232.56f, 445.20f};
// The card is placed once it covers either point.
constexpr vec2 licence_targets[2] = {{185.69f, 460.80f}, {180.28f, 394.80f}};
constexpr vec2 licence_rest{239.77f, 416.40f};

}  // namespace

void wallet_game::build() {
  for (const wallet_part& p : wallet_parts) {
    auto s = engine::sprite::create(p.picture);
    shell::place_at(s.get(), lab::parked);
    this->*p.member = frame_.layer().add_child(std::move(s));
  }
  licence_card->set_visible(false);
}

void wallet_game::wallet_come(float) {
  lab::pointer_bob(frame_.hand(), at(pointer_at_wallet), 1.0f);
  frame_.put_away_popup();
  frame_.later(0.5f, [] { shell::play("cse_elements.mp3"); });
  for (const wallet_part& p : wallet_parts)
    (this->*p.member)->run_action(act::sequence(act::delay(0.5f), act::move_to(0.5f, at(p.place))));
  // The wallet answers once it has arrived.
  wallet_state = lab_frame::state_dormant;
  frame_.later(1.0f, [this] { wallet_state = wallet_closed; });
  frame_.clear_lock_after(1.1f);
}

void wallet_game::taps() {
  // One tap moves the game on by one step at most.
  if (wallet_state == wallet_closed && frame_.hits(licence_in_wallet)) {
    pull_licence();
  } else if (wallet_state == licence_out && frame_.hits(licence_in_wallet)) {
    take_licence();
  }
}

void wallet_game::pull_licence() {
  shell::play("mm_pinpop.mp3");
  lab::pointer_demo(frame_.hand(), at(demo_from), at(demo_to), 0.5f);
  licence_in_wallet->run_action(act::move_to(0.5f, at(licence_raised)));
  frame_.clear_lock_after(1.0f);
  frame_.lock_touch();
  wallet_state = licence_out;
}

void wallet_game::take_licence() {
  lab::take_tool(frame_.hand(), licence_in_wallet, licence_card);
  // No lock release: the same touch goes on as the drag, and its end frees the lock.
  frame_.lock_touch();
  wallet_state = licence_held;
}

void wallet_game::drag() {
  if (wallet_state != licence_held) return;
  licence_card->set_position(frame_.touch_point());
  // The card, not the finger, has to reach the sheet.
  const engine::rect card = licence_card->bounding_box();
  if (!card.contains(at(licence_targets[0])) && !card.contains(at(licence_targets[1]))) return;
  shell::place_at(licence_card, licence_rest);
  // The lock stays set: the scene selection takes over 0.1 s later.
  frame_.store_unlock(2, 0.1f);
  wallet_state = licence_placed;
}

void wallet_game::release() {
  if (wallet_state != licence_held) return;
  lab::pointer_demo(frame_.hand(), at(demo_from), at(demo_to), 0.5f);
  // The card slides back into the wallet, where the raised licence shows again.
  lab::return_tool({.tool = licence_card,
                    .rest = at(card_place),
                    .resting = licence_in_wallet,
                    .hides = true,
                    .eased = false});
  wallet_state = licence_out;
  frame_.clear_lock_after(0.6f);
}
