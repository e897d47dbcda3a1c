// The crime-scene catalogue checked row by row: counts, names, positions and the
// per-scene exceptions, and the lookups that pick a row.
#include "game/search/scene_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The lookups are constant expressions, so the build itself checks a few rows.
static_assert(find_scene(1, 1)->object_count == 18);
// The row pointer is dereferenced inside a constant expression, so a missing row stops the build
// here instead of crashing a test.
static_assert(find_scene(3, 2)->object_count == 17);
static_assert(find_scene(0, 1) == nullptr);
static_assert(object_scale(*find_scene(3, 2), 11) == 1.5f);
// A list spelled longer than its capacity keeps what fits.
static_assert(short_list<int, 2>{1, 2, 3}.size() == 2);

// Both checks are non-fatal, so one call can report a wrong x and a wrong y together. The
// comparison allows the few units of rounding that EXPECT_FLOAT_EQ accepts.
void expect_point(engine::vec2 actual, engine::vec2 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
}

std::string scene_name(const scene_entry& e) {
  return "case " + std::to_string(e.case_no) + " scene " + std::to_string(e.scene);
}

// The expected case and scene come from the row index alone: row 5 must be case 5 / 4 + 1 = 2,
// scene 5 % 4 + 1 = 2. A row inserted, dropped or moved therefore fails from that point on.
TEST(SceneCatalogue, RowsRunInCaseAndSceneOrderWithTheirObjectCounts) {
  // Fatal, because the loop below indexes 24 rows without looking at the size again.
  ASSERT_EQ(scene_catalogue.size(), 24u);
  int positions = 0;
  for (int i = 0; i < 24; ++i) {
    const scene_entry& e = scene_catalogue[i];
    SCOPED_TRACE(scene_name(e));
    EXPECT_EQ(e.case_no, i / 4 + 1);
    EXPECT_EQ(e.scene, i % 4 + 1);
    // Compares addresses, so the lookup must hand back the catalogue's own row and not an equal
    // one elsewhere.
    EXPECT_EQ(find_scene(e.case_no, e.scene), &e);
    EXPECT_EQ(e.object_count, e.case_no == 1 && e.scene == 1 ? 18 : 17);
    // The count is a field of its own beside the list of positions, so adding an object means
    // changing both.
    EXPECT_EQ(e.object_positions.size(), e.object_count);
    EXPECT_EQ(e.clues.size(), e.case_no == 1 && e.scene == 1 ? 2 : 1);
    positions += e.object_positions.size();
  }
  // 18 objects in the first scene and 17 in each of the other 23: 18 + 23 * 17 = 409.
  EXPECT_EQ(positions, 409);
}

