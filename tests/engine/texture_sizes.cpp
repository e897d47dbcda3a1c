// Picture sizes: real PNG headers, placeholder sizes and their table, re-texturing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "platform/engine/texture_cache.h"
#include "tests/support/test_kit.h"

namespace {

namespace fs = std::filesystem;
using engine::size2;
using engine::texture_cache;

// --- a small but complete PNG: signature, IHDR, one stored-deflate IDAT, IEND ---

std::uint32_t crc32(const std::vector<unsigned char>& bytes, std::size_t from) {
  std::uint32_t c = 0xffffffffu;
  // Starting at `from` lets the caller leave out bytes already in the buffer; a PNG chunk's CRC
  // covers its type and data but not the length in front of them.
  for (std::size_t i = from; i < bytes.size(); ++i) {
    c ^= bytes[i];
    // The mask 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is mixed in just for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  // Most significant byte first, the order PNG uses for its integers: 300 (0x12c) is written as 00
  // 00 01 2c.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
  // The length counts the data alone, without the type or the CRC, so an empty chunk such as IEND
  // stores 0.
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written and before the type, so that the CRC below runs over exactly
  // type plus data.
  std::size_t start = out.size();
  // Copies four characters and leaves out the terminating zero, so `type` must be a four-letter
  // name.
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out, start));
}

// A grey picture; small enough for one stored deflate block.
std::vector<unsigned char> png_bytes(std::uint32_t w, std::uint32_t h) {
  // The uncompressed picture: each row is a filter byte followed by w grey pixels, w + 1 bytes in
  // all. A 3 x 3 picture gives 12 bytes.
  std::vector<unsigned char> raw;
  for (std::uint32_t y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), w, 0x80);
  }
  std::vector<unsigned char> z{0x78, 0x01, 0x01};  // zlib header, final stored block
  // A stored block holds its length in 16 bits, so (w + 1) * h must not exceed 65535 or the length
  // would wrap. The 200 x 90 picture used below needs 201 * 90 = 18090.
  auto n = static_cast<std::uint16_t>(raw.size());
  z.push_back(n & 0xff);
  z.push_back(n >> 8);
  // Deflate wants the length followed by its bitwise complement, both low byte first, unlike the
  // big-endian numbers put32 writes.
  z.push_back(~n & 0xff);
  z.push_back((~n >> 8) & 0xff);
  z.insert(z.end(), raw.begin(), raw.end());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream. `a` has to start at 1 and `b` at
  // 0, and the result is stored big-endian with `b` in the high half.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);

  std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  // With the two four-byte dimensions these five bytes make the 13 that an IHDR chunk must hold.
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit greyscale
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

void write_file(const fs::path& p, const std::vector<unsigned char>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// The cache is one shared instance, so whatever a test sets (folders, given sizes, a table) would
// leak into the next one. Hence it is reset both before and after each test, and each test works
// in a folder of its own.
class TextureCache : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name are part of the path, so two tests do not meet in one folder.
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("velkrin_textures_") + info->test_suite_name() + "_" + info->name());
    // Clears what an interrupted earlier run may have left; a stray picture there could turn an
    // expected miss into a hit.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache().reset();
    // Quiet is the normal state here. A test that checks messages switches it off itself before it
    // captures stderr.
    cache().set_quiet(true);
  }
  void TearDown() override {
    cache().reset();
    cache().set_quiet(true);
    // With an error_code a failed deletion is ignored instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static texture_cache& cache() { return texture_cache::instance(); }
  fs::path dir_;
};

TEST_F(TextureCache, RealPngGivesTheSizeInItsHeader) {
  struct Case {
    const char* file;
    // Width and height differ in two of the cases, so swapped fields would show. 300 needs two
    // bytes: a reader that took just the lowest one would report 44.
    std::uint32_t w, h;
  } cases[] = {{"one.png", 1, 1}, {"wide.png", 300, 2}, {"odd.png", 37, 121}};
  for (const auto& c : cases) write_file(dir_ / c.file, png_bytes(c.w, c.h));
  cache().set_asset_folders({dir_});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto& t = cache().add(c.file);
    EXPECT_TRUE(t.found);
    EXPECT_EQ(t.path, dir_ / c.file);
    EXPECT_EQ(t.size, (size2{float(c.w), float(c.h)}));
  }
}

