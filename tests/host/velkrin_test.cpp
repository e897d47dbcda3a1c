// The velkrin program from outside: scenarios run headless on a data folder of
// their own, read back through their dumps, shots and exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/core/painter.h"
#include "host/core/png_file.h"
#include "tests/host/json_reader.h"
#include "tests/host/velkrin_run.h"
#include "tests/host/virtual_display.h"

namespace {

using hosttest::velkrin_test;
using namespace std::string_literals;

// Where the loading screen's play button rests once it has slid in (about 8.8 s).
constexpr const char* tap_play = "wait 10\ntap 501.183105 99.600189\nframes 1\n";

// The title screen's play button once it has faded in, then the case board.
constexpr const char* to_case_board = "wait 3\ntap 512 97.2\nwait 2\n";

const std::vector<std::string> dump_members = {
    "t",     "frame",  "scene", "paused", "ended", "globals", "store", "store_counts",
    "audio", "sounds", "ads",   "layer",  "nodes"};

const std::vector<std::string> node_members = {
    "type",    "picture",  "text",     "x",       "y",      "world_x",
    "world_y", "anchor_x", "anchor_y", "width",   "height", "scale_x",
    "scale_y", "rotation", "opacity",  "visible", "z"};

const hostjson::value* node_with_picture(const hostjson::value& dump, const std::string& picture) {
  for (const auto& n : dump["nodes"].items()) {
    if (n["picture"].str() == picture) return &n;
  }
  return nullptr;
}

TEST_F(velkrin_test, DumpHasExactlyTheListedMembers) {
  const auto d = last_dump("dump\n");
  EXPECT_EQ(d.keys(), dump_members);

  std::vector<std::string> globals = {"coin_store", "hint_store"};
  for (const char* prefix : {"", "case_2_", "case_3_", "case_4_", "case_5_", "case_6_"}) {
    for (const char* scene : {"star_", "star_2_", "star_3_", "star_4_"}) {
      for (const char* star : {"manage_1", "manage_2", "manage_3"}) {
        globals.push_back(std::string(prefix) + scene + star);
      }
    }
  }
  for (const char* g : {"CASE_1_OBJECT", "CASE_2_OBJECT", "CASE_3_OBJECT", "CASE_4_OBJECT",
                        "CASE_5_OBJECT", "CASE_6_OBJECT", "NEXT_HINT_BLINK", "hint_pointer",
                        "open_check", "evidence_fail", "Device_Resosultion_Height"}) {
    globals.push_back(g);
  }
  EXPECT_EQ(d["globals"].keys(), globals);
  EXPECT_EQ(d["store_counts"].keys(), (std::vector<std::string>{"reads", "writes", "flushes"}));
  EXPECT_EQ(d["audio"].keys(),
            (std::vector<std::string>{"music", "playing", "music_volume", "effects_volume"}));
  EXPECT_EQ(d["layer"].keys(),
            (std::vector<std::string>{"tag", "anchor_x", "anchor_y", "scale_x", "scale_y"}));

  ASSERT_FALSE(d["nodes"].items().empty());
  for (const auto& n : d["nodes"].items()) {
    SCOPED_TRACE(n["type"].str() + " " + n["picture"].str());
    std::vector<std::string> expected = node_members;
    if (n["type"].str() == "bar") expected.push_back("percentage");
    EXPECT_EQ(n.keys(), expected);
  }
}

TEST_F(velkrin_test, LaunchDumpShowsTheStartedGame) {
  const auto d = last_dump("dump\n");
  EXPECT_EQ(d["t"].number(), 0);
  EXPECT_EQ(d["frame"].number(), 0);
  EXPECT_EQ(d["scene"].str(), "loading_screen");
  EXPECT_FALSE(d["paused"].boolean());
  EXPECT_FALSE(d["ended"].boolean());

  const auto& g = d["globals"];
  EXPECT_EQ(g["coin_store"].number(), 0);
  EXPECT_EQ(g["hint_store"].number(), 5);
  EXPECT_EQ(g["case_6_star_4_manage_3"].number(), 0);
  EXPECT_EQ(g["open_check"].number(), 0);
  EXPECT_EQ(g["Device_Resosultion_Height"].number(), 768);

  // A first run reads the 74 integers, each after a flush, and writes nothing.
  EXPECT_TRUE(d["store"].members().empty());
  EXPECT_EQ(d["store_counts"]["reads"].number(), 74);
  EXPECT_EQ(d["store_counts"]["flushes"].number(), 74);
  EXPECT_EQ(d["store_counts"]["writes"].number(), 0);

  const auto& audio = d["audio"];
  EXPECT_EQ(audio["music"].str(), "Bubble-Gum-Puzzler.mp3");
  EXPECT_TRUE(audio["playing"].boolean());
  EXPECT_NEAR(audio["music_volume"].number(), 0.4, 1e-6);
  EXPECT_EQ(audio["effects_volume"].number(), 1);
  EXPECT_TRUE(d["sounds"].items().empty());
  EXPECT_TRUE(d["ads"].items().empty());

  // The loading screen is never squeezed below a banner.
  EXPECT_EQ(d["layer"]["scale_x"].number(), 1);
  EXPECT_EQ(d["layer"]["scale_y"].number(), 1);

  const auto& nodes = d["nodes"].items();
  ASSERT_GE(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]["type"].str(), "scene");
  EXPECT_EQ(nodes[1]["type"].str(), "layer");
  const auto* bg = node_with_picture(d, "Loding_Screen_Landscape_Bg.png");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ((*bg)["type"].str(), "sprite");
  EXPECT_EQ((*bg)["world_x"].number(), 512);
  EXPECT_EQ((*bg)["world_y"].number(), 384);
}

