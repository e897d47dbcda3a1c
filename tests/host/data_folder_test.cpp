// The data folder and its settings file as the velkrin program meets them: a file
// far too large, a folder taken away during play, a link on the way that points
// nowhere, values past every range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/json_reader.h"
#include "tests/host/velkrin_run.h"

namespace {

namespace fs = std::filesystem;
using hosttest::velkrin_test;

// From the start to case 1's search, its first object not yet found.
constexpr const char* to_the_search =
    "launch\nframes 523\ntap 501.1831 99.60019\nframes 152\ntap 512 97.2\nframes 2\n"
    "tap 150 430\nframes 2\ntap 265.01 505.2\nframes 2\ndump\n";
// Finds of case 1's objects: each wins coins, which the game saves at once.
constexpr const char* first_find = "tap 71.21 346.8\nframes 217\ndump\n";
constexpr const char* second_find = "tap 993.35 194.4\nframes 217\ndump\n";

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What a live run said on its error stream, once it has finished.
std::string error_text(hosttest::live_run& run) {
  std::string text;
  while (auto line = run.read_error_line()) text += *line + '\n';
  return text;
}

// The next line of a live run, read as a dump.
hostjson::value next_dump(hosttest::live_run& run) {
  const auto line = run.read_line();
  EXPECT_TRUE(line.has_value()) << "the run answered nothing";
  const auto d = line ? hostjson::parse(*line) : std::nullopt;
  EXPECT_TRUE(d.has_value()) << (line ? *line : "");
  return d ? *d : hostjson::value{};
}

class data_folder_test : public velkrin_test {
 protected:
  hosttest::run_request piped(const fs::path& folder) const {
    hosttest::run_request r;
    r.args = {"--headless", "--data", folder.string(), "--script", "-"};
    r.cwd = work;
    return r;
  }
  // What the folder held when the game started on it, and where it is taken to.
  const std::string before = "int hint_store 7\n";
  fs::path away() const { return root / "away"; }
  // The run goes on into the search; then its folder is renamed away.
  void play_on_as_the_folder_goes(hosttest::live_run& run) const {
    run.send(to_the_search);
    ASSERT_EQ(next_dump(run)["scene"].str(), "case_1");
    fs::rename(data, away());
  }
  std::string refused() const {
    return "velkrin: another copy of the game uses the data folder \"" + data.string() + "\"\n";
  }
};

// A settings file of gigabytes (a hole, here) is damage: it is reported once and
// never read, the game starts as on a first run, quickly and within a gigabyte of
// memory, and the first write renames it aside whole, copying nothing.
TEST_F(data_folder_test, ASettingsFileOfGigabytesIsMovedAsideUnread) {
  fs::create_directories(data);
  const fs::path file = data / "settings.txt";
  { std::ofstream(file) << "int coin_store 40\n"; }
  constexpr std::uintmax_t size = std::uintmax_t{6} << 30;
  fs::resize_file(file, size);
#if defined(__SANITIZE_ADDRESS__)
  const std::size_t memory = 0;  // AddressSanitizer cannot run within an address-space limit
#else
  const std::size_t memory = std::size_t{1} << 30;
#endif
  const auto r = run_script("dump\nstore hint_store 3\ndump\n", {}, memory);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(count_of(r.err, "settings:"), 1u) << r.err;
  EXPECT_NE(r.err.find("settings: cannot read \"" + file.string() +
                       "\": it is larger than 4 MiB, far more than a settings file holds; "
                       "starting without its values, and it is moved aside before the first "
                       "write\n"),
            std::string::npos)
      << r.err;
  const auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["globals"]["coin_store"].number(), 0);
  EXPECT_EQ(dumps[1]["store"]["hint_store"].number(), 3);
  EXPECT_EQ(fs::file_size(data / "settings.txt.damaged-1"), size);
  EXPECT_LT(fs::file_size(file), 4096u);
}