TEST_F(TextureCache, FoldersAreSearchedInOrderAndNamesAreCaseSensitive) {
  // The same name in both folders with different sizes tells which copy was taken: 10 x 20 means
  // the first folder won.
  write_file(dir_ / "a" / "Hint.png", png_bytes(10, 20));
  write_file(dir_ / "b" / "Hint.png", png_bytes(30, 40));
  write_file(dir_ / "b" / "only_b.png", png_bytes(5, 6));
  cache().set_asset_folders({dir_ / "a", dir_ / "b"});
  EXPECT_EQ(cache().size_of("Hint.png"), (size2{10, 20}));
  EXPECT_EQ(cache().size_of("only_b.png"), (size2{5, 6}));
  // On a file system that ignores case, opening hint.png would succeed, so the lookup cannot rely
  // on the file system to tell the two names apart.
  EXPECT_FALSE(cache().add("hint.png").found);
  EXPECT_EQ(cache().size_of("hint.png"), (size2{100, 100}));
}

TEST_F(TextureCache, MissingPictureIsReportedOnceWithItsPlaceholderSize) {
  cache().set_quiet(false);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(cache().size_of("nowhere.png"), (size2{100, 100}));
  // Clearing makes the second size_of look the name up again. The captured text must still hold a
  // single line, so the memory of what was reported outlives clear().
  cache().clear();
  EXPECT_EQ(cache().size_of("nowhere.png"), (size2{100, 100}));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "velkrin: missing picture nowhere.png, using 100 x 100\n");
}

TEST_F(TextureCache, QuietCacheReportsNothing) {
  // Three things that would otherwise be reported: a line without sizes, a missing picture and a
  // table that does not exist.
  write_text(dir_ / "table.txt", "broken line\n");
  ::testing::internal::CaptureStderr();
  cache().size_of("nowhere.png");
  cache().load_placeholder_table(dir_ / "table.txt");
  cache().load_placeholder_table(dir_ / "no_such_table.txt");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TextureCache, FileThatIsNoPngTakesAPlaceholder) {
  auto good = png_bytes(8, 9);
  auto zero_width = good;
  // Bytes 16 to 19 are the width: 8 of signature, 4 of chunk length and 4 of chunk type come
  // before it.
  zero_width[16] = zero_width[17] = zero_width[18] = zero_width[19] = 0;
  auto other_chunk = good;
  // Bytes 12 to 15 are the first chunk's type, which must be IHDR for the size to be read from it.
  other_chunk[12] = 'I', other_chunk[13] = 'D', other_chunk[14] = 'A', other_chunk[15] = 'T';
  // Each file fails at another point. short.png stops after 20 bytes, between width and height.
  // jpeg.png has 24 bytes, enough to reach the end of the height, so its length alone does not
  // give it away.
  struct Case {
    const char* file;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty.png", {}},
      {"short.png", std::vector<unsigned char>(good.begin(), good.begin() + 20)},
      {"jpeg.png", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1,
                    1,    0,    0,    1,    0, 1,    0,   0,   0,   0,   0, 0}},
      {"zero_width.png", zero_width},
      {"no_header_chunk.png", other_chunk},
  };
  for (const auto& c : cases) write_file(dir_ / c.file, c.bytes);
  // A directory with a picture's name counts as missing, not as unreadable, as the last message
  // check shows.
  fs::create_directories(dir_ / "folder.png");
  cache().set_asset_folders({dir_});
  cache().set_quiet(false);
  ::testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_FALSE(cache().add(c.file).found);
    EXPECT_EQ(cache().size_of(c.file), (size2{100, 100}));
  }
  EXPECT_FALSE(cache().add("folder.png").found);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("velkrin: unreadable picture jpeg.png, using 100 x 100\n"), std::string::npos);
  EXPECT_NE(err.find("velkrin: missing picture folder.png"), std::string::npos);
}

TEST(PlaceholderPattern, StarsMatchAnyRunAndTheRestIsLiteral) {
  // A star also matches nothing, so Hint_*.png takes Hint_.png, while Hint.png fails for want of
  // the underscore. Patterns must cover the whole name: a trailing .bak or ! spoils a match. In
  // axxbyybzzc the first b is not the last one, so a matcher must cope with several candidates for
  // a star's end.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "", true},
      {"*", "anything.png", true},
      {"Hint.png", "Hint.png", true},
      {"Hint.png", "hint.png", false},
      {"Hint_*.png", "Hint_5.png", true},
      {"Hint_*.png", "Hint_.png", true},
      {"Hint_*.png", "Hint.png", false},
      {"c1_b1_ob*.png", "c1_b1_ob17.png", true},
      {"c2_b4_ob*.png", "c2_b4_panel_ob1.png", false},
      {"*_blur.png", "Case1_bg2_blur.png", true},
      {"*_blur.png", "Case1_bg2_blur.png.bak", false},
      {"a*b*c", "axxbyybzzc", true},
      {"a*b*c", "axxbyyc!", false},
      {"**x", "x", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::pattern_matches(c.pattern, c.name), c.match)
        << c.pattern << " against " << c.name;
  }
}

