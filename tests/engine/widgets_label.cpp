// TrueType labels: letters, their looks, and the headless metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "tests/support/test_kit.h"

namespace {

using engine::label;
using engine::size2;

// In the headless metrics a letter's cell is half the font size wide and the full font size tall.
// At the default 20 points that is 10 by 20, and most positions and sizes expected below follow
// from it. Empty dims let the text set the size.
std::unique_ptr<label> make(const std::string& text, float size = 20, size2 dims = {}) {
  return label::create(text, "arial.ttf", size, dims);
}

// blanks holds character indices, not byte offsets. A space or a line break still uses up an
// index, so in "one\ntwo three" the null letters are 3 and 7 out of 13, and the letters after them
// keep the index of their character.
TEST(Label, LetterCountIsTheCharacterCountAndBlanksHaveNoLetter) {
  struct Case {
    std::string text;
    int count;
    std::vector<int> blanks;
  } cases[] = {
      {"", 0, {}},
      {"abc", 3, {}},
      {"A b", 3, {1}},
      {"  2%", 4, {0, 1}},
      {"one\ntwo three", 13, {3, 7}},
      {" ", 1, {0}},
      {"caf\xc3\xa9 ok", 7, {4}},  // a two-byte letter counts once
      {"\xe2\x82\xac\xf0\x9f\x94\x8d", 2, {}},
      {"a\xff"
       "b",
       3,
       {}},  // a stray byte counts as a character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = make(c.text);
    ASSERT_EQ(l->letter_count(), c.count);
    for (int i = 0; i < c.count; ++i) {
      bool blank = std::find(c.blanks.begin(), c.blanks.end(), i) != c.blanks.end();
      EXPECT_EQ(l->letter(i) == nullptr, blank) << "letter " << i;
    }
    // An index on either side of the range gives null, the same answer as a blank, so a caller
    // cannot tell the two apart without letter_count().
    EXPECT_EQ(l->letter(-1), nullptr);
    EXPECT_EQ(l->letter(c.count), nullptr);
  }
}

// The split a drawer shows letters by is the label's own: piece i is letter i's
// character, and the pieces put together are the text.
TEST(Label, SplitCharactersGivesEachLetterItsCharacter) {
  // The last rows hold malformed UTF-8: an overlong two-byte form, a lead byte followed by a plain
  // "(", and a three-byte character cut off after two bytes. Each such byte becomes a piece of its
  // own, so no input byte is lost and the count stays in step with the letters.
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"A b", {"A", " ", "b"}},
      {"caf\xc3\xa9", {"c", "a", "f", "\xc3\xa9"}},
      {"\xe2\x80\x98no\xe2\x80\x99", {"\xe2\x80\x98", "n", "o", "\xe2\x80\x99"}},
      {"\xf0\x9f\x94\x8d\n!", {"\xf0\x9f\x94\x8d", "\n", "!"}},
      // Bytes that start no whole code point stand alone.
      {"a\xff", {"a", "\xff"}},
      {"\xc0\x80", {"\xc0", "\x80"}},
      {"\xc3(", {"\xc3", "("}},
      {"x\xe2\x82", {"x", "\xe2", "\x82"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string_view> split = engine::split_characters(c.text);
    // The pieces are views, so they are turned into strings to compare with the table. The text
    // they came from lives in the case and outlasts them.
    ASSERT_EQ(std::vector<std::string>(split.begin(), split.end()), c.pieces);
    auto l = make(c.text);
    ASSERT_EQ(l->letter_count(), static_cast<int>(split.size()));
    for (std::size_t i = 0; i < split.size(); ++i) {
      // A dynamic_cast of null gives null, so g is null for a blank and would also be null for a
      // node that is not a glyph. The check below catches both.
      auto* g = dynamic_cast<engine::glyph*>(l->letter(static_cast<int>(i)));
      const bool blank = split[i] == " " || split[i] == "\n";
      ASSERT_EQ(g == nullptr, blank) << "letter " << i;
      if (g) {
        EXPECT_EQ(g->character(), split[i]);
      }
    }
  }
}

TEST(Label, LetterKnowsItsCharacter) {
  auto l = make("caf\xc3\xa9");
  // Index 3 is the fourth character, whose two bytes are the fourth and fifth of the text.
  auto* g = dynamic_cast<engine::glyph*>(l->letter(3));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->character(), "\xc3\xa9");
  EXPECT_STREQ(g->kind(), "letter");
}

