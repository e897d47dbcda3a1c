// The lab scene that follows every won search: one class for all 24 crime scenes.
//
// The build makes every node of every phase at once, hidden, transparent or parked
// away, from the current case's and scene's rows (lab_content.h). The touch-began
// handler is the phase driver: a tap that matches the current phase plays a sound,
// moves the phase's counters, sets touch_lock and schedules the next phase method
// a moment later; the phase method lays out its nodes and ends by scheduling
// touch_manage, which clears the lock. Phase methods never start the next phase
// themselves; taps, drags and the ends of some games do.
//
// Decisions:
// - One pending run per timer method: asking again restarts it with the newer
//   delay, and callbacks due in one frame run in the order they were started.
// - Several sprites carry a step code in their opacity, compared exactly; the page
//   and game counters are plain ints. Each part names its own.
// - A node is put out of reach by parking it, not by hiding it: hit tests use
//   bounding boxes, which do not depend on visibility.
// - Every topic lives in a class of its own (lab_content_nodes, story_labels,
//   story_pages, process_popups, autopsy_bench, assistant, blood_test_game,
//   fingerprint_game, puzzle_game, wallet_game, phone_game, receipt_game,
//   evidence_hand_over): a member of the screen, built and dispatched by it, that
//   reaches the screen only through lab_frame (lab_frame.h).
#pragma once

#include <functional>
#include <memory>

#include "game/lab/assistant.h"
#include "game/lab/autopsy_bench.h"
#include "game/lab/blood_test_game.h"
#include "game/lab/evidence_hand_over.h"
#include "game/lab/fingerprint_game.h"
#include "game/lab/lab_content.h"
#include "game/lab/lab_content_nodes.h"
#include "game/lab/lab_frame.h"
#include "game/lab/phone_game.h"
#include "game/lab/process_popups.h"
#include "game/lab/puzzle_game.h"
#include "game/lab/receipt_game.h"
#include "game/lab/story_labels.h"
#include "game/lab/story_pages.h"
#include "game/lab/wallet_game.h"
#include "game/shell/progress.h"
#include "game/shell/screen_kit.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"

class case_1_autopsy : public shell::screen<case_1_autopsy> {
 public:
  // ===================== the frame and phase driver =====================
  static constexpr int layer_tag = 200;

  // The build fails only when the engine's layer does. Without a selector naming a
  // scene it makes the frame alone (top bar, pause, more, Back) and answers no tap
  // but the top bar's.
  bool init() override;

  // The tap dispatch: every section in turn, each testing its own condition.
  bool onTouchBegan(const engine::touch& t);
  // The games' drags and releases. A cancelled touch ends as a release.
  void onTouchMoved(const engine::touch& t);
  void onTouchEnded(const engine::touch& t);
  // Any key acts as Back.
  void onKeyReleased(int key_code);

  // --- timer methods; the interval is ignored ---
  void bg_selection_part(float);                 // leaves for the scene selection
  void criminal_find(float);                     // leaves for the suspect screen
  void random_find_object_sound(float);          // the shared find sound
  void menuCloseCallback(engine::node* sender);  // ends the engine; nothing calls it

  // A topic's phase after delay, by name; the pending run dropped; whether one is
  // pending.
  void ask(lab_phase p, float delay);
  void cancel(lab_phase p);
  bool asked(lab_phase p) const;

  // The topics in classes of their own, in the order the build makes them, for
  // what the tests read.
  const lab_content_nodes& content() const { return content_; }
  const story_labels& labels() const { return labels_; }
  const story_pages& pages() const { return pages_; }
  const process_popups& popups() const { return popups_; }
  const autopsy_bench& bench() const { return bench_; }
  // ::assistant is the class, assistant() this accessor.
  const ::assistant& assistant() const { return assistant_; }
  const blood_test_game& blood_test() const { return blood_test_; }
  const fingerprint_game& fingerprint() const { return fingerprint_; }
  const puzzle_game& puzzle() const { return puzzle_; }
  const wallet_game& wallet() const { return wallet_; }
  const phone_game& phone() const { return phone_; }
  const receipt_game& receipt() const { return receipt_; }
  const evidence_hand_over& evidence() const { return evidence_; }

  // The case and scene whose lab this is, read from the selectors by the build.
  scene_choice case_and_scene() const { return current; }
  const lab_scene_row& scene_row() const {
    return lab_scene(current.current_case, current.current_scene);
  }
  const lab_case_row& case_row() const { return lab_case(current.current_case); }
  int case_no() const { return current.current_case; }
  int scene_no() const { return current.current_scene; }

  // Helpers every phase and game uses.
  bool hits(const engine::node* n) const;            // n's box contains touch_point
  void later(float delay, std::function<void()> f);  // on the layer's action list
  // The unlock of scene S of the current case: NEXT_HINT_BLINK, the stored key, and
  // the scene selection after `delay`. touch_lock stays as it is.
  void store_unlock(int scene, float delay);

  scene_choice current;
  engine::sprite* pause_button = nullptr;
  engine::sprite* more_button = nullptr;
  engine::label* coin_label = nullptr;
  // The hand every phase moves and animates, through the cues of lab_tools.h.
  engine::sprite* hint_pointer_sprite = nullptr;
  int find_sound_number = 0;  // the bonus sound random_find_object_sound drew last

  // Build steps of the frame, in the order the build runs them.
  void build_top_bar();
  void build_hand_pointer();
  void listen();

  // Dispatch sections of the frame.
  void pause_tap();
  void more_tap();

 private:
  friend class lab_frame;

  template <class F>
  void with_phase(lab_phase p, F&& f) const;

  // Declared before the topics that hold it.
  lab_frame frame_{*this};
  lab_content_nodes content_{frame_};
  story_labels labels_{frame_};
  story_pages pages_{frame_};
  process_popups popups_{frame_};
  autopsy_bench bench_{frame_};
  ::assistant assistant_{frame_};
  blood_test_game blood_test_{frame_};
  fingerprint_game fingerprint_{frame_};
  puzzle_game puzzle_{frame_};
  wallet_game wallet_{frame_};
  phone_game phone_{frame_};
  receipt_game receipt_{frame_};
  evidence_hand_over evidence_{frame_};
};
