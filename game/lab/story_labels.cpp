/*
 * Builds a scene's text nodes hidden and reveals them one letter per tick, with a sound for each
 * character. The build gives a label its text node and its row in the typings table, which names
 * its member, tick method, interval and sound. start_typing schedules the tick on the frame
 * without an end, the tick method hands its label to type_letter, and type_letter unschedules it
 * once the text has run out. A null text means the label was not made in this scene, and the
 * scheduling calls test for that first.
 */
#include "game/lab/story_labels.h"

#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr const char* first_voice = "cse_dialog1.mp3";
constexpr const char* second_voice = "cse_dialog2.mp3";

}  // namespace

// By label; only the first leaves the sounds playing when it has typed its text.
const story_labels::label_typing story_labels::typings[11] = {
    {story_label::label_1, &story_labels::story_label_1, &story_labels::print_label, 0.03f,
     first_voice, false},
    {story_label::label_2, &story_labels::story_label_2, &story_labels::print_label_2, 0.03f,
     second_voice, true},
    {story_label::label_3, &story_labels::story_label_3, &story_labels::print_label_3, 0.03f,
     first_voice, true},
    {story_label::label_4, &story_labels::story_label_4, &story_labels::print_label_4, 0.02f,
     second_voice, true},
    {story_label::label_5, &story_labels::story_label_5, &story_labels::print_label_5, 0.03f,
     first_voice, true},
    {story_label::label_9, &story_labels::story_label_9, &story_labels::print_label_9, 0.03f,
     first_voice, true},
    {story_label::label_10, &story_labels::story_label_10, &story_labels::print_label_10, 0.03f,
     second_voice, true},
    {story_label::label_11, &story_labels::story_label_11, &story_labels::print_label_11, 0.03f,
     first_voice, true},
    {story_label::label_12, &story_labels::story_label_12, &story_labels::print_label_12, 0.03f,
     second_voice, true},
    {story_label::label_13, &story_labels::story_label_13, &story_labels::print_label_13, 0.03f,
     second_voice, true},
    {story_label::label_14, &story_labels::story_label_14, &story_labels::print_label_14, 0.03f,
     second_voice, true},
};

// --- the build ---

void story_labels::make_label(story_label l, const story_text& t) {
  auto text = engine::label::create(t.text, "arial.ttf", t.size, {}, engine::h_align::left,
                                    engine::v_align::top);
  // Only a row with a positive box width fixes the label's dimensions; otherwise the text alone
  // decides them.
  if (t.box.width > 0) text->set_dimensions(t.box);
  shell::place_at(text.get(), t.point);
  text->set_colour(engine::black);
  // No letter shows until its tick.
  text->set_opacity(0);
  typed_label& made = label(l);
  // The layer takes the node over and a plain pointer stays here, so the label is usable only as
  // long as the layer keeps its child.
  made.text = frame_.layer().add_child(std::move(text), 1);
  made.typing = &typing_of(l);
}

void story_labels::build_first_labels() {
  make_label(story_label::label_1, frame_.scene_row().first_text);
  // story_pages chooses its intro taps by the same test, and those start label 2, so the two
  // conditions have to stay alike.
  if (opens_on_intro(frame_.scene_row()))
    make_label(story_label::label_2, frame_.scene_row().second_text);
  start_typing(story_label::label_1);
}

void story_labels::build_assistant_labels() {
  // Outside scene 1 (and scene 4 for the evidence story) a label keeps case 1's text.
  const lab_case_row& assistant = frame_.scene_no() == 1 ? frame_.case_row() : lab_case(1);
  make_label(story_label::label_3, assistant.verdict);
  make_label(story_label::label_4, assistant.clue_line);
  // bring_result_page uses label 5's node without a test, so it may be called only in a scene
  // where this condition held.
  if (frame_.scene_no() == 1 && frame_.case_row().result.text)
    make_label(story_label::label_5, frame_.case_row().result);
}

void story_labels::build_evidence_labels() {
  const lab_case_row& evidence = frame_.scene_no() == 4 ? frame_.case_row() : lab_case(1);
  make_label(story_label::label_9, evidence.first_evidence);
  make_label(story_label::label_10, story_texts::from_the_postman);
  make_label(story_label::label_11, story_texts::arrest_now);
  make_label(story_label::label_12, story_texts::tamsil_message);
  make_label(story_label::label_13, story_texts::check_the_receipt);
  make_label(story_label::label_14, story_texts::payment_receipt);
}