TEST(Label, LettersTakeTheLooksTheLabelHasWhenTheyAreFirstAskedFor) {
  // The typed-story pattern: made, turned black and transparent, then typed.
  auto l = make("Hi there");
  // The colour and opacity must be set before the first letter() call, because the letters copy
  // the label's looks at that moment and do not follow it afterwards.
  l->set_colour(engine::black);
  l->set_opacity(0);
  for (int i = 0; i < l->letter_count(); ++i) {
    if (auto* g = l->letter(i)) {
      EXPECT_EQ(g->opacity(), 0) << i;
      EXPECT_EQ(g->colour(), engine::black) << i;
    }
  }
  l->letter(0)->set_opacity(255);
  // Later changes of the label leave the letters alone.
  l->set_opacity(0);
  l->set_colour(engine::white);
  // Letter 0 keeps its own 255 and letter 1 the 0 and black it was made with, although the label
  // has since been set to 0 and white.
  EXPECT_EQ(l->letter(0)->opacity(), 255);
  EXPECT_EQ(l->letter(1)->opacity(), 0);
  EXPECT_EQ(l->letter(1)->colour(), engine::black);
  EXPECT_EQ(l->opacity(), 0);
  EXPECT_TRUE(l->letters_made());
}

TEST(Label, SameTextKeepsItsLettersAndANewTextMakesFreshOnes) {
  auto l = make("abc");
  l->set_opacity(0);
  // This pointer is compared again after set_text with the same text. Getting the same node back
  // shows that the letters were kept, not rebuilt with equal looks.
  engine::node* first = l->letter(0);
  first->set_opacity(255);
  l->set_text("abc");
  EXPECT_EQ(l->letter(0), first);
  EXPECT_EQ(l->letter(0)->opacity(), 255);

  // The existing letters do not take this value. It reaches the new ones because they are made
  // after the text changes, with the looks the label has by then.
  l->set_opacity(100);
  l->set_text("xyz!");
  // This has to be checked before the letter() calls below, since asking for a letter is what
  // makes them.
  EXPECT_FALSE(l->letters_made());
  EXPECT_EQ(l->letter_count(), 4);
  EXPECT_EQ(l->letter(0)->opacity(), 100);
  EXPECT_EQ(l->letter(3)->opacity(), 100);
}

TEST(Label, ContentSizeComesFromTheTextUnlessDimensionsAreSet) {
  // A zero in dims leaves that side to the text, separately for width and height. "ab\ncde" at 20
  // points is 30 wide from its longer line of three cells and 40 tall from two lines. "abcd" with
  // {0, 60} takes its width of 40 from four cells but keeps the given height of 60.
  struct Case {
    std::string text;
    float font;
    size2 dims;
    size2 size;
  } cases[] = {
      {"0%", 50, {}, {50, 50}},
      {"  2%", 50, {}, {100, 50}},
      {"100%", 50, {}, {100, 50}},
      {"ab\ncde", 20, {}, {30, 40}},
      {"", 30, {}, {0, 0}},
      {"short", 23, {900, 80}, {900, 80}},
      {"abcd", 20, {0, 60}, {40, 60}},
      {"ab cd", 20, {1e30f, 0}, {1e30f, 20}},  // a vast width is one line
  };
  for (const auto& c : cases) {
    auto l = make(c.text, c.font, c.dims);
    EXPECT_EQ(l->content_size(), c.size) << c.text;
  }
  auto l = make("1200", 30);
  // The size follows a text change: two cells of 15 by 30 replace the four that "1200" needed.
  l->set_text("25");
  EXPECT_EQ(l->content_size(), (size2{30, 30}));
  EXPECT_EQ(l->anchor(), (engine::vec2{0.5f, 0.5f}));
}