TEST_F(velkrin_test, SoundsAndAdCallsAreThoseSinceThePreviousDump) {
  const auto dumps = run_script(std::string(tap_play) + "dump\ndump\n").dumps();
  ASSERT_EQ(dumps.size(), 2u);

  const auto& sounds = dumps[0]["sounds"].items();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].keys(), (std::vector<std::string>{"file", "t", "loop"}));
  EXPECT_EQ(sounds[0]["file"].str(), "button_sound.mp3");
  EXPECT_NEAR(sounds[0]["t"].number(), 10, 1e-6);
  EXPECT_FALSE(sounds[0]["loop"].boolean());

  const auto& ads = dumps[0]["ads"].items();
  ASSERT_FALSE(ads.empty());
  for (const auto& call : ads) {
    EXPECT_EQ(call.keys(), (std::vector<std::string>{"method", "args"}));
    EXPECT_TRUE(call["args"].is_array());
  }
  // The play button asks for the alert ad before the title screen's banners.
  EXPECT_EQ(ads[0]["method"].str(), "ShowAlertAD");

  EXPECT_TRUE(dumps[1]["sounds"].items().empty());
  EXPECT_TRUE(dumps[1]["ads"].items().empty());
}

// Into the first crime scene of case 1; `random` lines go before its last tap.
constexpr const char* to_case_board_scene = "tap 150 430\nwait 2\n";
constexpr const char* into_first_search = "tap 265.01 505.2\nwait 3\n";

// The panel's listed entries from left to right.
std::vector<std::string> listed_panel(const hostjson::value& dump) {
  std::vector<std::pair<double, std::string>> listed;
  for (const auto& n : dump["nodes"].items()) {
    if (n["picture"].str().starts_with("case_1_panel_object_") && n["opacity"].number() == 254) {
      listed.emplace_back(n["x"].number(), n["picture"].str());
    }
  }
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> names;
  for (const auto& [x, name] : listed) names.push_back(name);
  return names;
}

TEST_F(velkrin_test, RandomLinesComeBeforeTheSeededSequence) {
  auto panel = [](std::initializer_list<int> objects) {
    std::vector<std::string> names;
    for (int o : objects) names.push_back("case_1_panel_object_" + std::to_string(o) + ".png");
    return names;
  };
  auto listed_after = [&](const char* random, const char* seed) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const auto d = last_dump(std::string(tap_play) + to_case_board + to_case_board_scene + random +
                                 into_first_search + "dump\n",
                             {"--seed", seed});
    EXPECT_EQ(d["scene"].str(), "case_1");
    return listed_panel(d);
  };
  // The first fill draws one entry a frame, object number r % count + 1.
  EXPECT_EQ(listed_after("random 0 1 2 3 4\n", "1"), panel({1, 2, 3, 4, 5}));
  EXPECT_EQ(listed_after("random 4 3 2 1 0\n", "7"), panel({5, 4, 3, 2, 1}));

  // Unscripted, the seed alone decides, the same on every run.
  const auto seeded = listed_after("", "1");
  EXPECT_EQ(seeded.size(), 5u);
  EXPECT_EQ(listed_after("", "1"), seeded);
  EXPECT_NE(listed_after("", "2"), seeded);
}