// The table repeats the catalogue's values as literals, so an edit to a row has to be made here as
// well. It samples three positions per scene; the weighted sums in the next test cover the rest.
TEST(SceneCatalogue, EveryRowHoldsItsPicturesFormatsAndPositions) {
  struct Case {
    int case_no, scene;
    std::string_view background, panel_format;
    float panel_scale;
    std::string_view object_format;
    int object_count;
    // Positions of object 1, object 9 and the object whose number equals object_count.
    engine::vec2 first, ninth, last;
    // Picture of the row's first clue only. The second clue of case 1 scene 1 is checked with the
    // clue lookups further down.
    std::string_view clue;
  };
  const Case cases[] = {
      {1,
       1,
       "case_1_bg1.png",
       "case_1_panel_object_%d.png",
       0.9f,
       "c1_b1_ob%d.png",
       18,
       {247.89f, 412.8f},
       {630.08f, 320.4f},
       {440.79f, 165.6f},
       "knife_big_clues.png"},
      {1,
       2,
       "Case1_bg2.png",
       "bg_2_panel_object_%d.png",
       0.9f,
       "C1_b2_ob%d.png",
       17,
       {27.04f, 238.8f},
       {88.34f, 165.6f},
       {635.49f, 312},
       "contact_lens_clue.png"},
      {1,
       3,
       "Case1_bg3.png",
       "pabel_bg_3_object_%d.png",
       1,
       "c1_b3_ob%d.png",
       17,
       {170.37f, 426},
       {396.62f, 610.8f},
       {522.82f, 182.4f},
       "bg3_clue.png"},
      {1,
       4,
       "Case1_bg4.png",
       "bg_4_panel_object_%d.png",
       0.9f,
       "C1_b4_ob%d.png",
       17,
       {694.08f, 337.2f},
       {402.03f, 128.4f},
       {400.23f, 432},
       "bg4_clue.png"},
      {2,
       1,
       "Case2_bg1.png",
       "c2_bg1_panel_ob%d.png",
       0.9f,
       "c2_b1_ob%d.png",
       17,
       {78.42f, 170.4f},
       {78.42f, 291.6f},
       {370.48f, 174},
       "Clue1.png"},
      {2,
       2,
       "Case2_bg2.png",
       "c2_bg_2_panel_object_%d.png",
       0.9f,
       "c2_b2_ob%d.png",
       17,
       {631.89f, 337.2f},
       {610.25f, 265.2f},
       {211.83f, 634.8f},
       "Clue3.png"},
      {2,
       3,
       "Case2_bg3.png",
       "case_2_bg_3_panel_object_%d.png",
       0.9f,
       "c2_b3_ob%d.png",
       17,
       {732.85f, 352.8f},
       {978.03f, 170.4f},
       {729.24f, 283.2f},
       "Clue5.png"},
      {2,
       4,
       "case_2_bg_4.png",
       "c2_b4_panel_ob%d.png",
       0.9f,
       "c2_b4_ob%d.png",
       17,
       {749.07f, 474},
       {423.66f, 342},
       {590.42f, 171.6f},
       "Clue4.png"},
      {3,
       1,
       "Case3_bg1.png",
       "c3_b1_panel_ob%d.png",
       0.9f,
       "c3_b1_use_ob%d.png",
       17,
       {993.35f, 345.6f},
       {261.41f, 259.2f},
       {645.41f, 283.2f},
       "knife_new_clue.png"},
      {3,
       2,
       "Case3_bg2.png",
       "c3_b2_pnl_ob%d.png",
       0.9f,
       "c3_b2_use_ob%d.png",
       17,
       {9.92f, 508.8f},
       {444.39f, 560.4f},
       {360.56f, 429.6f},
       "Clue_bg2.png"},
      {3,
       3,
       "Case3_bg3.png",
       "level_3_bg_3_panel_ob_%d.png",
       0.9f,
       "level_3_bg_3_ob_%d.png",
       17,
       {827.49f, 224.4f},
       {496.68f, 391.2f},
       {476.85f, 244.8f},
       "Clue_bg3.png"},
      {3,
       4,
       "CAse3_bg4.png",
       "level_3_bg_4_panel_ob_%d.png",
       0.9f,
       "c3_b4_ob%d.png",
       17,
       {324.51f, 400.8f},
       {84.73f, 386.4f},
       {736.45f, 474},
       "Clue_bg4.png"},
      {4,
       1,
       "Case4_bg1.png",
       "case_4_bg_1_panel_obj_%d.png",
       0.9f,
       "C4_b1_ob%d.png",
       17,
       {68.51f, 476.4f},
       {320, 229.2f},
       {163.15f, 638.4f},
       "bg1_clue_c4.png"},
      {4,
       2,
       "Case4_bg2.png",
       "case_4_bg_2_panel_obj_%d.png",
       0.9f,
       "c4_b2_ob%d.png",
       17,
       {850.03f, 387.6f},
       {45.97f, 363.6f},
       {396.62f, 237.6f},
       "bg2_clue_c4.png"},
      {4,
       3,
       "Case4_bg3.png",
       "case_4_bg_3_panel_obj_%d.png",
       0.9f,
       "C4_b3_ob%d.png",
       17,
       {142.42f, 328.8f},
       {508.39f, 266.4f},
       {488.56f, 349.2f},
       "bg3_clue_c4.png"},
      {4,
       4,
       "case_4_bg_4.png",
       "case_4_bg_4_panel_object_%d.png",
       0.9f,
       "c4_b4_ob%d.png",
       17,
       {528.23f, 166.8f},
       {333.52f, 393.6f},
       {826.59f, 207.6f},
       "bg4_clue2_c4.png"},
      {5,
       1,
       "Case5_bg1.png",
       "1_bg_case_5_panel_obj_%d.png",
       0.9f,
       "C5_B1_ob%d.png",
       17,
       {30.65f, 199.2f},
       {640, 468},
       {886.99f, 282},
       "case_5_bg1_clue2.png"},
      {5,
       2,
       "case5_bg2.png",
       "2_bg_case_5_panel_obj_%d.png",
       0.9f,
       "C5_b2_ob%d.png",
       17,
       {1007.77f, 237.6f},
       {676.96f, 453.6f},
       {610.25f, 493.2f},
       "case_5_bg2_clue1.png"},
      {5,
       3,
       "Case5_bg3.png",
       "3_bg_case_5_panel_obj_%d.png",
       0.9f,
       "C5__b3_ob%d.png",
       17,
       {431.77f, 522},
       {138.82f, 170.4f},
       {548.96f, 334.8f},
       "case_5_bg3_clue1.png"},
      {5,
       4,
       "Case5_bg4.png",
       "4_bg_case_5_panel_obj_%d.png",
       0.9f,
       "C5_b4_ob%d.png",
       17,
       {100.96f, 403.2f},
       {217.24f, 144},
       {616.56f, 367.2f},
       "case_5_bg4_clue1.png"},
      {6,
       1,
       "case6_bg1.png",
       "1_bg_case_6_panel_obj_%d.png",
       0.9f,
       "C6_b1_ob%d.png",
       17,
       {669.75f, 255.6f},
       {179.38f, 466.8f},
       {39.66f, 194.4f},
       "case6_bg1_clue1.png"},
      {6,
       2,
       "Case6_bg2.png",
       "2_bg_case_6_panel_obj_%d.png",
       0.9f,
       "C6_bg2_ob%d.png",
       17,
       {294.76f, 586.8f},
       {89.24f, 338.4f},
       {625.58f, 464.4f},
       "case6_bg2_clue1.png"},
      {6,
       3,
       "case6_bg3.png",
       "3_bg_case_6_panel_obj_%d.png",
       0.9f,
       "C6_b3_ob%d.png",
       17,
       {172.17f, 331.2f},
       {280.34f, 282},
       {347.94f, 159.6f},
       "case6_bg3_clue1.png"},
      {6,
       4,
       "Case6_bg4.png",
       "4_bg_case_6_panel_obj_%d.png",
       0.9f,
       "C6_b4_ob%d.png",
       17,
       {794.14f, 175.2f},
       {524.62f, 264},
       {771.61f, 390},
       "case6_bg4_clue2.png"},
  };
  // Without this a scene left out of the table would simply go unchecked.
  ASSERT_EQ(std::size(cases), 24u);
  for (const Case& c : cases) {
    const scene_entry* e = find_scene(c.case_no, c.scene);
    // Has to come before the trace line, which already dereferences the row.
    ASSERT_NE(e, nullptr);
    SCOPED_TRACE(scene_name(*e));
    // Names compare by content with case counting, so the mixed spellings in the table, such as
    // "Case1_bg2.png" beside "case_1_bg1.png", must match exactly.
    EXPECT_EQ(e->background, c.background);
    EXPECT_EQ(e->panel_format, c.panel_format);
    EXPECT_FLOAT_EQ(e->panel_scale, c.panel_scale);
    EXPECT_EQ(e->object_format, c.object_format);
    EXPECT_EQ(e->object_count, c.object_count);
    expect_point(object_position(*e, 1), c.first);
    expect_point(object_position(*e, 9), c.ninth);
    expect_point(object_position(*e, e->object_count), c.last);
    // Fatal, so that an empty clue list ends the test before element 0 is read.
    ASSERT_GE(e->clues.size(), 1);
    EXPECT_EQ(e->clues[0].picture, c.clue);
  }
}