TEST(Label, LongTextWrapsInsideItsWidthAtSpaces) {
  const std::string text =
      "The blood on the knife does not match the victim So maybe this is the blood of the "
      "killer So you have to check the blood group on this knife.";
  auto l = make(text, 23);
  // Setting dimensions on an existing label wraps its text again. At 23 points a column is 11.5
  // wide, so 900 holds 78 columns and the 141 characters need two lines.
  l->set_dimensions({900, 80});
  EXPECT_EQ(l->content_size(), (size2{900, 80}));
  EXPECT_EQ(l->line_count(), 2);
  // y grows upwards, so a letter on a later line has a smaller y than this one.
  float top_line_y = l->letter(0)->position().y;
  bool reached_second_line = false;
  for (int i = 0; i < l->letter_count(); ++i) {
    engine::node* g = l->letter(i);
    if (!g) continue;
    // A letter's position is the centre of its cell, and 23 / 4 is half of the 11.5 cell width.
    // The two checks therefore hold the cell's edges, not just its centre, inside the label.
    EXPECT_GE(g->position().x - 23 / 4.0f, 0) << i;
    EXPECT_LE(g->position().x + 23 / 4.0f, 900) << i;
    if (g->position().y < top_line_y) reached_second_line = true;
  }
  EXPECT_TRUE(reached_second_line);

  // Lines break between words, never inside one.
  auto narrow = make("aa bb cc", 20, {60, 0});  // six columns a line
  // "aa bb" takes five of the six columns and "cc" no longer fits, so the break falls at the
  // second space. Letter 3 is the first "b" and letter 6 the first "c".
  EXPECT_EQ(narrow->line_count(), 2);
  EXPECT_EQ(narrow->letter(3)->position().y, narrow->letter(0)->position().y);
  EXPECT_LT(narrow->letter(6)->position().y, narrow->letter(0)->position().y);
  // The space at the break does not indent the next line: "cc" starts in the same column as "aa".
  EXPECT_EQ(narrow->letter(6)->position().x, narrow->letter(0)->position().x);

  auto long_word = make("abcdefgh", 20, {40, 0});  // four columns: the word is cut
  EXPECT_EQ(long_word->line_count(), 2);
}

TEST(Label, LettersStandInTheirCellsByAlignment) {
  // The text is a 20 by 20 block in a 200 by 100 label. Centred, its left edge is at (200 - 20) /
  // 2 = 90, and half a cell more puts the first letter at 95. At the right it starts at 180,
  // giving 185. At the top the letter's centre is 10 below 100, giving 90.
  struct Case {
    engine::h_align h;
    engine::v_align v;
    float first_x, first_y;
  } cases[] = {
      {engine::h_align::left, engine::v_align::top, 5, 90},
      {engine::h_align::centre, engine::v_align::centre, 95, 50},
      {engine::h_align::right, engine::v_align::bottom, 185, 10},
  };
  for (const auto& c : cases) {
    auto l = label::create("ab", "arial.ttf", 20, {200, 100}, c.h, c.v);
    EXPECT_EQ(l->letter(0)->position(), (engine::vec2{c.first_x, c.first_y}));
    EXPECT_EQ(l->letter(1)->position().x, c.first_x + 10);
    EXPECT_EQ(l->letter(0)->content_size(), (size2{10, 20}));
  }
}

// --- letters as parts of a label in the running scene ---

