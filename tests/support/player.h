// A player of the whole game, for the play-through test, the play-through
// benchmark and the script that the runner plays: it walks every screen from the
// launch as a person does, by taps, drags and keys at design points, and finds
// where to touch by reading the screen's nodes (picture, place, visibility, the
// step codes in their opacity). It never sets a global or a stored value.
//
// Decisions:
// - A move waits for what it touches: a button is touched once it shows, stands
//   still on the screen and the screen's touch lock is clear, within a limit of
//   virtual time. A move then checks what it must have done (a find, a page turned,
//   coins paid, a popup shown) before the next one.
// - The first move that fails keeps why and where, and every later move does
//   nothing and answers false; callers check ok() where they check the game.
// - Every input goes through the test kit, so a road played here can be written
//   out as a scenario script (kit::write_script_to).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace play {

// What the player does differently in one case, besides playing it through.
struct case_plan {
  int case_no = 0;
  // The search of this scene first runs out of time after a few finds, and is
  // played again from the level-failed popup; 0 for none.
  int time_out_scene = 0;
  // The lab of scene 1 buys the autopsy's fast-forward.
  bool fast_forward = false;
  // The lab of this scene is left by skip on every run of pages; 0 for none. The
  // other labs read every page to its end with next.
  int skip_scene = 0;
  // The wrong suspect is arrested first, and the suspect screen played again.
  bool wrong_arrest_first = false;
};

// The six cases in order, with each detour: a time-out in case 1, the fast-forward
// in case 2, a wrong arrest in case 4, and the labs of case 1, scene 1 and case 6,
// scene 4 left by skip on every run of pages.
const std::array<case_plan, 6>& whole_game_plan();

// Finds the search's first failed attempt makes before its clock runs out.
inline constexpr int finds_before_time_out = 3;
inline constexpr int coins_per_find = 25;
inline constexpr int fast_forward_price = 100;

class player {
 public:
  // As the host starts the app: the pictures take the sizes the host gives missing
  // ones, then the device's frame, the start hook, the surface and the launch.
  // Nothing is reset: the store may hold what an earlier run left.
  bool launch(engine::size2 device, const std::string& placeholder_table);

  // --- the menus ---
  bool through_loading();       // waits for the play button and taps it: the title
  bool through_title();         // the title's play button: the case board
  bool open_case(int case_no);  // scrolls the board to the case and taps it
  bool open_scene(int scene);   // taps the thumbnail on the scene selection

  // --- the search ---
  bool find_objects(int count);  // finds count listed objects
  bool win_search();             // finds the rest, on into the lab
  bool run_out_of_time();        // waits for the level-failed popup
  bool play_again();             // its button, which builds the screen anew

  // --- the lab ---
  // Plays the running lab scene to its end: the scene selection after scenes 1
  // to 3, the suspect screen after scene 4. With skip every run of pages is left by
  // skip, else read with next; fast_forward buys the autopsy's fast-forward.
  bool play_lab(bool skip, bool fast_forward);

  // --- the suspect screen ---
  // Closes the case: the briefing, both profiles, the comparison of cases 3 and 5,
  // the five evidence items, the arrest, the verdict and the closing story, to the
  // case board. With wrong_first the other suspect is arrested first and the
  // screen played again from the level-failed popup.
  bool close_case(bool wrong_first);

  // A whole case from the case board back to it, as the plan says.
  bool play_case(const case_plan& plan);
  // From the launch through the six cases to the case board after the last.
  bool play_whole_game(engine::size2 device, const std::string& placeholder_table);

  // Called on every arrival at a scene selection, and on the case board after each
  // case of the whole game, for the caller's checks; they step no frame, so that
  // the road stays the same with them or without.
  std::function<void()> at_scene_selection;
  std::function<void(int case_no)> after_case;

  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }
  // What the player did, for the checks: finds made and coins spent.
  int finds() const { return finds_; }
  int coins_spent() const { return coins_spent_; }
  // Frames stepped since the launch.
  std::uint64_t frames() const;

 private:
  // Keeps the first fault, with where the player stood; answers false.
  bool fail(const std::string& why);
  // Steps frame by frame until ready() holds, at most `limit` seconds.
  bool wait_until(const std::function<bool()>& ready, double limit, std::string_view what);
  // Until n shows, stands still on the screen for a frame and also() holds.
  bool wait_for_node(const engine::node* n, double limit, std::string_view what,
                     const std::function<bool()>& also = {});
  // Taps the node where it stands once it is ready as above.
  bool touch(const engine::node* n, std::string_view what, const std::function<bool()>& also = {},
             double limit = 15);
  void drag(engine::vec2 from, engine::vec2 to, int moves = 6);
  template <class T>
  T* screen_is(std::string_view name);
  bool arrive_at_selection();

  // Lab parts.
  bool lab_pages(engine::node* skip_button, engine::node* next_button, int pages, bool skip);
  bool lab_start(std::string_view what);
  bool lab_autopsy(bool fast_forward);
  bool lab_blood_test();
  bool lab_fingerprint();
  bool lab_puzzle();
  bool lab_wallet();
  bool lab_phone();
  bool lab_receipt();
  bool lab_scene_one(bool skip, bool fast_forward);
  bool lab_scene_four(bool skip);

  // Suspect-screen parts.
  bool suspects_to_arrest();
  bool fingerprint_comparison();
  bool footprint_comparison();

  std::string fault_;
  std::string where_;
  std::uint64_t launch_frame_ = 0;
  int finds_ = 0;
  int coins_spent_ = 0;
};

}  // namespace play