// The weight n is what exposes a trade. With x 100.00 and 200.00 for objects 1 and 2 the sum is
// 10000 + 2 * 20000 = 50000; swapped it is 20000 + 2 * 10000 = 40000, while a plain sum would stay
// at 30000.
TEST(SceneCatalogue, EveryPositionMatchesItsScenesWeightedSums) {
  // Sums of n * x and n * y over objects n, in hundredths: a slip in any one
  // coordinate, or two objects' positions traded, changes one of them.
  struct Case {
    int case_no, scene;
    long long x, y;
  };
  const Case cases[] = {
      {1, 1, 8646665, 5794320},  {1, 2, 6006064, 4517520}, {1, 3, 7564907, 5565000},
      {1, 4, 6823764, 6018000},  {2, 1, 6788608, 5177040}, {2, 2, 7215951, 7300080},
      {2, 3, 10237938, 5366280}, {2, 4, 6709106, 4165920}, {3, 1, 7270551, 5233320},
      {3, 2, 7832488, 7070760},  {3, 3, 7698674, 5415840}, {3, 4, 7459310, 5898000},
      {4, 1, 6584881, 6704880},  {4, 2, 7599243, 5462160}, {4, 3, 7119753, 4760880},
      {4, 4, 6715304, 4813800},  {5, 1, 9370245, 5270040}, {5, 2, 8563105, 6378840},
      {5, 3, 7933290, 5631840},  {5, 4, 7232451, 5217000}, {6, 1, 5366196, 4617840},
      {6, 2, 5902768, 6271680},  {6, 3, 7084339, 4915440}, {6, 4, 7596084, 6179880},
  };
  // Most two-decimal coordinates have no exact float value, so the product can land just beside
  // the whole number. Rounding brings 247.89f back to 24789, where truncating could lose one, and
  // lets the sums be compared exactly as integers.
  auto hundredths = [](float v) { return std::llround(double(v) * 100); };
  for (const Case& c : cases) {
    const scene_entry& e = *find_scene(c.case_no, c.scene);
    long long x = 0, y = 0;
    // Numbering from 1 matters here: a weight of 0 would drop the first object from both sums.
    for (int n = 1; n <= e.object_count; ++n) {
      x += n * hundredths(object_position(e, n).x);
      y += n * hundredths(object_position(e, n).y);
    }
    EXPECT_EQ(x, c.x) << scene_name(e);
    EXPECT_EQ(y, c.y) << scene_name(e);
  }
}