TEST_F(TextureCache, TableFirstMatchWinsAndBadLinesAreSkippedWithOneMessageEach) {
  write_text(dir_ / "table.txt",
             "# comment line\n"
             "\n"
             "exact.png 640 480   # trailing comment\n"
             "just_a_name\n"
             "x.png 10\n"
             "neg.png -3 4\n"
             "zero.png 0 4\n"
             "extra.png 1 2 3\n"
             "word.png abc 5\n"
             "*_big.png 800 600\n"
             "exact.png 1 1\n"
             "half.png 12.5 7\n"
             "* 70 30\n"
             "never.png 5 5\n");
  cache().set_quiet(false);
  ::testing::internal::CaptureStderr();
  cache().load_placeholder_table(dir_ / "table.txt");
  std::string err = ::testing::internal::GetCapturedStderr();
  int messages = 0;
  for (std::size_t at = err.find("velkrin: "); at != std::string::npos;
       at = err.find("velkrin: ", at + 1))
    ++messages;
  EXPECT_EQ(messages, 6) << err;
  EXPECT_NE(err.find("table.txt:5: skipped \"x.png 10\""), std::string::npos) << err;

  // exact.png keeps its first entry, not the later 1 x 1. neg.png lost its own line and falls
  // through to the star, and never.png is caught by the star standing above its entry.
  struct Case {
    const char* name;
    size2 size;
  } cases[] = {
      {"exact.png", {640, 480}}, {"door_big.png", {800, 600}}, {"half.png", {12.5f, 7}},
      {"neg.png", {70, 30}},     {"never.png", {70, 30}},      {"other.png", {70, 30}},
  };
  // None of these pictures exist, so size_of would print a report for each.
  cache().set_quiet(true);
  for (const auto& c : cases) {
    EXPECT_EQ(cache().placeholder_size(c.name), c.size) << c.name;
    EXPECT_EQ(cache().size_of(c.name), c.size) << c.name;
  }
}

TEST_F(TextureCache, UnreadableTableLeavesTheDefaultAndSaysSo) {
  write_text(dir_ / "table.txt", "* 70 30\n");
  cache().load_placeholder_table(dir_ / "table.txt");
  // This lookup matters beyond its check: it makes the cache hand out a placeholder from the table
  // that the failed load below has to invalidate.
  EXPECT_EQ(cache().size_of("a.png"), (size2{70, 30}));
  cache().set_quiet(false);
  ::testing::internal::CaptureStderr();
  // A failed load does not keep the previous table; its star line stops applying.
  cache().load_placeholder_table(dir_ / "missing.txt");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot read the placeholder table"), std::string::npos);
  // The placeholder handed out before no longer holds.
  EXPECT_EQ(cache().size_of("a.png"), (size2{100, 100}));
}

TEST_F(TextureCache, GivenSizesLastUntilClearedAndOutrankFilesAndTable) {
  // Three sources with three sizes show which one answered: 11 x 22 given, 3 x 3 from the file, 70
  // x 30 from the table.
  write_file(dir_ / "given.png", png_bytes(3, 3));
  write_text(dir_ / "table.txt", "* 70 30\n");
  cache().set_asset_folders({dir_});
  cache().set_size("given.png", {11, 22});
  cache().load_placeholder_table(dir_ / "table.txt");
  EXPECT_EQ(cache().size_of("given.png"), (size2{11, 22}));
  // Forgets the given size but keeps the folders, since the file is found right after.
  cache().clear();
  EXPECT_EQ(cache().size_of("given.png"), (size2{3, 3}));
  cache().set_size("given.png", {11, 22});
  // Setting the folders drops given sizes too, even when the folders are the same, so set_size has
  // to come after it.
  cache().set_asset_folders({dir_});
  EXPECT_EQ(cache().size_of("given.png"), (size2{3, 3}));
}

TEST_F(TextureCache, FindAssetStaysInsideTheFolders) {
  write_text(dir_ / "assets" / "sound.mp3", "x");
  // This file really exists one level above the asset folder, so the empty results below mean a
  // refusal and not a plain miss.
  write_text(dir_ / "secret.txt", "x");
  cache().set_asset_folders({dir_ / "assets"});
  EXPECT_EQ(cache().find_asset("sound.mp3"), dir_ / "assets" / "sound.mp3");
  EXPECT_TRUE(cache().find_asset("../secret.txt").empty());
  // Joining a folder with an absolute path yields the absolute path itself, so the lookup has to
  // reject such names explicitly.
  EXPECT_TRUE(cache().find_asset((dir_ / "secret.txt").string()).empty());
  // An empty name joined to a folder would name the folder itself.
  EXPECT_TRUE(cache().find_asset("").empty());
  EXPECT_TRUE(cache().find_asset("absent.mp3").empty());
}

