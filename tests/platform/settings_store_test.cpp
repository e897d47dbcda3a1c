// The settings store: round trips, durability across a kill, clean flushes,
// damaged files, failed writes and refused keys.
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::settings_store;

// Catches what the store writes to the error stream while it lives.
class cerr_capture {
 public:
  cerr_capture() : old_(std::cerr.rdbuf(out_.rdbuf())) {}
  ~cerr_capture() { std::cerr.rdbuf(old_); }
  std::string text() const { return out_.str(); }
  int lines() const {
    const std::string t = text();
    return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
  }

 private:
  std::ostringstream out_;
  std::streambuf* old_;
};

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class settings_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velkrin-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    store().reset();
  }
  void TearDown() override {
    store().reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  static settings_store& store() { return *settings_store::instance(); }
  // A later run of the app: everything in memory is gone, the folder is read again.
  void reopen() {
    store().reset();
    store().open(dir);
  }
  fs::path file() const { return dir / "settings.txt"; }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(settings_test, ValuesSurviveASecondOpenOfTheFolder) {
  store().open(dir);
  store().set_integer("coin_store", 725);
  store().set_integer("hint_store", -3);
  store().set_integer("case_6_star_4_manage_3", 2147483647);
  store().set_bool("level2", true);
  store().set_bool("case_5_level3", false);

  reopen();
  EXPECT_EQ(store().get_integer("coin_store", 0), 725);
  EXPECT_EQ(store().get_integer("hint_store", 5), -3);
  EXPECT_EQ(store().get_integer("case_6_star_4_manage_3", 0), 2147483647);
  EXPECT_TRUE(store().get_bool("level2"));
  EXPECT_FALSE(store().get_bool("case_5_level3", true));
  EXPECT_EQ(store().values().size(), 5u);
  // One value a line, in key order, readable by a person.
  EXPECT_NE(read_text(file()).find("int coin_store 725\n"), std::string::npos);
  EXPECT_NE(read_text(file()).find("bool level2 true\n"), std::string::npos);
  EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt"}));
}

TEST_F(settings_test, ASetIsOnDiskWhenTheProcessIsKilledRightAfterIt) {
  struct Case {
    const char* name;
    std::string before;  // the file the killed run found
    bool as_bool;
    int value;
  };
  const Case cases[] = {
      {"first value of a first run", "", false, 725},
      {"overwrites an earlier value", "int coin_store 100\n", false, 125},
      {"a boolean unlock", "int coin_store 100\n", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    if (!c.before.empty()) write_text(file(), c.before);
    std::cout.flush();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      settings_store& s = *settings_store::instance();
      s.reset();
      s.open(dir);
      if (c.as_bool) {
        s.set_bool("level_screen_lock_open2", true);
      } else {
        s.set_integer("coin_store", c.value);
      }
      // No flush, no destructor, no exit handler: the harshest end a run can have.
      ::raise(SIGKILL);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    reopen();
    if (c.as_bool) {
      EXPECT_TRUE(store().get_bool("level_screen_lock_open2"));
      EXPECT_EQ(store().get_integer("coin_store", 0), 100);
    } else {
      EXPECT_EQ(store().get_integer("coin_store", 0), c.value);
    }
    EXPECT_FALSE(fs::exists(dir / "settings.txt.tmp"));
  }
}

TEST_F(settings_test, FlushOfACleanStoreWritesNothing) {
  store().open(dir);
  for (int i = 0; i < 74; ++i) store().flush();
  EXPECT_FALSE(fs::exists(file()));  // a first run leaves no file behind
  EXPECT_EQ(store().counts().disk_writes, 0u);

  store().set_integer("coin_store", 25);
  EXPECT_EQ(store().counts().disk_writes, 1u);
  const auto written = fs::last_write_time(file());
  for (int i = 0; i < 74; ++i) store().flush();
  // Storing what is stored already changes nothing either.
  store().set_integer("coin_store", 25);
  EXPECT_EQ(store().counts().disk_writes, 1u);
  EXPECT_EQ(store().counts().flushes, 148u);
  EXPECT_EQ(fs::last_write_time(file()), written);
}

TEST_F(settings_test, MissingFileIsAFirstRunWithoutAMessage) {
  const fs::path folder = dir / "not" / "made" / "yet";
  cerr_capture err;
  store().open(folder);
  EXPECT_TRUE(store().values().empty());
  EXPECT_EQ(store().get_integer("hint_store", 5), 5);

  // The first set makes the data folder.
  store().set_integer("hint_store", 4);
  store().reset();
  store().open(folder);
  EXPECT_EQ(store().get_integer("hint_store", 5), 4);
  EXPECT_EQ(err.text(), "");
}

TEST_F(settings_test, DamagedFileIsReportedOnceAndItsGoodLinesAreKept) {
  struct Case {
    const char* name;
    std::string bad_line;
  };
  const Case cases[] = {
      {"garbage text", "@@ not a setting @@"},
      {"a cut-off last write", "int coin_sto"},
      {"trailing letters", "int star_manage_2 12abc"},
      {"out of range", "int star_manage_2 99999999999"},
      {"not a boolean", "bool level3 yes"},
      {"unknown kind", "float star_manage_2 1.5"},
      {"too many words", "int star_manage_2 1 2"},
      {"binary bytes", "int \x01\x02\x7f 5\0\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files()) fs::remove(dir / name);
    const std::string damaged = "# kept by hand\nint coin_store 300\n" + c.bad_line +
                                "\n\nbool level2 true\r\nint hint_store 7\n" + c.bad_line;
    write_text(file(), damaged);

    cerr_capture err;
    reopen();
    EXPECT_EQ(err.lines(), 1) << err.text();
    EXPECT_NE(err.text().find(file().string()), std::string::npos) << err.text();
    EXPECT_EQ(store().values().size(), 3u);
    EXPECT_EQ(store().get_integer("coin_store", 0), 300);
    EXPECT_EQ(store().get_integer("hint_store", 5), 7);
    EXPECT_TRUE(store().get_bool("level2"));
    EXPECT_EQ(read_text(file()), damaged);  // reading alone changes nothing

    store().set_integer("coin_store", 325);
    EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged-1"}));
    EXPECT_EQ(read_text(dir / "settings.txt.damaged-1"), damaged);

    reopen();
    EXPECT_EQ(err.lines(), 1) << "the rewritten file reads cleanly";
    EXPECT_EQ(store().get_integer("coin_store", 0), 325);
    EXPECT_EQ(store().get_integer("hint_store", 5), 7);
    EXPECT_TRUE(store().get_bool("level2"));
  }
}

TEST_F(settings_test, ASecondDamagedFileNeverOverwritesTheFirstCopy) {
  write_text(dir / "settings.txt.damaged-1", "the first copy");
  write_text(file(), "int coin_store 5\nbroken\n");
  cerr_capture err;
  reopen();
  store().set_bool("level4", true);
  store().set_bool("level3", true);  // one copy per damaged file, not per write

  EXPECT_EQ(read_text(dir / "settings.txt.damaged-1"), "the first copy");
  EXPECT_EQ(read_text(dir / "settings.txt.damaged-2"), "int coin_store 5\nbroken\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged-1",
                                               "settings.txt.damaged-2"}));
}

TEST_F(settings_test, FailedWriteIsReportedOnceAndTheValueStaysInMemory) {
  // A data folder below a plain file can never be made, whoever runs the test.
  write_text(dir / "blocker", "");
  const fs::path folder = dir / "blocker" / "data";
  cerr_capture err;
  store().open(folder);
  store().set_integer("coin_store", 50);
  store().set_integer("coin_store", 75);
  store().set_bool("level2", true);
  store().flush();

  EXPECT_EQ(err.lines(), 1) << err.text();
  EXPECT_NE(err.text().find((folder / "settings.txt").string()), std::string::npos);
  EXPECT_EQ(store().get_integer("coin_store", 0), 75);
  EXPECT_TRUE(store().get_bool("level2"));
  EXPECT_EQ(store().counts().disk_writes, 0u);

  // Once the folder can be made, the next flush writes what memory holds.
  fs::remove(dir / "blocker");
  store().flush();
  EXPECT_EQ(store().counts().disk_writes, 1u);
  store().reset();
  store().open(folder);
  EXPECT_EQ(store().get_integer("coin_store", 0), 75);
  EXPECT_TRUE(store().get_bool("level2"));
}

TEST_F(settings_test, KeysThatWouldBreakTheFileAreRefused) {
  store().open(dir);
  store().set_integer("coin_store", 1);
  const std::string before = read_text(file());
  const std::string keys[] = {"",         "coin store", "coin_store\nint hint_store 99",
                              "tab\tkey", "bell\x07",   "del\x7f",
                              "nul\0key"s};
  cerr_capture err;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    store().set_integer(key, 99);
    store().set_bool(key, true);
    EXPECT_EQ(store().get_integer(key, -1), -1);
  }
  EXPECT_EQ(err.lines(), 2 * static_cast<int>(std::size(keys)));
  EXPECT_EQ(read_text(file()), before);
  reopen();
  EXPECT_EQ(store().values().size(), 1u);
  EXPECT_EQ(store().get_integer("hint_store", 5), 5);
}