TEST_F(velkrin_test, PictureFoundUnderTheAssetFolderIsDrawnAsItself) {
  // The loading screen's background, one flat colour, as the art would give it.
  const std::filesystem::path assets = root / "art";
  std::filesystem::create_directories(assets);
  const engine::rgb colour{40, 160, 90};
  host::image art;
  art.width = 1024;
  art.height = 768;
  for (int i = 0; i < art.width * art.height; ++i)
    art.rgba.insert(art.rgba.end(), {colour.r, colour.g, colour.b, 255});
  std::string error;
  ASSERT_TRUE(host::write_png(assets / "Loding_Screen_Landscape_Bg.png", host::view_of(art), error))
      << error;

  const auto r = run_script("wait 1\nshot frame.png\n", {"--assets", assets.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto picture = host::read_png(work / "frame.png");
  ASSERT_TRUE(picture.has_value());
  // The corner shows the picture itself, not a see-through box over black.
  const std::uint8_t* px = &picture->rgba[(40 * 1024 + 60) * 4];
  EXPECT_EQ(px[0], colour.r);
  EXPECT_EQ(px[1], colour.g);
  EXPECT_EQ(px[2], colour.b);
  EXPECT_EQ(r.err.find("missing picture Loding_Screen_Landscape_Bg.png"), std::string::npos);
}

TEST_F(velkrin_test, MissingPicturesAreToldInOneLine) {
  const auto r = run_script("dump\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  int lines = 0;
  std::string told;
  for (std::size_t at = 0; (at = r.err.find("velkrin: ", at)) != std::string::npos; ++at) {
    ++lines;
    told = r.err.substr(at, r.err.find('\n', at) - at);
  }
  EXPECT_EQ(lines, 1) << r.err;
  // How many, and where they were looked for.
  EXPECT_NE(told.find(" pictures are not in "), std::string::npos) << told;
  EXPECT_NE(told.find("assets"), std::string::npos) << told;
  EXPECT_EQ(r.err.find("missing picture "), std::string::npos) << r.err;
}

TEST_F(velkrin_test, DeviceHeightIsTheFrameHeightWhateverItsShape) {
  struct Case {
    const char* frame;
    double height;
  };
  const Case cases[] = {{"1024x768", 768}, {"1920x1080", 1080}, {"800x1280", 1280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const auto d = last_dump("dump\n", {"--frame", c.frame});
    EXPECT_EQ(d["globals"]["Device_Resosultion_Height"].number(), c.height);
  }
}

TEST_F(velkrin_test, TapOnTheRestingPlayButtonOpensTheTitleScreen) {
  struct Case {
    const char* frame;
    const char* tap;
    const char* scene;
  };
  const Case cases[] = {
      {"1024x768", "tap 501.183105 99.600189", "main_screen"},
      // Design points reach the same button on any device frame.
      {"1920x1080", "tap 501.183105 99.600189", "main_screen"},
      {"600x1000", "tap 501.183105 99.600189", "main_screen"},
      {"1024x768", "tap 900 600", "loading_screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " " + c.tap);
    const auto d =
        last_dump(std::string("wait 10\n") + c.tap + "\nframes 1\ndump\n", {"--frame", c.frame});
    EXPECT_EQ(d["scene"].str(), c.scene);
    bool clicked = false;
    for (const auto& s : d["sounds"].items())
      clicked = clicked || s["file"].str() == "button_sound.mp3";
    EXPECT_EQ(clicked, std::string(c.scene) == "main_screen");
  }
}

TEST_F(velkrin_test, TimeCountsFramesOfTheRunningLoop) {
  const auto dumps = run_script(
                         "wait 1\ndump\nframes 30\ndump\nbackground\nwait 2\ndump\n"
                         "foreground\nwait 0.5\ndump\n")
                         .dumps();
  ASSERT_EQ(dumps.size(), 4u);
  struct Want {
    double t, frame;
  };
  // In the background no frame runs at all.
  const Want want[] = {{1, 60}, {1.5, 90}, {1.5, 90}, {2, 120}};
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(dumps[i]["t"].number(), want[i].t, 1e-6);
    EXPECT_EQ(dumps[i]["frame"].number(), want[i].frame);
  }
}

TEST_F(velkrin_test, KeyLineIsBack) {
  struct Case {
    const char* way;
    const char* scene;
    bool ended;
  };
  const Case cases[] = {
      {"", "loading_screen", false},  // the loading screen has no key handler
      {"wait 3\n", "main_screen", true},
      {to_case_board, "main_screen", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const bool past_loading = *c.way != 0;
    const auto d =
        last_dump(std::string(past_loading ? tap_play : "") + c.way + "key\nframes 1\ndump\n");
    EXPECT_EQ(d["scene"].str(), c.scene);
    EXPECT_EQ(d["ended"].boolean(), c.ended);
  }
}

TEST_F(velkrin_test, DragScrollsTheCaseBoardByItsLength) {
  const char* const ways[] = {
      "drag 900 300 300 300 0.5\n",
      // The same drag, one touch phase a line.
      "down 900 300\nframes 1\nmove 600 300\nframes 1\nmove 300 300\nframes 1\n"
      "up 300 300\nframes 1\n",
  };
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    const auto dumps =
        run_script(std::string(tap_play) + to_case_board + "dump\n" + way + "dump\n").dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const auto* before = node_with_picture(dumps[0], "level_Case3.png");
    const auto* after = node_with_picture(dumps[1], "level_Case3.png");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(dumps[1]["scene"].str(), "level_screen");
    EXPECT_NEAR((*after)["world_x"].number() - (*before)["world_x"].number(), -600, 1e-3);
  }
}

TEST_F(velkrin_test, ShotWritesThePictureOfTheFrameAsTheWindowDraws) {
  struct Case {
    const char* frame;
    int width, height;
  };
  const Case cases[] = {{"1024x768", 1024, 768}, {"640x480", 640, 480}, {"800x1280", 800, 1280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const auto r = run_script("wait 1\nshot frame.png\n", {"--frame", c.frame});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto picture = host::read_png(work / "frame.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);

    // Near the top-left corner only the missing background shows: its box colour
    // over the black frame, wherever the corner lands in device pixels.
    const engine::rgb box = host::placeholder_colour("Loding_Screen_Landscape_Bg.png");
    const int x = c.width * 60 / 1024, y = c.height * 40 / 768;
    const std::uint8_t* px = &picture->rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
    const unsigned want[] = {box.r, box.g, box.b};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], want[k] * host::placeholder_fill_alpha, 2) << k;
  }
}

TEST_F(velkrin_test, BadLineFailsNamingItsNumber) {
  struct Case {
    const char* script;
    const char* line;  // in the message
    std::size_t dumps_before;
    bool piped = false;  // fed through standard input
  };
  const Case cases[] = {
      {"dump\nfly away\n", "line 2:", 1},
      {"# a comment\n\nwait soon\n", "line 3:", 0},
      {"tap 100\n", "line 1:", 0},
      {"tap 100 up\n", "line 1:", 0},
      {"wait -1\n", "line 1:", 0},
      {"frames 1.5\n", "line 1:", 0},
      {"store coin_store plenty\n", "line 1:", 0},
      {"store coin_store\n", "line 1:", 0},
      {"store coin\x01store 3\n", "line 1:", 0},
      {"random 1 -2\n", "line 1:", 0},
      {"ads sometimes\n", "line 1:", 0},
      {"dump now\n", "line 1:", 0},
      {"launch\ndump\nlaunch\n", "line 3:", 1},
      {"background\nlaunch\n", "line 1:", 0},
      {"dump\nshot no-such-folder/frame.png\n", "line 2:", 1},
      {"dump\nfly away\n", "standard input line 2:", 1, true},
      // A set-up line waiting for the launch is named by its own number.
      {"store coin_store lots\nlaunch\n", "standard input line 1:", 0, true},
      {"store coin_store lots\ndump\n", "standard input line 1:", 0, true},
      {"store coin_store lots\n", "standard input line 1:", 0, true},
      {"store coin_store 1\nwait soon\n", "standard input line 2:", 0, true},
      {"dump\nlaunch\n", "standard input line 2:", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto r = c.piped ? run_piped(c.script) : run_script(c.script);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_EQ(r.out_lines().size(), c.dumps_before);
  }
}

// A message never passes a script's bytes on raw: control characters and bytes that
// are not UTF-8 are escaped, and a long word is cut short.
TEST_F(velkrin_test, ABadLineIsQuotedEscapedAndCutShort) {
  struct Case {
    const char* name;
    std::string script;
    std::string shown;  // in the message
  };
  const Case cases[] = {
      {"NUL and 0xFF", "fl\0y\xff away\n"s, "unknown command 'fl\\x00y\\xff'"},
      {"a terminal escape", "wait \x1b[2J\n", "'\\x1b[2J'"},
      {"a C1 control",
       "wait \xc2\x9b"
       "2J\n",
       "'\\xc2\\x9b2J'"},
      {"a cut-off UTF-8 letter", "wait \xc3\n", "'\\xc3'"},
      {"a backslash", "wait a\\x00\n", "'a\\\\x00'"},
      {"letters of any script", "wait f\xc3\xbcnf\n", "'f\xc3\xbcnf'"},
      {"a megabyte", std::string(1 << 20, 'z') + "\n", "... (1048576 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run_script(c.script);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("line 1: "), std::string::npos) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err.substr(0, 400);
    const std::string message = r.err.substr(r.err.rfind("velkrin: "));
    EXPECT_LT(message.size(), 300u);
    for (char ch : message) {
      const auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 || u == '\n') << "a raw control byte " << int(u);
      EXPECT_NE(u, 0xff);
    }
  }
}

// However long a line, it is read in time in proportion to its length, and one
// past the longest a script may have (1 MB) stops the script; from a pipe it is
// refused before the rest of it is read.
TEST_F(velkrin_test, ALinePastAMegabyteIsRefusedAsTooLong) {
  const std::size_t megabyte = std::size_t{1} << 20;
  struct Case {
    const char* name;
    std::string script;
    bool piped;
    std::string said;  // in the message
  };
  const Case cases[] = {
      {"a megabyte, piped", std::string(megabyte, 'z') + "\n", true,
       "standard input line 1: unknown command 'zz"},
      {"a byte more, piped", std::string(megabyte + 1, 'z') + "\n", true,
       "standard input line 1: too long: more than 1048576 bytes"},
      {"forty megabytes after a dump, piped", "dump\n" + std::string(40 * megabyte, 'z') + "\n",
       true, "standard input line 2: too long: more than 1048576 bytes"},
      {"a byte more, in a file", "dump\n" + std::string(megabyte + 1, 'z') + "\n", false,
       "line 2: too long: more than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = c.piped ? run_piped(c.script) : run_script(c.script);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 1000u);
    EXPECT_EQ(r.out_lines().size(), c.script.starts_with("dump") ? 1u : 0u);
  }
  // From a pipe that stays open the program stops reading once the line is past
  // the limit: most of a 64 MB line is never taken in.
  hosttest::run_request r;
  r.args = {"--headless", "--data", data.string(), "--script", "-"};
  r.cwd = work;
  hosttest::live_run live(r);
  EXPECT_LT(live.send(std::string(64 * megabyte, 'z')), 4 * megabyte);
  EXPECT_EQ(live.finish(), 1);
}

// A script file is held to the same limit as it is read: a file or a device without
// line breaks is refused at its first megabyte, soon and in little memory.
TEST_F(velkrin_test, AScriptFilePastAMegabyteALineIsRefusedAsItIsRead) {
  const auto sparse = root / "sparse.txt";
  std::ofstream(sparse) << "dump\n";
  // A line of 4 GB of zero bytes that takes no room on the disk.
  std::filesystem::resize_file(sparse, std::uintmax_t{4} << 30);
  struct Case {
    std::filesystem::path script;
    const char* line;
    std::size_t dumps;
  };
  const Case cases[] = {{"/dev/zero", "line 1", 0}, {sparse, "line 2", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    hosttest::run_request r;
    r.args = {"--headless", "--data", data.string(), "--script", c.script.string()};
    r.cwd = work;
    r.time_limit = std::chrono::seconds(30);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer cannot run within an address-space limit.
    r.address_space = 512u << 20;
#endif
    const auto result = hosttest::run(r);
    EXPECT_EQ(result.exit_code, 1) << result.err.substr(0, 400);
    EXPECT_NE(result.err.find("velkrin: " + c.script.string() + " " + c.line +
                              ": too long: more than 1048576 bytes\n"),
              std::string::npos)
        << result.err.substr(0, 400);
    EXPECT_EQ(result.out_lines().size(), c.dumps);
  }
}

// A script that cannot be read is named with the system's reason, and nothing runs.
TEST_F(velkrin_test, AScriptThatCannotBeReadIsToldWhy) {
  std::filesystem::create_directories(root / "folder");
  std::ofstream(root / "plain.txt") << "dump\n";
  // Root reads a file of its own whatever its mode; a write-only setting of the
  // kernel it cannot.
  std::filesystem::path unreadable = "/proc/sys/vm/drop_caches";
  if (::geteuid() != 0) {
    unreadable = root / "unreadable.txt";
    std::ofstream(unreadable) << "dump\n";
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  }
  struct Case {
    std::filesystem::path script;
    const char* why;
  };
  std::vector<Case> cases = {
      {root / "folder", "Is a directory"},
      {root / "missing.txt", "No such file or directory"},
      {root / "plain.txt" / "x", "Not a directory"},
  };
  // A system without that setting has no file that root cannot read.
  if (!std::ifstream(unreadable).is_open()) cases.push_back({unreadable, "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto r = run_script("", {"--script", c.script.string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "velkrin: cannot read the script " + c.script.string() + ": " + c.why + "\n");
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(velkrin_test, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const std::string bom = "\xef\xbb\xbf";
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "piped" : "file");
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const std::string script = bom + "store coin_store 40\nlaunch\ndump\n";
    const auto r = piped ? run_piped(script) : run_script(script);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["globals"]["coin_store"].number(), 40) << "the launch line was seen";
  }
  // Only the first line may start with one.
  const auto r = run_script("dump\n" + bom + "dump\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("line 2: unknown command"), std::string::npos) << r.err;
}

TEST_F(velkrin_test, ShotWantsAFileNameEndingInPng) {
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {{"frame.jpg", false},     {"frame", false},    {"png", false},
                        {"frame.png.txt", false}, {"frame.png", true}, {"FRAME.PNG", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run_script(std::string("dump\nshot ") + c.name + "\n");
    EXPECT_EQ(r.exit_code, c.taken ? 0 : 1) << r.err;
    EXPECT_EQ(std::filesystem::exists(work / c.name), c.taken);
    if (!c.taken) {
      EXPECT_NE(r.err.find(std::string("line 2: 'shot' wants a file name ending in .png, not '") +
                           c.name + "'"),
                std::string::npos)
          << r.err;
    }
  }
}

// Less memory than a frame's pixels, or than what is drawn on them, take: the run
// says so and exits 1 (not a crash inside SDL), and a usual frame draws within the
// same limit.
TEST_F(velkrin_test, AFrameThatCannotBeDrawnInItsMemoryEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run within an address-space limit";
#endif
  struct Case {
    const char* frame;
    const char* why;
  };
  const Case cases[] = {
      {"16384x16384", "its pixels cannot be had"},
      // They can, but not the working copy SDL's software renderer stretches the
      // loading screen's full-frame picture through.
      {"8192x8192", "what is drawn on it cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + ": " + c.why);
    const auto r = run_script("wait 1\nshot frame.png\n", {"--frame", c.frame}, 512u << 20);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("line 2: cannot make a drawing surface of "s + c.frame + " pixels: "),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(work / "frame.png"));
  }
  const auto usual = run_script("wait 1\nshot frame.png\n", {}, 512u << 20);
  EXPECT_EQ(usual.exit_code, 0) << usual.err;
}

// The window under a limit ends as a shot does: its painter cannot make the
// textures of a 16384 x 16384 frame's boxes within 150 MB.
TEST_F(velkrin_test, AWindowThatCannotDrawItsFrameEndsWithTheShotsMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run within an address-space limit";
#endif
  hosttest::virtual_display display;
  if (!display.ready()) GTEST_SKIP() << "no display, and Xvfb could not be started";
  const auto script = root / "scenario.txt";
  std::ofstream(script) << "wait 1\ndump\n";
  auto run_window = [&](const char* frame) {
    hosttest::run_request r;
    r.args = {"--data", data.string(), "--frame", frame, "--script", script.string()};
    r.cwd = work;
    // Mesa's GL driver dies inside its own start under such a limit; SDL's software
    // renderer is what the window has on a machine without one.
    r.env = {{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    r.address_space = 150u << 20;
    return hosttest::run(r);
  };
  const auto r = run_window("16384x16384");
  EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  // One line, naming the line the script had reached.
  const std::string said = "velkrin: " + script.string() +
                           " line 1: cannot make a drawing surface of 16384x16384 pixels: ";
  const auto at = r.err.find(said);
  EXPECT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("velkrin: ", at + 1), std::string::npos) << r.err;
  const auto usual = run_window("1024x768");
  EXPECT_EQ(usual.exit_code, 0) << usual.err;
  EXPECT_EQ(usual.out_lines().size(), 1u) << usual.err;
}

// A script shown in the window that is stopped before its end (SDL turns SIGTERM
// and SIGINT into the window's close) fails, naming the line it had reached, and
// what comes after never runs; play that the person ends is no fault.
TEST_F(velkrin_test, AWindowedScriptStoppedBeforeItsEndFailsNamingItsLine) {
  hosttest::virtual_display display;
  if (!display.ready()) GTEST_SKIP() << "no display, and Xvfb could not be started";
  const auto script = root / "scenario.txt";
  const std::string file = "velkrin: " + script.string();
  const std::string stopped =
      "stopped before the end of the script (the window was closed or told to quit)\n";
  struct Case {
    const char* name;
    std::string script;
    bool piped;  // fed through standard input, which stays open
    int signal;
    std::string told;  // empty: play without a script, which the signal ends well
  };
  const Case cases[] = {
      {"a wait, SIGTERM", "dump\nwait 600\ndump\n", false, SIGTERM, file + " line 2: " + stopped},
      {"a wait, SIGINT", "dump\nwait 600\ndump\n", false, SIGINT, file + " line 2: " + stopped},
      {"a drag, SIGTERM", "dump\ndrag 100 100 900 600 600\ndump\n", false, SIGTERM,
       file + " line 2: " + stopped},
      {"waiting for a line, SIGTERM", "dump\n", true, SIGTERM,
       "velkrin: standard input: after line 1, " + stopped},
      {"play, SIGTERM", "", false, SIGTERM, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::run_request r;
    r.args = {"--data", data.string(), "--frame", "640x480"};
    if (!c.script.empty()) {
      std::ofstream(script) << c.script;
      r.args.insert(r.args.end(), {"--script", c.piped ? "-" : script.string()});
    }
    r.cwd = work;
    r.time_limit = std::chrono::seconds(30);
#if defined(__SANITIZE_ADDRESS__)
    // What SDL's video start leaves to the system libraries (D-Bus, the GL driver
    // it unloads) is theirs to keep, not a leak of ours, and would fail the exit code.
    r.env = {{"LSAN_OPTIONS", "detect_leaks=0"}};
#endif
    hosttest::live_run game(r);
    if (c.piped) game.send(c.script);
    // The launch comes once the window is open, and SDL's handlers of the signals with it.
    for (auto line = game.read_error_line(); line && *line != "D/main: start_hook";
         line = game.read_error_line()) {
    }
    game.signal(c.signal);
    // To the program's end, with standard input still open: its end would end a
    // piped script as well.
    std::string errors;
    while (auto line = game.read_error_line()) errors += *line + "\n";
    EXPECT_EQ(game.finish(), c.told.empty() ? 0 : 1) << errors;
    std::vector<std::string> dumps;
    while (auto line = game.read_line()) dumps.push_back(*line);
    if (!c.told.empty()) {
      EXPECT_NE(errors.find(c.told), std::string::npos) << errors;
    } else {
      EXPECT_EQ(errors.find("stopped"), std::string::npos) << errors;
    }
    EXPECT_EQ(dumps.size(), c.script.empty() ? 0u : 1u);
  }
}

// A settings file with values outside their ranges, as a hand edit might leave it.
TEST_F(velkrin_test, ProgressOutsideItsRangeIsReadAsTheNearestValueAndReportedOnce) {
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.txt")
      << "int coin_store -40\nint hint_store 12\nint star_manage_1 250\nint star_manage_2 60\n";
  const auto r = run_script("dump\nwait 20\ndump\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u);
  for (const auto& d : dumps) {
    EXPECT_EQ(d["globals"]["coin_store"].number(), 0);
    EXPECT_EQ(d["globals"]["hint_store"].number(), 12);
    EXPECT_EQ(d["globals"]["star_manage_1"].number(), 100);
    EXPECT_EQ(d["globals"]["star_manage_2"].number(), 60);
    EXPECT_EQ(d["store"]["star_manage_1"].number(), 100);
  }
  const std::string file = (data / "settings.txt").string();
  for (const char* key : {"coin_store", "star_manage_1"}) {
    const std::string about = "\"" + file + "\": " + key;
    const auto at = r.err.find(about);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(about, at + 1), std::string::npos) << "reported twice\n" << r.err;
  }
  EXPECT_EQ(r.err.find("hint_store"), std::string::npos) << r.err;
}

// Under a file-size limit (ulimit -f 0) a write fails as it does on a full disk:
// the store says so once, naming the file, the game plays on with its values in
// memory, and the file on disk stays as it was; a shot that cannot be written ends
// the script with its message.
TEST_F(velkrin_test, AFileSizeLimitFailsAWriteAsAFullDiskDoes) {
  std::filesystem::create_directories(data);
  const std::string before = "int coin_store 40\n";
  std::ofstream(data / "settings.txt") << before;
  const auto script = root / "scenario.txt";
  std::ofstream(script)
      << "store coin_store 45\nlaunch\nstore hint_store 3\ndump\nshot frame.png\n";
  hosttest::run_request r;
  r.args = {"--headless", "--data", data.string(), "--script", script.string()};
  r.cwd = work;
  r.file_size = 0;
  const auto result = hosttest::run(r);

  EXPECT_EQ(result.exit_code, 1) << result.err;
  const std::string failed = "settings: cannot write \"" + (data / "settings.txt").string() + "\"";
  const auto at = result.err.find(failed);
  EXPECT_NE(at, std::string::npos) << result.err;
  EXPECT_NE(result.err.find("File too large", at), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("settings:", at + 1), std::string::npos) << "reported twice\n"
                                                                     << result.err;
  EXPECT_NE(result.err.find("line 5: cannot write 'frame.png'"), std::string::npos) << result.err;
  const auto dumps = result.dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["globals"]["coin_store"].number(), 45);
  EXPECT_EQ(dumps[0]["store"]["hint_store"].number(), 3);

  std::ifstream in(data / "settings.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  for (const auto& e : std::filesystem::directory_iterator(data))
    EXPECT_EQ(e.path().filename(), "settings.txt");
  EXPECT_TRUE(std::filesystem::is_empty(work));
}

// A dump or a shot that cannot be written whole (a full disk, a file-size limit met
// in the middle of a line) ends the run with exit 1 and one line naming the
// script's line.
TEST_F(velkrin_test, AnOutputThatCannotBeWrittenWholeEndsTheRunInOneLine) {
  const std::size_t one_dump = run_script("dump\n").out.size();
  ASSERT_GT(one_dump, 1000u);
  const auto script = root / "scenario.txt";
  // A shot's file must end in .png; a failed shot removes the link, not the device.
  std::filesystem::create_symlink("/dev/full", work / "full.png");
  struct Case {
    const char* name;
    std::string script;
    bool piped;
    std::filesystem::path out;         // where standard output goes; empty: a pipe
    std::optional<std::size_t> limit;  // on the size of a file written
    std::string told;                  // after the script's name
  };
  const Case cases[] = {
      {"a dump to a full disk", "dump\n", false, "/dev/full", std::nullopt,
       " line 1: cannot write the dump: No space left on device"},
      {"a dump to a full disk, piped", "dump\n", true, "/dev/full", std::nullopt,
       " line 1: cannot write the dump: No space left on device"},
      {"a dump cut by a file-size limit", "dump\n", false, root / "out.json", 2048,
       " line 1: cannot write the dump: File too large"},
      {"the second dump cut", "dump\ndump\n", false, root / "out.json", one_dump + 100,
       " line 2: cannot write the dump: File too large"},
      {"a shot to a full disk", "dump\nshot full.png\n", false, "", std::nullopt,
       " line 2: cannot write 'full.png': No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(script) << c.script;
    hosttest::run_request r;
    r.args = {"--headless", "--data", data.string(), "--script", c.piped ? "-" : script.string()};
    if (c.piped) r.input = c.script;
    r.cwd = work;
    r.out_file = c.out;
    r.file_size = c.limit;
    const auto result = hosttest::run(r);
    EXPECT_EQ(result.exit_code, 1) << result.err;
    // The start hook's debug line and the missing pictures aside.
    std::vector<std::string> told;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);) {
      if (line != "D/main: start_hook" && line.find("first screen's pictures") == std::string::npos)
        told.push_back(line);
    }
    const std::string name = c.piped ? "standard input" : script.string();
    EXPECT_EQ(told, std::vector<std::string>{"velkrin: " + name + c.told}) << result.err;
  }
}

// Two copies of the game never share a data folder's progress: a second start on
// a folder in use ends at once, saying so; the first plays and saves on, and once
// it has ended the folder is free again.
TEST_F(velkrin_test, ASecondCopyOnTheSameDataFolderEndsAtItsStart) {
  hosttest::run_request r;
  r.args = {"--headless", "--data", data.string(), "--script", "-"};
  r.cwd = work;
  hosttest::live_run first(r);
  first.send("dump\n");
  ASSERT_TRUE(first.read_line().has_value()) << "the first copy runs";

  const auto second = run_script("store coin_store 99\ndump\n");
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err,
            "velkrin: another copy of the game uses the data folder \"" + data.string() + "\"\n");
  EXPECT_TRUE(second.out.empty());

  first.send("store coin_store 12\ndump\n");
  const auto line = first.read_line();
  ASSERT_TRUE(line.has_value());
  const auto d = hostjson::parse(*line);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)["store"]["coin_store"].number(), 12);
  EXPECT_EQ(first.finish(), 0);

  const auto after = last_dump("dump\n");
  EXPECT_EQ(after["globals"]["coin_store"].number(), 12);
}

// A data folder given as a link that points nowhere is named and said to be one,
// wherever its chain of links ends; a link to a folder is followed.
TEST_F(velkrin_test, ADataFolderThatIsALinkToNothingIsSaidToBeOne) {
  std::filesystem::create_directories(root / "folder");
  struct Case {
    const char* link;
    const char* to;
    const char* said;  // after the folder's name; empty: the run works
  };
  const Case cases[] = {
      {"to_nothing", "nowhere", "it is a symbolic link that points nowhere (to \"nowhere\")"},
      {"to_a_link_to_nothing", "to_nothing",
       "it is a symbolic link that points nowhere (to \"to_nothing\")"},
      {"to_a_folder", "folder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const auto link = root / c.link;
    std::filesystem::create_symlink(c.to, link);
    hosttest::run_request r;
    r.args = {"--headless", "--data", link.string(), "--script", "-"};
    r.input = "dump\n";
    r.cwd = work;
    const auto result = hosttest::run(r);
    if (*c.said) {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.err,
                "velkrin: cannot make the data folder \"" + link.string() + "\": " + c.said + "\n");
    } else {
      EXPECT_EQ(result.exit_code, 0) << result.err;
    }
  }
}

TEST_F(velkrin_test, StoreSurvivesTwoRunsOnOneDataFolder) {
  const auto first =
      run_script("store hint_store 9\nstore level2 true\nstore case_2_star_manage_1 70\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;

  const auto d = last_dump("dump\n");
  EXPECT_EQ(d["store"]["hint_store"].number(), 9);
  EXPECT_TRUE(d["store"]["level2"].is_bool());
  EXPECT_TRUE(d["store"]["level2"].boolean());
  EXPECT_EQ(d["store"]["case_2_star_manage_1"].number(), 70);
  // The second launch loads what the first run left.
  EXPECT_EQ(d["globals"]["hint_store"].number(), 9);
  EXPECT_EQ(d["globals"]["case_2_star_manage_1"].number(), 70);
  EXPECT_EQ(d["store_counts"]["writes"].number(), 0);
}

TEST_F(velkrin_test, LinesBeforeLaunchRunBeforeTheStartHook) {
  struct Case {
    const char* script;
    double coins_loaded;
  };
  const Case cases[] = {
      {"store coin_store 40\nlaunch\ndump\n", 40},
      // Without a launch line the game starts first, so it reads the old value.
      {"store coin_store 40\ndump\n", 0},
      {"ads banner-height 96\n# set up\n\nstore coin_store 40\nrandom 3\nlaunch\ndump\n", 40},
  };
  // Standard input cannot be read ahead, yet a script means the same there.
  for (const bool piped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(piped ? "piped: " : "file: ") + c.script);
      std::error_code ec;
      std::filesystem::remove_all(data, ec);
      const auto r = piped ? run_piped(c.script) : run_script(c.script);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      const auto dumps = r.dumps();
      ASSERT_EQ(dumps.size(), 1u);
      const auto& d = dumps.back();
      EXPECT_EQ(d["globals"]["coin_store"].number(), c.coins_loaded);
      EXPECT_EQ(d["store"]["coin_store"].number(), 40);
      // What the script set up is not counted as the game's own writing.
      EXPECT_EQ(d["store_counts"]["writes"].number(), 0);
    }
  }
}

TEST_F(velkrin_test, AdsLinesSetWhatTheAdClassAnswers) {
  struct Case {
    const char* ads;
    double scale_y;  // of the title screen's layer, squeezed below the banner
    bool calls;
  };
  const Case cases[] = {
      {"ads banner-height 96\n", 1 - 96.0 / 768, true},
      {"ads banner-height null\n", 1, true},
      {"ads absent\n", 1, false},
      {"ads absent\nads present\n", 1, true},
      // Nothing on these screens asks whether an ad has loaded.
      {"ads loaded YES\n", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    const auto d = last_dump(std::string(c.ads) + tap_play + "wait 1.5\ndump\n");
    EXPECT_EQ(d["scene"].str(), "main_screen");
    EXPECT_NEAR(d["layer"]["scale_y"].number(), c.scale_y, 1e-5);
    EXPECT_EQ(!d["ads"].items().empty(), c.calls);
  }
}

TEST_F(velkrin_test, StandardInputIsAnsweredLineByLine) {
  hosttest::run_request r;
  r.args = {"--headless", "--data", data.string(), "--script", "-"};
  r.cwd = work;
  hosttest::live_run game(r);

  // Each dump comes back before the next line is sent.
  game.send("store coin_store 12\n");
  game.send("dump\n");
  auto first = game.read_line();
  ASSERT_TRUE(first.has_value());
  auto d = hostjson::parse(*first);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)["scene"].str(), "loading_screen");
  // No launch line came before the dump, so the game launched first, as it does
  // for such a script in a file, and the set-up line ran after it.
  EXPECT_EQ((*d)["globals"]["coin_store"].number(), 0);
  EXPECT_EQ((*d)["store"]["coin_store"].number(), 12);

  game.send("wait 2\ndump\n");
  auto second = game.read_line();
  ASSERT_TRUE(second.has_value());
  d = hostjson::parse(*second);
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR((*d)["t"].number(), 2, 1e-6);
  EXPECT_EQ(game.finish(), 0);
}

TEST_F(velkrin_test, RunWritesOnlyIntoItsDataFolder) {
  struct Case {
    const char* xdg;  // relative to the test's folder; empty: unset
    const char* folder;
    const char* untouched;
  };
  const Case cases[] = {
      {"xdg", "xdg/velkrin", "home"},
      {"", "home/.local/share/velkrin", "xdg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const auto script = root / "scenario.txt";
    std::ofstream(script) << "store coin_store 3\nwait 1\n";
    hosttest::run_request r;
    r.args = {"--headless", "--script", script.string()};
    r.cwd = work;
    r.env = {{"HOME", (root / "home").string()},
             {"XDG_DATA_HOME",
              *c.xdg ? std::optional<std::string>((root / c.xdg).string()) : std::nullopt}};
    const auto result = hosttest::run(r);
    ASSERT_EQ(result.exit_code, 0) << result.err;

    EXPECT_TRUE(std::filesystem::is_directory(root / c.folder));
    EXPECT_FALSE(std::filesystem::is_empty(root / c.folder));
    EXPECT_TRUE(std::filesystem::is_empty(work));
    EXPECT_FALSE(std::filesystem::exists(root / c.untouched));
    std::error_code ec;
    std::filesystem::remove_all(root / "xdg", ec);
    std::filesystem::remove_all(root / "home", ec);
  }
}

// Without a display the window cannot be had, and a person could give no input:
// play without a script ends at once, saying what the window needs and how to play
// without one, while a script runs headless, asked for or not.
TEST_F(velkrin_test, WithoutADisplayOnlyAScriptRuns) {
  const auto script = root / "scenario.txt";
  std::ofstream(script) << "dump\n";
  const std::string needs_display =
      "velkrin: cannot open the window (neither DISPLAY nor WAYLAND_DISPLAY is set): it needs a "
      "display (DISPLAY or WAYLAND_DISPLAY, or a virtual X server such as Xvfb); --headless "
      "--script FILE plays without one\n";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::size_t dumps;
    const char* said;  // in the error stream; empty: nothing about a display
  };
  const Case cases[] = {
      {{}, 1, 0, needs_display.c_str()},
      {{"--script", script.string()},
       0,
       1,
       "velkrin: no display (neither DISPLAY nor "
       "WAYLAND_DISPLAY is set); running headless\n"},
      {{"--headless", "--script", script.string()}, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "play" : c.args[0]);
    hosttest::run_request r;
    r.args = {"--data", data.string()};
    r.args.insert(r.args.end(), c.args.begin(), c.args.end());
    r.cwd = work;
    r.env = {{"DISPLAY", std::nullopt},
             {"WAYLAND_DISPLAY", std::nullopt},
             {"SDL_VIDEODRIVER", std::nullopt}};
    r.time_limit = std::chrono::seconds(30);
    const auto result = hosttest::run(r);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.out_lines().size(), c.dumps);
    if (c.exit_code != 0) {
      EXPECT_EQ(result.err, c.said);
    } else if (*c.said) {
      EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    } else {
      EXPECT_EQ(result.err.find("display"), std::string::npos) << result.err;
    }
  }
}

TEST_F(velkrin_test, BadOptionsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frame", "0x768"}, {"--frame", "wide"}, {"--seed", "-3"}, {"--script"}, {"--fast"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    hosttest::run_request r;
    r.args = args;
    r.args.insert(r.args.begin(), {"--headless", "--data", data.string()});
    r.cwd = work;
    const auto result = hosttest::run(r);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("velkrin:"), std::string::npos);
  }
}

}  // namespace