class LabelParts : public kit::engine_test {
 protected:
  // The base SetUp runs first, before a scene is made and started. The scene is then moved into
  // the kit, while holder and l remain plain pointers to nodes inside it, so they must not be used
  // once that scene is gone.
  void SetUp() override {
    kit::engine_test::SetUp();
    auto s = engine::scene::create();
    holder = s->add_child(engine::node::create());
    l = holder->add_child(make("ab"));
    kit::run(std::move(s));
  }
  // Kind and drawn opacity of the label and of its letters that show, in the
  // last draw list.
  std::vector<std::pair<std::string, int>> drawn() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& item : engine::director::instance().draw_list()) {
      // Letters have no items of their own in the draw list. Their opacities are read from the
      // text record of the label's item, so the result starts with the label and goes on in letter
      // order.
      if (item.source != l) continue;
      out.emplace_back("label", item.opacity);
      const auto& text = std::get<engine::text_record>(item.what);
      for (const engine::letter_look& letter : text.letters)
        out.emplace_back("letter", letter.opacity);
    }
    return out;
  }
  engine::node* holder = nullptr;
  label* l = nullptr;
};

TEST_F(LabelParts, ALetterIsPlacedThroughItsLabelWithoutBeingAChild) {
  l->set_position(300, 200);
  l->set_scale(2);
  engine::node* a = l->letter(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), l);
  // Code that walks children() will not meet the letters, although each letter's parent() leads
  // back to the label.
  EXPECT_TRUE(l->children().empty());
  // "ab" at 20 points is 20 x 20; letter 0 stands at (5, 10) of it, and the label
  // doubles about its centre at (300, 200).
  const engine::vec2 at = kit::world_position(a);
  // Worked out, x is 300 + 2 * (5 - 10) = 290 and y stays 200, because the letter's centre is
  // level with the label's.
  EXPECT_NEAR(at.x, 300 + 2 * (5 - 10), 1e-3);
  EXPECT_NEAR(at.y, 200 + 2 * (10 - 10), 1e-3);
  const engine::vec2 back = a->convert_to_node_space(at);
  EXPECT_NEAR(back.x, 5, 1e-3);  // the letter's anchor point, in its own space
  EXPECT_NEAR(back.y, 10, 1e-3);
  EXPECT_TRUE(a->is_running());
  l->set_visible(false);
  EXPECT_FALSE(kit::shown(a));
}

TEST_F(LabelParts, TheDrawListShowsEachLetterByItsOwnOpacity) {
  using drawn_list = std::vector<std::pair<std::string, int>>;
  // The opacity reaching the label from above multiplies into its letters, but the label's own
  // value does not. With the label at 0 and the holder at 128, a letter at 255 is drawn at 128.
  // With the label at 200 and the holder at 255, that letter is drawn at 255, while the untouched
  // one shows the 200 it copied.
  struct Case {
    const char* name;
    int label_opacity, holder_opacity;
    bool hide_label, hide_second;
    drawn_list want;
  } cases[] = {
      {"a transparent label shows a letter set opaque",
       0,
       255,
       false,
       false,
       {{"label", 0}, {"letter", 255}, {"letter", 0}}},
      {"what reaches the label still dims its letters",
       0,
       128,
       false,
       false,
       {{"label", 0}, {"letter", 128}, {"letter", 0}}},
      {"a letter left as made keeps the label's opacity",
       200,
       255,
       false,
       false,
       {{"label", 200}, {"letter", 255}, {"letter", 200}}},
      {"a hidden letter is not drawn", 0, 255, false, true, {{"label", 0}, {"letter", 255}}},
      {"a hidden label hides its letters", 0, 255, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting "ab" over "ab" would keep the letters of the case before, with their opacity and
    // visibility, so the text goes through an empty one first.
    l->set_text("");  // fresh letters for each case
    l->set_text("ab");
    // This comes before the first letter() call, as letter 1 is expected to copy the label's
    // opacity when it is made.
    l->set_opacity(c.label_opacity);
    holder->set_opacity(c.holder_opacity);
    l->letter(0)->set_opacity(255);
    l->letter(1)->set_visible(!c.hide_second);
    l->set_visible(!c.hide_label);
    // The draw list is read after a frame has been stepped, so that it reflects the changes above.
    kit::step_frames(1);
    EXPECT_EQ(drawn(), c.want);
  }
}

TEST_F(LabelParts, LettersDrawBetweenTheLabelAndItsChildren) {
  l->add_child(engine::sprite::create("above.png"));
  l->add_child(engine::sprite::create("below.png"), -1);
  // Asking for one letter is enough for both to appear in the label's record.
  l->letter(0);
  kit::step_frames(1);
  std::vector<std::string> order;
  for (const auto& item : engine::director::instance().draw_list()) {
    if (item.source == l) {
      order.push_back("label");
      for (std::size_t i = 0; i < std::get<engine::text_record>(item.what).letters.size(); ++i)
        order.push_back("letter");
    } else if (item.source->parent() == l) {
      order.push_back(std::string(item.source->picture()));
    }
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"below.png", "label", "letter", "letter", "above.png"}));
}