// --- the typewriters ---

void story_labels::type_letter(typed_label& l) {
  // Read anew on every tick.
  const int n = l.text->letter_count();
  // Ten characters at 0.03 s show the last one on tick 10, about 0.30 s after an undelayed start;
  // tick 11 fails this test and takes the ending below.
  if (l.letter_index < n) {
    // A space has no letter but still sounds.
    shell::play(l.typing->sound);
    if (engine::node* letter = l.text->letter(l.letter_index)) {
      l.last_letter = letter;
      letter->set_colour(engine::black);
      letter->set_opacity(255);
    }
    // Moves on even where no letter node was found; otherwise a space would hold the typing there
    // for good.
    ++l.letter_index;
    return;
  }
  // Reaches sounds started elsewhere too, not just this label's voice.
  if (l.typing->silences_at_end) platform::audio_engine::instance().stop_all_effects();
  // Back to zero so that another start_typing runs through the whole text again; letters already
  // shown keep their opacity.
  l.letter_index = 0;
  frame_.unschedule(this, l.typing->tick);
}

void story_labels::start_typing(story_label l, float delay) {
  const typed_label& t = label(l);
  // Guards typing as well: make_label sets both pointers together, and both are null before it.
  if (!t.text) return;
  frame_.schedule(this, t.typing->tick, t.typing->interval, engine::repeat_forever, delay);
}

void story_labels::stop_typing(story_label l) {
  const typed_label& t = label(l);
  if (!t.text) return;
  frame_.unschedule(this, t.typing->tick);
}

void story_labels::put_away(story_label l) {
  // Stopped first, since a tick left scheduled would go on sounding and revealing letters on a
  // hidden label.
  stop_typing(l);
  shell::put_away(label(l).text);
}

void story_labels::slide_in(engine::node* panel, float delay, engine::vec2 to) {
  // With a delay of 1.2 s the panel starts moving and sounds at 1.2 s, stands in place at 1.7 s
  // and is fully opaque at 2.2 s.
  panel->run_action(act::sequence(
      act::delay(delay),
      act::spawn(act::ease_back_in_out(act::move_to(0.5f, shell::design_point(to))),
                 act::fade_to(1.0f, 255), act::call([] { shell::play("cse_elements.mp3"); }))));
}

// One method per label, because a tick is scheduled and unscheduled by object and method: with a
// shared one, two labels' typings could not be told apart.
void story_labels::print_label(float) { type_letter(story_label_1); }
void story_labels::print_label_2(float) { type_letter(story_label_2); }
void story_labels::print_label_3(float) { type_letter(story_label_3); }
void story_labels::print_label_4(float) { type_letter(story_label_4); }
void story_labels::print_label_5(float) { type_letter(story_label_5); }
void story_labels::print_label_9(float) { type_letter(story_label_9); }
void story_labels::print_label_10(float) { type_letter(story_label_10); }
void story_labels::print_label_11(float) { type_letter(story_label_11); }
void story_labels::print_label_12(float) { type_letter(story_label_12); }
void story_labels::print_label_13(float) { type_letter(story_label_13); }
void story_labels::print_label_14(float) { type_letter(story_label_14); }

// --- by number ---

const story_labels::label_typing& story_labels::typing_of(story_label l) {
  // Searched rather than indexed, since the label numbers skip 6 to 8: label 9 sits at index 5 of
  // the table.
  for (const label_typing& t : typings)
    if (t.label == l) return t;
  // A label without a row gets label 1's, which keeps the reference valid but makes the caller act
  // on label 1.
  return typings[0];
}

story_labels::typed_label& story_labels::label(story_label l) { return this->*typing_of(l).member; }
const story_labels::typed_label& story_labels::label(story_label l) const {
  return this->*typing_of(l).member;
}

engine::label* story_labels::text(story_label l) { return label(l).text; }
const engine::label* story_labels::text(story_label l) const { return label(l).text; }

bool story_labels::typing(story_label l) const {
  const typed_label& t = label(l);
  return t.text && frame_.is_scheduled(this, t.typing->tick);
}

int story_labels::letter_index(story_label l) const { return label(l).letter_index; }
float story_labels::interval(story_label l) const { return typing_of(l).interval; }