// The bounds are strict on both sides. Since the origin is also what object_position answers for
// an unknown number, a real object may not sit there.
TEST(SceneCatalogue, PositionsLieInsideTheDesignSpace) {
  for (const scene_entry& e : scene_catalogue) {
    SCOPED_TRACE(scene_name(e));
    for (engine::vec2 p : e.object_positions) {
      // The streamed coordinates are needed because a failed EXPECT_TRUE prints only the
      // condition's text, not the values.
      EXPECT_TRUE(p.x > 0 && p.x < 1024 && p.y > 0 && p.y < 768) << p.x << ", " << p.y;
    }
  }
}

TEST(SceneCatalogue, ObjectPositionIsTheOriginOutsideTheObjectNumbers) {
  // This scene has 17 objects, which makes 18 the first number past its end.
  const scene_entry& e = *find_scene(2, 1);
  for (int n : {0, -1, 18}) expect_point(object_position(e, n), {0, 0});
  // The same number 18 is valid in the first scene, so the limit has to follow the row and cannot
  // be one constant for all scenes.
  expect_point(object_position(*find_scene(1, 1), 18), {440.79f, 165.6f});
}

// Every object of every scene is tried, not just the listed ones, so a scale that leaks to a
// neighbouring object or to the same number in another scene fails too.
TEST(SceneCatalogue, ObjectScaleIsOneExceptForTheListedObjects) {
  struct Case {
    int case_no, scene, object;
    float factor;
  };
  // Each entry reads case, scene, object, factor. A new special scale in the catalogue needs an
  // entry here.
  const Case exceptions[] = {{1, 3, 2, 1.3f}, {3, 2, 7, 1.5f}, {3, 2, 8, 1.5f}, {3, 2, 11, 1.5f}};
  for (const scene_entry& e : scene_catalogue) {
    for (int n = 1; n <= e.object_count; ++n) {
      float expected = 1;
      for (const Case& c : exceptions)
        if (c.case_no == e.case_no && c.scene == e.scene && c.object == n) expected = c.factor;
      EXPECT_FLOAT_EQ(object_scale(e, n), expected) << scene_name(e) << " object " << n;
    }
  }
}