// A letter puts no record of its own, but what hangs under it is drawn through
// it, after the label's record, by what reaches the label (the label's own
// opacity does not dim it).
TEST_F(LabelParts, WhatHangsUnderALetterIsDrawnThroughIt) {
  l->set_position(300, 200);
  l->set_opacity(0);
  holder->set_opacity(128);
  engine::node* a = l->letter(0);
  a->set_opacity(255);
  const engine::node* mark = a->add_child(engine::sprite::create("mark.png"));
  kit::step_frames(1);
  std::vector<std::string> order;
  for (const auto& item : engine::director::instance().draw_list()) {
    if (item.source == l) order.push_back("label");
    if (item.source->parent() == a) order.push_back(std::string(item.source->picture()));
    if (item.source != mark) continue;
    EXPECT_EQ(item.opacity, 128);
    // The item's transform takes points from the sprite's own space to the world. Applying it to
    // the anchor point must give the same place that the node tree gives, which ties drawing to
    // placement.
    const engine::vec2 drawn_at = item.world.apply({50, 50});  // its anchor point
    const engine::vec2 placed_at = kit::world_position(mark);
    EXPECT_NEAR(drawn_at.x, placed_at.x, 1e-3);
    EXPECT_NEAR(drawn_at.y, placed_at.y, 1e-3);
    // The mark sits at the letter's origin, the lower left corner of its cell, not at its centre.
    // The label is 20 wide about x = 300, so that corner is at 290.
    EXPECT_NEAR(placed_at.x, 290, 1e-3);  // the letter's origin, at the label's corner
  }
  // Besides the order, this proves that the mark was drawn at all. The checks inside the loop
  // would be skipped without notice if its item were absent.
  EXPECT_EQ(order, (std::vector<std::string>{"label", "mark.png"}));
}

TEST_F(LabelParts, LettersRunActionsOnlyWhileTheLabelIsInTheRunningScene) {
  auto loose = make("xy");
  engine::node* x = loose->letter(0);
  x->set_opacity(0);
  x->run_action(engine::act::fade_to(0.1f, 255));
  kit::step_frames(10);
  // Ten frames would be more than enough for a fade of 0.1 seconds, yet no time counts for it
  // while the label is outside the running scene.
  EXPECT_EQ(x->opacity(), 0);  // not running yet
  // The label moves into the tree as the same node, so x stays valid and its waiting fade runs
  // from here, finishing within the next six frames.
  holder->add_child(std::move(loose));
  EXPECT_TRUE(x->is_running());
  kit::step_frames(6);
  EXPECT_EQ(x->opacity(), 255);
}

TEST_F(LabelParts, ALettersOwnCallbackMaySetTheLabelsText) {
  engine::node* a = l->letter(0);
  // The callback replaces the text, and with it the letter whose action is being run at that
  // moment. The engine has to survive this, and a must not be used after the frames are stepped.
  a->run_action(engine::act::sequence(engine::act::call([this] { l->set_text("new text"); }),
                                      engine::act::move_by(0.1f, {10, 0})));
  kit::step_frames(10);
  EXPECT_EQ(l->text(), "new text");
  EXPECT_EQ(l->letter(0)->parent(), l);
  // 5 is the centre of the first cell. Had the move carried over to the new letter, it would stand
  // at 15.
  EXPECT_EQ(l->letter(0)->position().x, 5);  // the old letter's move died with it
}

}  // namespace
