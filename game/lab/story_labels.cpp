// Typed story labels: the eleven texts the lab reveals letter by letter, their
// typewriters, and the slide-in of the picture panels.
#include "game/lab/case_1_autopsy.h"
#include "game/shell/placing.h"
#include "game/shell/steps.h"
#include "platform/audio.h"
#include "platform/engine/action.h"

namespace act = engine::act;

namespace {

constexpr const char* first_voice = "cse_dialog1.mp3";
constexpr const char* second_voice = "cse_dialog2.mp3";

using lab = case_1_autopsy;

// By label; only the first leaves the sounds playing when it has typed its text.
constexpr story_typing typings[] = {
    {1, &lab::print_label, 0.03f, first_voice, false},
    {2, &lab::print_label_2, 0.03f, second_voice},
    {3, &lab::print_label_3, 0.03f, first_voice},
    {4, &lab::print_label_4, 0.02f, second_voice},
    {5, &lab::print_label_5, 0.03f, first_voice},
    {9, &lab::print_label_9, 0.03f, first_voice},
    {10, &lab::print_label_10, 0.03f, second_voice},
    {11, &lab::print_label_11, 0.03f, first_voice},
    {12, &lab::print_label_12, 0.03f, second_voice},
    {13, &lab::print_label_13, 0.03f, second_voice},
    {14, &lab::print_label_14, 0.03f, second_voice},
};

constexpr const story_typing& typing_of(int number) {
  for (const story_typing& t : typings)
    if (t.number == number) return t;
  return typings[0];
}

}  // namespace

// One step above the story panel, black, and transparent so that no letter shows
// until its tick; labels are not scaled.
static void make_label(lab* screen, typed_label& l, const story_text& t, int number) {
  auto text = engine::label::create(t.text, "arial.ttf", t.size, {}, engine::h_align::left,
                                    engine::v_align::top);
  if (t.box.width > 0) text->set_dimensions(t.box);
  shell::place_at(text.get(), t.point);
  text->set_colour(engine::black);
  text->set_opacity(0);
  l.text = screen->add_child(std::move(text), 1);
  l.typing = &typing_of(number);
}

void case_1_autopsy::build_first_labels() {
  make_label(this, story_label_1, scene_row().first_text, 1);
  if (opens_on_intro(scene_row())) make_label(this, story_label_2, scene_row().second_text, 2);
  start_typing(story_label_1);
}

void case_1_autopsy::build_story_labels() {
  // Outside scene 1 (and scene 4 for the evidence story) a label keeps case 1's text.
  const lab_case_row& assistant = scene_no() == 1 ? case_row() : lab_case(1);
  make_label(this, story_label_3, assistant.verdict, 3);
  make_label(this, story_label_4, assistant.clue_line, 4);
  if (scene_no() == 1 && case_row().result.text) {
    make_label(this, story_label_5, case_row().result, 5);
    if (case_row().scene_1_game == clue_game::fingerprint) {
      fingerprint_icon =
          shell::add_scaled(this, "finger_prinrts.png", {845.52f, 625.20f}, {40, -100});
      fingerprint_icon->set_opacity(0);
    }
  }
  const lab_case_row& evidence = scene_no() == 4 ? case_row() : lab_case(1);
  make_label(this, story_label_9, evidence.first_evidence, 9);
  make_label(this, story_label_10, story_texts::from_the_postman, 10);
  make_label(this, story_label_11, story_texts::arrest_now, 11);
  make_label(this, story_label_12, story_texts::tamsil_message, 12);
  make_label(this, story_label_13, story_texts::check_the_receipt, 13);
  make_label(this, story_label_14, story_texts::payment_receipt, 14);
}

void case_1_autopsy::type_letter(typed_label& l) {
  // Read anew on every tick.
  const int n = l.text->letter_count();
  if (l.letter_index < n) {
    // A space has no letter but still sounds.
    shell::play(l.typing->sound);
    if (engine::node* letter = l.text->letter(l.letter_index)) {
      l.last_letter = letter;
      letter->set_colour(engine::black);
      letter->set_opacity(255);
    }
    ++l.letter_index;
    return;
  }
  if (l.typing->silences_at_end) platform::audio_engine::instance().stop_all_effects();
  l.letter_index = 0;
  unschedule(l.typing->tick);
}

void case_1_autopsy::start_typing(typed_label& l, float delay) {
  if (!l) return;
  schedule(l.typing->tick, l.typing->interval, engine::repeat_forever, delay);
}

void case_1_autopsy::stop_typing(typed_label& l) {
  if (!l) return;
  unschedule(l.typing->tick);
}

void case_1_autopsy::put_away(typed_label& l) {
  stop_typing(l);
  put_away(l.text);
}

void case_1_autopsy::slide_in(engine::node* panel, float delay, engine::vec2 to) {
  panel->run_action(act::sequence(
      act::delay(delay),
      act::spawn(act::ease_back_in_out(act::move_to(0.5f, shell::design_point(to))),
                 act::fade_to(1.0f, 255), act::call([] { shell::play("cse_elements.mp3"); }))));
}

void case_1_autopsy::print_label(float) { type_letter(story_label_1); }
void case_1_autopsy::print_label_2(float) { type_letter(story_label_2); }
void case_1_autopsy::print_label_3(float) { type_letter(story_label_3); }
void case_1_autopsy::print_label_4(float) { type_letter(story_label_4); }
void case_1_autopsy::print_label_5(float) { type_letter(story_label_5); }
void case_1_autopsy::print_label_9(float) { type_letter(story_label_9); }
void case_1_autopsy::print_label_10(float) { type_letter(story_label_10); }
void case_1_autopsy::print_label_11(float) { type_letter(story_label_11); }
void case_1_autopsy::print_label_12(float) { type_letter(story_label_12); }
void case_1_autopsy::print_label_13(float) { type_letter(story_label_13); }
void case_1_autopsy::print_label_14(float) { type_letter(story_label_14); }