// The first scene has two clues, on objects 9 and 18; every other scene has one, on object 11. The
// two groups are checked separately for that reason.
TEST(SceneCatalogue, CluesBelongToTheirObjectsAndShowAtTheirPositions) {
  const scene_entry& first = *find_scene(1, 1);
  struct Case {
    int object, index;
    std::string_view picture;
    engine::vec2 shown_at;
  };
  const Case first_scene[] = {{9, 0, "knife_big_clues.png", {521.92f, 351.6f}},
                              {18, 1, "medal_big_clues.png", {516.51f, 364.8f}}};
  for (const Case& c : first_scene) {
    SCOPED_TRACE(c.picture);
    // Fatal, because the index is used on the clue list two lines below.
    ASSERT_EQ(clue_index(first, c.object), c.index);
    const clue_entry* clue = clue_of_object(first, c.object);
    ASSERT_EQ(clue, &first.clues[c.index]);
    EXPECT_EQ(clue->picture, c.picture);
    EXPECT_EQ(clue->clue_object, c.object);
    expect_point(clue->shown_at, c.shown_at);
  }
  // Object 11 carries the clue in all the other scenes, so this catches a lookup that ignores the
  // row.
  EXPECT_EQ(clue_of_object(first, 11), nullptr);

  for (const scene_entry& e : scene_catalogue) {
    if (&e == &first) continue;
    SCOPED_TRACE(scene_name(e));
    // An object without a clue answers -1, since 0 is already the index of the first clue.
    for (int n = 1; n <= e.object_count; ++n) EXPECT_EQ(clue_index(e, n), n == 11 ? 0 : -1);
    ASSERT_NE(clue_of_object(e, 11), nullptr);
    expect_point(clue_of_object(e, 11)->shown_at, {521.92f, 351.6f});
  }
}

// Three lookups have to agree on the same entry: by found count to the object, by found count to
// the whole entry, and by object to the mark.
TEST(SceneCatalogue, ForcedEntriesNameTheirObjectAndMarkByFoundCount) {
  struct Case {
    int found_count, object, mark;
  };
  // Marks 0 and 1 equal the clue indexes of objects 9 and 18. Object 1 has no clue and carries
  // mark 2.
  const Case first_scene[] = {{2, 1, 2}, {4, 9, 0}, {5, 18, 1}};
  const Case other_scenes[] = {{4, 11, 0}};
  for (const scene_entry& e : scene_catalogue) {
    SCOPED_TRACE(scene_name(e));
    bool first = e.case_no == 1 && e.scene == 1;
    // The return type is spelled out because the two returns, a pointer and nullptr, would not
    // deduce to one type. The spans give the two arrays, which differ in length, a common type to
    // choose between.
    auto expected = [&](int found_count) -> const Case* {
      for (const Case& c :
           first ? std::span<const Case>(first_scene) : std::span<const Case>(other_scenes))
        if (c.found_count == found_count) return &c;
      return nullptr;
    };
    // Runs through every count from no finds to ten, so an entry forced at an unlisted count is
    // noticed as well.
    for (int found_count = 0; found_count <= 10; ++found_count) {
      const Case* c = expected(found_count);
      // Object numbers start at 1, which leaves 0 free to mean that nothing is forced.
      EXPECT_EQ(forced_object(e, found_count), c ? c->object : 0) << "found " << found_count;
      const forced_entry* f = forced_at(e, found_count);
      // Compares only whether each pointer is null. Being fatal, it guarantees that f is set
      // wherever c is, which the reads below depend on.
      ASSERT_EQ(f != nullptr, c != nullptr) << "found " << found_count;
      if (c) {
        EXPECT_EQ(f->mark, c->mark);
        EXPECT_EQ(forced_mark(e, c->object), c->mark);
      }
    }
  }
  // Outside the first scene object 9 is drawn like any other, and object 11 of the
  // first scene is not forced either.
  EXPECT_EQ(forced_mark(*find_scene(2, 3), 9), -1);
  // Here -1 means not forced, as 0 is a real mark.
  EXPECT_EQ(forced_mark(*find_scene(1, 1), 11), -1);
}

// A shared name would make a search by picture name ambiguous, and the search tests find their
// nodes that way.
TEST(SceneCatalogue, NoTwoScenesSharePicturesOrPatternsAndEachPatternTakesOneNumber) {
  std::set<std::string_view> names;
  int count = 0;
  auto add = [&](std::string_view name) {
    ++count;
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(name).second) << name << " appears twice";
  };
  for (const scene_entry& e : scene_catalogue) {
    add(e.background);
    add(e.panel_format);
    add(e.object_format);
    for (const clue_entry& c : e.clues) add(c.picture);
    // Formatting with an int must meet exactly one integer field and no other.
    for (std::string_view format :
         {std::string_view(e.panel_format), std::string_view(e.object_format)}) {
      auto at = format.find('%');
      // Fatal, because substr throws when it is given npos as its start.
      ASSERT_NE(at, std::string_view::npos) << format;
      // The d must follow the percent sign directly, so a padded field such as %02d fails.
      EXPECT_EQ(format.substr(at, 2), "%d") << format;
      EXPECT_EQ(format.find('%', at + 1), std::string_view::npos) << format;
    }
  }
  // Three names per row plus the clue pictures: two in the first scene and one in each of the
  // other 23, 97 in all.
  EXPECT_EQ(count, 24 * 3 + 25);
}