// The folder the game started on is renamed away during play. The game's next
// write makes the folder anew and locks it first, so a second copy on the path is
// refused; the folder taken away keeps what it held.
TEST_F(data_folder_test, AFolderTakenAwayDuringPlayIsMadeAnewAndLockedBeforeTheNextWrite) {
  fs::create_directories(data);
  { std::ofstream(data / "settings.txt") << before; }
  hosttest::live_run first(piped(data));
  ASSERT_NO_FATAL_FAILURE(play_on_as_the_folder_goes(first));

  first.send(first_find);
  const auto found = next_dump(first);
  EXPECT_EQ(found["globals"]["coin_store"].number(), 25);
  EXPECT_GT(found["store_counts"]["writes"].number(), 0) << "the game wrote";
  const std::string saved = read_text(data / "settings.txt");
  EXPECT_NE(saved.find("int coin_store 25\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("int hint_store 7\n"), std::string::npos) << saved;
  EXPECT_EQ(read_text(away() / "settings.txt"), before);

  const auto second = run_script("store coin_store 99\ndump\n");
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err, refused());
  EXPECT_TRUE(second.out.empty());
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(last_dump("dump\n")["globals"]["coin_store"].number(), 25);
}

// While the folder was away a second copy started on the path and holds it. The
// first never writes into that copy's folder: it says so once and plays on with its
// values in memory.
TEST_F(data_folder_test, AFolderTakenByAnotherCopyDuringPlayIsNeverWrittenInto) {
  fs::create_directories(data);
  { std::ofstream(data / "settings.txt") << before; }
  hosttest::live_run first(piped(data));
  ASSERT_NO_FATAL_FAILURE(play_on_as_the_folder_goes(first));
  hosttest::live_run second(piped(data));
  second.send("dump\n");
  ASSERT_TRUE(second.read_line().has_value()) << "the second copy runs";

  first.send(first_find);
  EXPECT_EQ(next_dump(first)["globals"]["coin_store"].number(), 25);
  first.send(second_find);
  const auto later = next_dump(first);
  EXPECT_EQ(later["globals"]["coin_store"].number(), 50);
  EXPECT_EQ(later["store"]["coin_store"].number(), 50);
  EXPECT_EQ(later["store"]["hint_store"].number(), 7);
  EXPECT_EQ(first.finish(), 0);

  const std::string said = error_text(first);
  EXPECT_EQ(count_of(said, "settings:"), 1u) << said;
  EXPECT_NE(said.find("settings: another copy of the game has taken the data folder \"" +
                      data.string() + "\"; values are kept in memory only\n"),
            std::string::npos)
      << said;
  EXPECT_TRUE(fs::is_empty(data)) << "the first copy wrote into the second's folder";
  EXPECT_EQ(read_text(away() / "settings.txt"), before);
  EXPECT_EQ(second.finish(), 0);
}

// A link above the data folder that points nowhere is named and said to be one, as
// one in the folder's own place is; the system would say only "File exists".
TEST_F(data_folder_test, ADanglingLinkAboveTheDataFolderIsNamed) {
  const fs::path link = root / "gone";
  fs::create_symlink("nowhere", link);
  fs::create_directories(root / "home" / ".local");
  const fs::path share = root / "home" / ".local" / "share";
  fs::create_symlink(root / "no_share", share);
  struct Case {
    const char* name;
    std::vector<std::string> options;  // after --headless
    decltype(hosttest::run_request::env) env;
    fs::path folder, dangling, to;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", {}, {{"XDG_DATA_HOME", link.string()}}, link / "velkrin", link, "nowhere"},
      {"~/.local/share",
       {},
       {{"XDG_DATA_HOME", std::nullopt}, {"HOME", (root / "home").string()}},
       share / "velkrin",
       share,
       root / "no_share"},
      {"a folder above --data",
       {"--data", (link / "a" / "b").string()},
       {},
       link / "a" / "b",
       link,
       "nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::run_request r;
    r.args = {"--headless"};
    r.args.insert(r.args.end(), c.options.begin(), c.options.end());
    r.args.insert(r.args.end(), {"--script", "-"});
    r.input = "dump\n";
    r.cwd = work;
    r.env = c.env;
    const auto result = hosttest::run(r);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "velkrin: cannot make the data folder \"" + c.folder.string() + "\": \"" +
                              c.dangling.string() +
                              "\" is a symbolic link that points nowhere (to \"" + c.to.string() +
                              "\")\n");
  }
}

// A value past even the 64-bit range, for a key the game reads within a narrower
// range, is reported in one line that names it as written and what it reads as.
TEST_F(data_folder_test, AValuePastEveryRangeIsReportedOnceAsWritten) {
  struct Case {
    const char* key;
    const char* written;
    const char* said;  // after the value
    double read_as;
  };
  const Case cases[] = {
      {"coin_store", "-9223372036854775809", "outside 0 to 2147483647; read as 0", 0},
      {"hint_store", "99999999999999999999", "outside 0 to 2147483647; read as 2147483647",
       2147483647},
      {"star_manage_1", "2147483648", "outside 0 to 100; read as 100", 100},
      {"star_manage_2", "-9223372036854775809", "outside 0 to 100; read as 0", 0},
  };
  fs::create_directories(data);
  {
    std::ofstream out(data / "settings.txt");
    for (const Case& c : cases) out << "int " << c.key << " " << c.written << "\n";
  }
  const auto r = run_script("dump\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(count_of(r.err, "settings:"), std::size(cases)) << r.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_NE(r.err.find("\"" + (data / "settings.txt").string() + "\": " + c.key + " is " +
                         c.written + ", " + c.said),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dumps[0]["globals"][c.key].number(), c.read_as);
  }
}

}  // namespace