TEST_F(TextureCache, EmptyNameIsNoPictureAndNoReport) {
  cache().set_quiet(false);
  ::testing::internal::CaptureStderr();
  // An empty name yields 0 x 0, not the 100 x 100 placeholder of a missing picture.
  EXPECT_EQ(cache().size_of(""), (size2{0, 0}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TextureCache, ProjectTableSizesBackgroundsFullScreenAndObjectsSmall) {
  cache().set_quiet(false);
  ::testing::internal::CaptureStderr();
  // Reads the table the project ships, so the build must define VELKRIN_SOURCE_DIR as the source
  // folder. Editing that table can break the checks below.
  cache().load_placeholder_table(fs::path(VELKRIN_SOURCE_DIR) / "assets" / "placeholder_sizes.txt");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the table has a bad line";

  const size2 full{1024, 768};
  const char* backgrounds[] = {
      "case_1_bg1.png",     "Case1_bg2.png",    "CAse3_bg4.png",
      "case_4_bg_4.png",    "case5_bg2.png",    "Case6_bg4.png",
      "clue_back.png",      "trans-bg_new.png", "Loding_Screen_Landscape_Bg.png",
      "Main_screen_bg.png", "level_wall_1.png", "Sub_level_bg.png",
  };
  for (const char* b : backgrounds) EXPECT_EQ(cache().placeholder_size(b), full) << b;

  // Names that broad background patterns would catch: objects, panel entries, clues.
  const char* small[] = {"level_3_bg_3_ob_1.png",      "c2_bg1_panel_ob1.png",    "c1_b1_ob18.png",
                         "case_1_panel_object_18.png", "bg_2_panel_object_3.png", "C5__b3_ob17.png",
                         "4_bg_case_6_panel_obj_9.png"};
  for (const char* s : small) {
    // Just an upper bound, so an object may have an entry of its own or fall back to 100 x 100.
    size2 z = cache().placeholder_size(s);
    EXPECT_LE(z.width, 100) << s;
    EXPECT_LE(z.height, 100) << s;
  }
  EXPECT_LT(cache().placeholder_size("bg3_clue.png").width, full.width);
  EXPECT_EQ(cache().placeholder_size("bg2.png"), (size2{400, 300}));
  EXPECT_EQ(cache().placeholder_size("Case5_sub_bg3.png"), (size2{400, 300}));
  EXPECT_EQ(cache().placeholder_size("Loding_Screen_Progress_1.png"), (size2{500, 40}));
  EXPECT_EQ(cache().placeholder_size("something_else.png"), (size2{100, 100}));
}

TEST_F(TextureCache, SpriteTakesTheSizeOfEachNewPicture) {
  write_file(dir_ / "small.png", png_bytes(12, 8));
  write_file(dir_ / "large.png", png_bytes(200, 90));
  cache().set_asset_folders({dir_});
  // Comes after set_asset_folders, which would drop it.
  cache().set_size("given.png", {33, 44});
  auto s = engine::sprite::create("small.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->content_size(), (size2{12, 8}));
  struct Case {
    const char* file;
    size2 size;
  } cases[] = {{"large.png", {200, 90}},
               {"given.png", {33, 44}},
               {"missing.png", {100, 100}},
               {"small.png", {12, 8}}};
  for (const auto& c : cases) {
    s->set_picture(c.file);
    EXPECT_EQ(s->picture(), c.file);
    EXPECT_EQ(s->content_size(), c.size) << c.file;
  }
}

// Animations need the engine's frames, so this uses the engine fixture and gives sizes by hand
// instead of writing files.
class Retexturing : public kit::engine_test {};

TEST_F(Retexturing, FrameAnimationGivesTheSpriteEachPicturesSize) {
  auto& cache = texture_cache::instance();
  cache.set_size("ani_1.png", {10, 10});
  cache.set_size("ani_2.png", {20, 30});
  cache.set_size("ani_3.png", {40, 50});
  auto scene = engine::scene::create();
  engine::sprite* s = scene->add_child(engine::sprite::create("ani_1.png"));
  kit::run(std::move(scene));
  s->run_action(engine::act::animate({"ani_1.png", "ani_2.png", "ani_3.png"}, 0.2f));
  // One second outlasts the animation, so what is checked is the last picture and the size it
  // leaves on the sprite.
  kit::step_seconds(1);
  EXPECT_EQ(s->picture(), "ani_3.png");
  EXPECT_EQ(s->content_size(), (size2{40, 50}));
  s->run_action(engine::act::animate({"ani_2.png"}, 0.1f));
  kit::step_seconds(0.5);
  EXPECT_EQ(s->content_size(), (size2{20, 30}));
}

}  // namespace