// One-digit and two-digit numbers are both tried: 3 must give "ob3" and not "ob03".
TEST(SceneCatalogue, PictureNamesTakeThePlainObjectNumber) {
  struct Case {
    int case_no, scene, n;
    std::string_view panel, object;
  };
  const Case cases[] = {
      {1, 1, 10, "case_1_panel_object_10.png", "c1_b1_ob10.png"},
      {1, 1, 3, "case_1_panel_object_3.png", "c1_b1_ob3.png"},
      {1, 1, 18, "case_1_panel_object_18.png", "c1_b1_ob18.png"},
      {3, 3, 17, "level_3_bg_3_panel_ob_17.png", "level_3_bg_3_ob_17.png"},
      {5, 3, 1, "3_bg_case_5_panel_obj_1.png", "C5__b3_ob1.png"},
  };
  for (const Case& c : cases) {
    const scene_entry& e = *find_scene(c.case_no, c.scene);
    EXPECT_EQ(panel_picture(e, c.n), c.panel);
    EXPECT_EQ(object_picture(e, c.n), c.object);
  }
}

TEST(SceneCatalogue, FindSceneAnswersNullOutsideTheCasesAndScenes) {
  struct Case {
    int case_no, scene;
  };
  // The pair 1/5 shows why case and scene need separate range checks: folded into one row index it
  // gives 0 * 4 + 4 = 4, which is the valid row of case 2 scene 1.
  const Case cases[] = {{0, 1}, {7, 1}, {-1, 2}, {1, 0}, {1, 5}, {6, 5}, {0, 0}, {100, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(find_scene(c.case_no, c.scene), nullptr) << c.case_no << "/" << c.scene;
  // The last valid pair: 5 * 4 + 3 = 23.
  EXPECT_EQ(find_scene(6, 4), &scene_catalogue[23]);
}

// The selectors are globals, so they are reset before each test and again afterwards, even when an
// assertion has failed, to keep values from reaching other tests.
class CurrentSceneEntry : public ::testing::Test {
 protected:
  void SetUp() override { reset_progress_globals(); }
  void TearDown() override { reset_progress_globals(); }
};

// The lowest case number wins, and values outside 1 to 4 are passed over rather than ending the
// search. With {5, 3, 0, 0, 0, 0} the 5 is skipped and the 3 selects case 2 scene 3.
TEST_F(CurrentSceneEntry, FollowsTheFirstSelectorHoldingOneToFour) {
  struct Case {
    int selectors[6];
    int case_no, scene;  // 0: no current scene
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 0, 0}, 1, 1},  {{0, 0, 2, 0, 0, 0}, 3, 2},  {{5, 3, 0, 0, 0, 0}, 2, 3},
      {{2, 4, 1, 3, 2, 1}, 1, 2},  {{-1, 0, 0, 0, 0, 4}, 6, 4}, {{0, 0, 0, 0, 0, 0}, 0, 0},
      {{5, -2, 9, 0, 7, 0}, 0, 0}, {{0, 0, 0, 0, 4, 0}, 5, 4},
  };
  // Kept in case order, so that slot i stands for case i + 1.
  int* selectors[6] = {&CASE_1_OBJECT, &CASE_2_OBJECT, &CASE_3_OBJECT,
                       &CASE_4_OBJECT, &CASE_5_OBJECT, &CASE_6_OBJECT};
  for (const Case& c : cases) {
    // All six are written for each table row, so nothing carries over from the row before.
    for (int i = 0; i < 6; ++i) *selectors[i] = c.selectors[i];
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.selectors, c.selectors + 6)));
    // Case number 0 in the table asks for a null answer; otherwise the result must be the very row
    // that find_scene returns.
    EXPECT_EQ(current_scene_entry(), c.case_no ? find_scene(c.case_no, c.scene) : nullptr);
  }
}

}  // namespace