TEST_F(settings_test, AbsentKeysGiveTheDefaultAndEachKeyKeepsItsKind) {
  store().open(dir);
  EXPECT_EQ(store().get_integer("coin_store", 0), 0);
  EXPECT_EQ(store().get_integer("hint_store", 5), 5);
  EXPECT_FALSE(store().get_bool("level2"));
  EXPECT_TRUE(store().get_bool("level2", true));

  store().set_bool("level2", true);
  store().set_integer("coin_store", 1);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after a reopen");
    EXPECT_EQ(store().get_integer("level2", 7), 7);
    EXPECT_FALSE(store().get_bool("coin_store"));
    EXPECT_TRUE(store().get_bool("level2"));
    EXPECT_EQ(store().get_integer("coin_store", 0), 1);
    reopen();
  }

  // A set of the other kind replaces the value.
  store().set_integer("level2", 3);
  reopen();
  EXPECT_EQ(store().get_integer("level2", 0), 3);
  EXPECT_FALSE(store().get_bool("level2", false));
}

TEST_F(settings_test, WithoutAFolderTheStoreIsMemoryOnlyAndCountsEveryCall) {
  store().set_integer("coin_store", 10);
  store().set_integer("coin_store", 10);
  store().set_bool("level2", true);
  store().get_integer("coin_store", 0);
  store().get_bool("level2");
  store().get_bool("absent");
  store().flush();

  EXPECT_EQ(store().file_path(), fs::path());
  EXPECT_EQ(store().get_integer("coin_store", 0), 10);
  EXPECT_EQ(store().counts().writes, 3u);
  EXPECT_EQ(store().counts().reads, 4u);
  EXPECT_EQ(store().counts().flushes, 1u);
  EXPECT_EQ(store().counts().disk_writes, 0u);
  EXPECT_TRUE(files().empty());

  store().reset();
  EXPECT_TRUE(store().values().empty());
  EXPECT_EQ(store().counts().writes, 0u);
  EXPECT_EQ(store().counts().reads, 0u);
}

TEST_F(settings_test, OpenReadsTheFolderAfresh) {
  write_text(file(), "int coin_store 40\n");
  store().set_integer("hint_store", 9);  // memory only, before the folder is known
  store().open(dir);
  EXPECT_EQ(store().file_path(), file());
  EXPECT_EQ(store().get_integer("coin_store", 0), 40);
  EXPECT_EQ(store().get_integer("hint_store", 5), 5);
}

}  // namespace
