// The settings store: round trips, durability across a kill or a power cut, clean
// flushes, damaged and odd files, planted links, failed writes, refused keys and
// ranged reads.
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/folder_lock.h"
#include "tests/support/dice.h"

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

// Stands between the store and the real file-system calls: records each as
// "call name…" (names relative to the folder, every temporary file as TEMP), and
// can fail one call or kill the process at one.
class file_call_log {
 public:
  explicit file_call_log(fs::path folder) : folder_(std::move(folder)) {}

  platform::file_calls calls() {
    platform::file_calls real = platform::system_file_calls();
    platform::file_calls c;
    c.open_exclusive = [this, real](const char* path) {
      if (!step("open_exclusive " + name(path))) return -1;
      const int fd = real.open_exclusive(path);
      if (fd >= 0) fds_[fd] = name(path);
      return fd;
    };
    c.write = [this, real](int fd, const void* data, std::size_t size) -> ssize_t {
      if (!step("write " + fds_[fd], [&] { real.write(fd, data, size / 2); })) return -1;
      return real.write(fd, data, size);
    };
    c.fsync = [this, real](int fd) { return step("fsync " + fds_[fd]) ? real.fsync(fd) : -1; };
    c.close = [this, real](int fd) { return step("close " + fds_[fd]) ? real.close(fd) : -1; };
    c.rename = [this, real](const char* from, const char* to, bool replace) {
      const std::string e =
          (replace ? "rename " : "rename_noreplace ") + name(from) + " " + name(to);
      return step(e) ? real.rename(from, to, replace) : -1;
    };
    c.fsync_folder = [this, real](const char* folder) {
      return step("fsync_folder " + name(folder)) ? real.fsync_folder(folder) : -1;
    };
    c.unlink = [this, real](const char* path) {
      return step("unlink " + name(path)) ? real.unlink(path) : -1;
    };
    return c;
  }

  std::vector<std::string> entries;
  std::string fail;         // a call whose entry starts so fails with EIO
  std::size_t kill_at = 0;  // the call (1, 2, …) before which the process dies; a
                            // write first writes half of its bytes

 private:
  std::string name(const fs::path& p) const {
    if (p == folder_) return ".";
    if (p.parent_path() != folder_) return p.string();
    const std::string n = p.filename().string();
    return n.rfind("settings.txt.tmp-", 0) == 0 ? "TEMP" : n;
  }
  bool step(const std::string& entry, const std::function<void()>& half = {}) {
    entries.push_back(entry);
    if (kill_at != 0 && entries.size() == kill_at) {
      if (half) half();
      ::raise(SIGKILL);
    }
    if (!fail.empty() && entry.rfind(fail, 0) == 0) {
      errno = EIO;
      return false;
    }
    return true;
  }
  fs::path folder_;
  std::map<int, std::string> fds_;
};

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
  // The folder emptied, the file holding `text` (none for an empty text), and the
  // store open on it; what the open reports is not this test's.
  void reopen_on(const std::string& text) {
    for (const std::string& name : files()) fs::remove(dir / name);
    if (!text.empty()) write_text(file(), text);
    cerr_capture open_report;
    reopen();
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
    EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt"}));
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
      {"a sign before the digits", "int star_manage_2 +12"},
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
  EXPECT_NE(err.text().find("make the folder \"" + folder.string() + "\""), std::string::npos)
      << err.text();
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

// A killed process needs no sync, a power cut does: the new file's bytes must be on
// disk before the rename, and the rename before the set returns.
TEST_F(settings_test, AWriteSyncsTheTemporaryFileThenRenamesItThenSyncsTheFolder) {
  const std::vector<std::string> one_write = {
      "open_exclusive TEMP",      "write TEMP",    "fsync TEMP", "close TEMP",
      "rename TEMP settings.txt", "fsync_folder ."};
  struct Case {
    const char* name;
    std::string before;  // the file found at open, if any
    std::vector<std::string> calls;
  };
  std::vector<std::string> after_copy = {"open_exclusive TEMP",
                                         "write TEMP",
                                         "fsync TEMP",
                                         "close TEMP",
                                         "rename_noreplace TEMP settings.txt.damaged-1",
                                         "fsync_folder ."};
  after_copy.insert(after_copy.end(), one_write.begin(), one_write.end());
  const Case cases[] = {
      {"a first write", "", one_write},
      {"over a good file", "int coin_store 1\n", one_write},
      {"a damaged file is copied first", "int coin_store 1\nbroken\n", after_copy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files()) fs::remove(dir / name);
    if (!c.before.empty()) write_text(file(), c.before);
    cerr_capture err;
    reopen();
    file_call_log log(dir);
    store().set_file_calls(log.calls());
    store().set_integer("coin_store", 25);
    EXPECT_EQ(log.entries, c.calls);
    reopen();
    EXPECT_EQ(store().get_integer("coin_store", 0), 25);
  }
}

// The temporary file is gone by the time the failure is told: the message names
// settings.txt, the file the player knows.
TEST_F(settings_test, AFailedWriteNamesTheFileThatFailedAndLeavesNoTemporaryFile) {
  struct Case {
    const char* fail;    // the call that fails
    std::string before;  // the file found at open, if any
    std::string step;    // what the message says failed, and on which file
  };
  const std::string settings = "\"" + file().string() + "\":";
  const std::string damaged = "int coin_store 1\nbroken\n";
  const Case cases[] = {
      {"open_exclusive", "", "write " + settings},
      {"write", "", "write " + settings},
      {"fsync TEMP", "", "sync " + settings},
      {"close", "", "write " + settings},
      {"rename", "", "replace " + settings},
      {"open_exclusive", damaged, "write a copy of " + settings},
      {"write", damaged, "write a copy of " + settings},
      {"fsync TEMP", damaged, "sync a copy of " + settings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail + (c.before.empty() ? ""s : ", of a damaged file's copy"));
    reopen_on(c.before);
    file_call_log log(dir);
    log.fail = c.fail;
    store().set_file_calls(log.calls());
    cerr_capture err;
    store().set_integer("coin_store", 50);
    store().set_integer("coin_store", 75);
    EXPECT_EQ(err.lines(), 1) << err.text();
    EXPECT_NE(err.text().find("settings: cannot " + c.step), std::string::npos) << err.text();
    EXPECT_NE(err.text().find("values are kept in memory only"), std::string::npos) << err.text();
    for (const std::string& name : files()) EXPECT_EQ(name, "settings.txt");
    EXPECT_EQ(store().get_integer("coin_store", 0), 75);

    log.fail.clear();
    store().flush();
    reopen();
    EXPECT_EQ(store().get_integer("coin_store", 0), 75);
  }
}

TEST_F(settings_test, ALinkPlantedInTheFolderIsNeverWrittenThrough) {
  const fs::path outside = dir / "outside";
  const fs::path data = dir / "data";
  fs::create_directories(outside);
  fs::create_directories(data);
  write_text(outside / "victim.txt", "precious");
  const auto plant = [&](const fs::path& link) {
    std::error_code ec;
    fs::create_symlink(outside / "victim.txt", link, ec);
  };
  plant(data / "settings.txt.tmp");  // the name a write used to take
  store().open(data);
  plant(data / "settings.txt.tmp");
  // Whatever name the store picks, a link is put there just before it opens it.
  platform::file_calls real = platform::system_file_calls();
  platform::file_calls racing = real;
  int planted = 0;
  racing.open_exclusive = [&](const char* path) {
    if (planted++ < 3) plant(path);
    return real.open_exclusive(path);
  };
  store().set_file_calls(racing);
  store().set_integer("coin_store", 125);

  EXPECT_EQ(read_text(outside / "victim.txt"), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "settings.txt")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "settings.txt.tmp")));
  store().reset();
  store().open(data);
  EXPECT_EQ(store().get_integer("coin_store", 0), 125);
  // The next open clears the temporary names the store wrote, links included, and
  // nothing they name; the plain "settings.txt.tmp" is no name the store writes now.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(data)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"settings.txt", "settings.txt.tmp"}));
  EXPECT_EQ(read_text(outside / "victim.txt"), "precious");
}

// The id of a process that has ended (and been waited for).
pid_t an_ended_process() {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string temporary_name(pid_t owner, int n) {
  return "settings.txt.tmp-" + std::to_string(owner) + "-" + std::to_string(n);
}

// A process that runs until it is dropped.
class running_process {
 public:
  running_process() {
    int hold[2];
    if (::pipe(hold) != 0) return;
    std::cout.flush();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(hold[1]);
      char c;
      while (::read(hold[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(hold[0]);
    hold_ = hold[1];
  }
  ~running_process() { end(); }
  // Lets it end, and waits until it has.
  void end() {
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  running_process(const running_process&) = delete;
  running_process& operator=(const running_process&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
};

// Only names of the exact form the store writes, "settings.txt.tmp-PID-N", are its
// own, and of those only the files of runs no longer alive are removed at open. Any
// other name, however like one of them, is the player's or another program's.
TEST_F(settings_test, OnlyTheStoresOwnTemporaryFilesOfEndedRunsAreRemovedAtOpen) {
  const running_process live;
  ASSERT_GT(live.pid(), 0);
  const std::string ended = std::to_string(an_ended_process());
  const std::string alive = std::to_string(live.pid());
  const std::string temp = "settings.txt.tmp";
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {temp + "-" + ended + "-7", true},
      // An earlier run's, of the id this process has now: it is not writing yet.
      {temp + "-" + std::to_string(::getpid()) + "-1", true},
      {temp + "-" + alive + "-3", false},
      {temp, false},
      {temp + ".bak", false},
      {temp + "~", false},
      {temp + "orary", false},
      {temp + "-", false},
      {temp + "-" + ended, false},
      {temp + "-" + alive, false},
      {temp + "-" + ended + "-", false},
      {temp + "-" + ended + "-7~", false},
      {temp + "-" + ended + "-7.bak", false},
      {temp + "-" + ended + "-7-1", false},
      {temp + "-" + ended + "--7", false},
      {temp + "-" + ended + "-+7", false},
      {temp + "-" + ended + "-07", false},
      {temp + "-" + ended + "-0", false},
      {temp + "-" + ended + "-99999999999999999999999", false},
      {temp + "-x" + ended + "-7", false},
      {temp + "--" + ended + "-7", false},
      {temp + "-+" + ended + "-7", false},
      {temp + "- " + ended + "-7", false},
      {temp + "-0" + ended + "-7", false},
      {temp + "-0-7", false},
      {temp + "-2147483648-7", false},  // past the range of a process id
      {temp + "-99999999999999999999-7", false},
      {"old." + temp + "-" + ended + "-7", false},
      {"settings.txt.damaged-1", false},
      {"notes.txt", false},
  };
  write_text(file(), "int coin_store 40\n");
  std::vector<std::string> kept = {"settings.txt"};
  for (const Case& c : cases) {
    write_text(dir / c.name, "# velkrin settings\nint coin_st");
    if (!c.removed) kept.push_back(c.name);
  }
  std::sort(kept.begin(), kept.end());
  cerr_capture err;
  reopen();
  EXPECT_EQ(files(), kept);
  EXPECT_EQ(store().get_integer("coin_store", 0), 40);
  EXPECT_EQ(err.text(), "");
}

// Another copy of the game on the folder may be writing its temporary file: only
// those of processes that have ended are removed.
TEST_F(settings_test, TheTemporaryFileOfAProcessStillRunningIsLeftAtOpen) {
  running_process running;
  ASSERT_GT(running.pid(), 0);
  const std::string live = temporary_name(running.pid(), 3);
  write_text(file(), "int coin_store 40\n");
  write_text(dir / live, "# velkrin settings\nint coin_st");
  write_text(dir / temporary_name(an_ended_process(), 3), "# velkrin settings\nint coin_st");
  cerr_capture err;
  reopen();
  EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt", live}));
  store().set_integer("coin_store", 45);
  EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt", live}));

  running.end();
  reopen();
  EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt"}));
  EXPECT_EQ(store().get_integer("coin_store", 0), 45);
  EXPECT_EQ(err.text(), "");
}

// A pipe would block the start for ever, a folder can never be replaced by the
// rename: neither is read; each is reported, set aside whole, and play is saved.
TEST_F(settings_test, ASettingsFileThatIsNoRegularFileIsReportedOnceAndMovedAside) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  write_text(outside / "elsewhere.txt", "int coin_store 999\n");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    fs::file_type kind;
  };
  const Case cases[] = {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       fs::file_type::fifo},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       fs::file_type::directory},
      {"a link", [&](const fs::path& p) { fs::create_symlink(outside / "elsewhere.txt", p); },
       fs::file_type::symlink},
  };
  const fs::path data = dir / "data";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    c.make(data / "settings.txt");

    // In a child first, so that an open that blocks fails the test instead of hanging it.
    std::cout.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(20);
      settings_store& s = *settings_store::instance();
      s.reset();
      std::cerr.rdbuf(nullptr);
      s.open(data);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the open blocked";

    cerr_capture err;
    store().reset();
    store().open(data);
    EXPECT_EQ(err.lines(), 1) << err.text();
    EXPECT_NE(err.text().find("\"" + (data / "settings.txt").string() + "\""), std::string::npos)
        << err.text();
    EXPECT_NE(err.text().find("not a regular file"), std::string::npos) << err.text();
    EXPECT_TRUE(store().values().empty());
    EXPECT_EQ(store().get_integer("coin_store", 0), 0);

    store().set_integer("coin_store", 25);
    store().set_bool("level2", true);
    EXPECT_EQ(err.lines(), 1) << err.text();
    EXPECT_EQ(fs::symlink_status(data / "settings.txt.damaged-1").type(), c.kind);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "settings.txt")));
    EXPECT_EQ(read_text(outside / "elsewhere.txt"), "int coin_store 999\n");
    store().reset();
    store().open(data);
    EXPECT_EQ(store().get_integer("coin_store", 0), 25);
    EXPECT_TRUE(store().get_bool("level2"));
    EXPECT_EQ(err.lines(), 1) << err.text();
  }
}

// A damaged file big enough that a kill can land inside the writing of its copy.
std::string big_damaged_file() {
  return "int coin_store 300\nbool level2 true\n# " + std::string(2'000'000, 'x') +
         "\nthis line is damaged\n";
}

// Runs f in a child process and answers how it ended: its exit code, or 128 plus
// the signal that killed it.
int in_child(const std::function<void()>& f) {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    std::cerr.rdbuf(nullptr);
    f();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(settings_test, AKillWhileTheDamagedCopyIsWrittenLeavesNoHalfCopy) {
  const std::string damaged = big_damaged_file();
  write_text(file(), damaged);
  // Each run dies as soon as it writes past 1 MB, that is inside the copy.
  for (int run = 0; run < 20; ++run) {
    const int end = in_child([&] {
      const rlimit no_core{0, 0}, one_mb{1'000'000, 1'000'000};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::setrlimit(RLIMIT_FSIZE, &one_mb);
      settings_store& s = *settings_store::instance();
      s.reset();
      s.open(dir);
      s.set_integer("coin_store", 325);
    });
    ASSERT_EQ(end, 128 + SIGXFSZ);
    ASSERT_TRUE(read_text(file()) == damaged) << "the original is never lost";
    for (const std::string& name : files()) {
      if (name.rfind("settings.txt.damaged-", 0) == 0) {
        EXPECT_TRUE(read_text(dir / name) == damaged) << name << " is cut short";
      }
    }
  }
  cerr_capture err;
  reopen();
  store().set_integer("coin_store", 325);
  EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged-1"}));
  EXPECT_TRUE(read_text(dir / "settings.txt.damaged-1") == damaged);
  reopen();
  EXPECT_EQ(store().get_integer("coin_store", 0), 325);
  EXPECT_TRUE(store().get_bool("level2"));
}

// Kills a run before each of its file-system calls in turn (halfway through a
// write), twice over, as a player might by starting again at once: nothing is lost,
// no copy is cut short, and the next whole run leaves the file and one copy.
TEST_F(settings_test, AKillAtAnyCallOfAWriteLosesNothingAndLeavesOneWholeCopy) {
  const std::string damaged = big_damaged_file();
  auto killed_run = [&](std::size_t kill_at) {
    return in_child([&] {
      settings_store& s = *settings_store::instance();
      s.reset();
      file_call_log log(dir);
      log.kill_at = kill_at;
      s.set_file_calls(log.calls());
      s.open(dir);
      s.set_integer("coin_store", 325);
    });
  };
  std::size_t kill_points = 0;
  for (std::size_t kill_at = 1; kill_at < 100; ++kill_at) {
    SCOPED_TRACE("killed at call " + std::to_string(kill_at));
    for (const std::string& name : files()) fs::remove(dir / name);
    write_text(file(), damaged);
    bool got_through = false;
    for (int run = 0; run < 2 && !got_through; ++run) {
      const int end = killed_run(kill_at);
      got_through = end == 0;
      if (got_through) break;
      ASSERT_EQ(end, 128 + SIGKILL);
      if (run == 0) ++kill_points;
      bool copy_whole = false;
      for (const std::string& name : files()) {
        if (name.rfind("settings.txt.damaged-", 0) != 0) continue;
        EXPECT_TRUE(read_text(dir / name) == damaged) << name << " is cut short";
        copy_whole = true;
      }
      if (read_text(file()) != damaged) {
        EXPECT_TRUE(copy_whole) << "the damaged file was replaced before its copy was whole";
      }
    }
    cerr_capture err;
    reopen();
    store().set_integer("coin_store", 325);
    EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged-1"}));
    EXPECT_TRUE(read_text(dir / "settings.txt.damaged-1") == damaged);
    reopen();
    EXPECT_EQ(store().get_integer("coin_store", 0), 325);
    EXPECT_TRUE(store().get_bool("level2"));
    if (got_through && kill_points < kill_at) break;
  }
  // The copy's six calls and the file's six: each was a kill point.
  EXPECT_EQ(kill_points, 12u);
}

// What a burst of progress writes, write n by write n: the coins, the hints and
// three star fills take n as their value, so a later write always holds more; the
// unlocks are booleans written true.
struct burst_key {
  const char* key;
  bool unlock;
};
constexpr burst_key burst_keys[] = {
    {"coin_store", false},
    {"star_manage_1", false},
    {"hint_store", false},
    {"level2", true},
    {"star_2_manage_3", false},
    {"case_4_star_3_manage_2", false},
    {"level_screen_lock_open3", true},
    {"case_6_level4", true},
};
constexpr int burst_key_count = static_cast<int>(std::size(burst_keys));

// Write n of a burst, as the game would make it.
void burst_write(settings_store& s, int n) {
  const burst_key& k = burst_keys[n % burst_key_count];
  if (k.unlock) {
    s.set_bool(k.key, true);
  } else {
    s.set_integer(k.key, n);
  }
}

// A child writes a burst of progress and reports each write through a pipe once
// it has returned; the parent kills it at a random moment of the burst, after a
// random number of reports, again and again on the same folder. Each reopen must
// find a whole file holding every reported write (or a later one of the same key).
TEST_F(settings_test, AKillAtARandomMomentOfABurstKeepsEveryWriteThatReturned) {
  constexpr int runs = 80;
  constexpr int burst = 150;  // writes one run would make if it were not killed
  kit::dice dice(0x5e771e55, 0x6b11);
  // The last write that returned for each key, over all runs so far; -1 for none.
  std::vector<int> returned(burst_key_count, -1);
  int kills = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int first = run * burst;
    const int kill_after = dice.below(burst);  // reports read before the kill
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    std::cout.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      std::cerr.rdbuf(nullptr);
      settings_store& s = *settings_store::instance();
      s.reset();
      s.open(dir);
      for (int n = first; n < first + burst; ++n) {
        burst_write(s, n);
        if (::write(pipe_ends[1], &n, sizeof n) != sizeof n) ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(pipe_ends[1]);
    // Every report that arrives, before the kill or after it, is a write that had
    // returned before the child died.
    auto take_report = [&] {
      int n = 0;
      if (::read(pipe_ends[0], &n, sizeof n) != sizeof n) return false;
      EXPECT_GE(n, first);
      returned[static_cast<std::size_t>(n % burst_key_count)] = n;
      return true;
    };
    int reports = 0;
    while (reports < kill_after && take_report()) ++reports;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    while (take_report()) {
    }
    ::close(pipe_ends[0]);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
      ++kills;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    cerr_capture err;
    reopen();
    EXPECT_EQ(err.text(), "") << "a killed burst left a damaged file";
    EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt"}));
    for (int i = 0; i < burst_key_count; ++i) {
      const burst_key& k = burst_keys[i];
      const int last = returned[static_cast<std::size_t>(i)];
      if (last < 0) continue;
      SCOPED_TRACE(k.key);
      if (k.unlock) {
        EXPECT_TRUE(store().get_bool(k.key, false));
        continue;
      }
      // The write that returned, or one of the same key the child made after it.
      const int held = store().get_integer(k.key, -1);
      EXPECT_GE(held, last);
      EXPECT_LT(held, first + burst);
      EXPECT_EQ(held % burst_key_count, i);
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(kills, runs / 2) << "most runs must die inside their burst";
}

TEST_F(settings_test, AKeyGivenTwiceWithAnotherValueIsDamageAndEachKindReadsItsLine) {
  struct Case {
    const char* name;
    std::string lines;
    int as_integer;
    bool as_bool;
    bool damaged;
  };
  const Case cases[] = {
      {"an integer, then a boolean", "int coin_store 1234\nbool coin_store true\n", 1234, true,
       true},
      {"a boolean, then an integer", "bool coin_store true\nint coin_store 1234\n", 1234, true,
       true},
      {"two integers: the last", "int coin_store 7\nint coin_store 1234\n", 1234, false, true},
      {"the same line twice", "int coin_store 1234\nint coin_store 1234\n", 1234, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files()) fs::remove(dir / name);
    const std::string text = "int hint_store 3\n" + c.lines;
    write_text(file(), text);
    cerr_capture err;
    reopen();
    EXPECT_EQ(err.lines(), c.damaged ? 1 : 0) << err.text();
    EXPECT_EQ(store().get_integer("coin_store", 0), c.as_integer);
    EXPECT_EQ(store().get_bool("coin_store", false), c.as_bool);
    EXPECT_EQ(store().get_integer("coin_store", 0), c.as_integer);
    EXPECT_EQ(store().get_integer("hint_store", 5), 3);

    store().set_integer("hint_store", 4);
    EXPECT_EQ(fs::exists(dir / "settings.txt.damaged-1"), c.damaged);
    if (c.damaged) {
      EXPECT_EQ(read_text(dir / "settings.txt.damaged-1"), text);
    }
    reopen();
    EXPECT_EQ(err.lines(), c.damaged ? 1 : 0) << "the rewritten file reads cleanly";
    EXPECT_EQ(store().get_integer("coin_store", 0), c.as_integer);
  }
}

TEST_F(settings_test, ARangedReadReportsAValueOutsideOnceAndAnswersTheNearest) {
  const settings_store::range count{0, INT_MAX}, fill{0, 100};
  struct Case {
    const char* key;
    settings_store::range allowed;
    int answer;
    bool reported;
  };
  const Case cases[] = {
      {"coin_store", count, 0, true},           {"hint_store", count, 0, true},
      {"star_manage_1", fill, 100, true},       {"star_manage_2", fill, 0, true},
      {"star_manage_3", fill, 40, false},       {"case_2_star_manage_1", fill, 100, false},
      {"case_2_star_manage_2", fill, 0, false}, {"case_3_star_manage_1", count, INT_MAX, false},
  };
  const std::string text =
      "int coin_store -5\nint hint_store -2147483648\nint star_manage_1 150\n"
      "int star_manage_2 -3\nint star_manage_3 40\nint case_2_star_manage_1 100\n"
      "int case_2_star_manage_2 0\nint case_3_star_manage_1 2147483647\n";
  write_text(file(), text);
  cerr_capture err;
  reopen();
  EXPECT_EQ(err.text(), "") << "read without a range, the file is whole";
  int reports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store().get_integer(c.key, 7, c.allowed), c.answer);
    EXPECT_EQ(store().get_integer(c.key, 7, c.allowed), c.answer);
    EXPECT_EQ(store().get_integer(c.key, 7), c.answer);
    reports += c.reported;
    EXPECT_EQ(err.lines(), reports) << err.text();
    if (c.reported) {
      EXPECT_NE(err.text().find("\"" + file().string() + "\": " + c.key), std::string::npos)
          << err.text();
    }
  }
  EXPECT_EQ(store().get_integer("absent", 7, fill), 7);
  EXPECT_EQ(read_text(file()), text) << "reading alone changes nothing";

  store().set_bool("level2", true);
  EXPECT_EQ(read_text(dir / "settings.txt.damaged-1"), text);
  reopen();
  for (const Case& c : cases) EXPECT_EQ(store().get_integer(c.key, 7, c.allowed), c.answer);
  EXPECT_EQ(err.lines(), reports) << "the rewritten file is in range";
}

// A file saved by an editor of another system: its lines end in CRLF or a lone CR,
// and it may start with a byte-order mark. Each reads as the lines it holds, with
// nothing reported and no copy kept; the file written back ends its lines in LF.
TEST_F(settings_test, EveryLineEndingAndAByteOrderMarkReadAsTheLinesTheyHold) {
  const std::string bom = "\xef\xbb\xbf";
  const std::string header = "# velkrin settings: int KEY VALUE or bool KEY true|false";
  auto lines = [&](const std::string& start, const std::string& end) {
    return start + header + end + "int coin_store 777" + end + "bool level2 true" + end;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"LF", lines("", "\n")},
      {"CRLF", lines("", "\r\n")},
      {"a lone CR", lines("", "\r")},
      {"a lone CR, the last line unended", header + "\rint coin_store 777\rbool level2 true"},
      {"mixed", header + "\r\nint coin_store 777\rbool level2 true\n"},
      {"a byte-order mark, LF", lines(bom, "\n")},
      {"a byte-order mark, a lone CR", lines(bom, "\r")},
      {"a byte-order mark before a value", bom + "int coin_store 777\r\nbool level2 true\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files()) fs::remove(dir / name);
    write_text(file(), c.text);
    cerr_capture err;
    reopen();
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(store().values().size(), 2u);
    EXPECT_EQ(store().get_integer("coin_store", 0), 777);
    EXPECT_TRUE(store().get_bool("level2"));

    store().set_integer("hint_store", 4);
    EXPECT_EQ(files(), (std::vector<std::string>{"settings.txt"}));
    EXPECT_EQ(read_text(file()),
              header + "\nint coin_store 777\nint hint_store 4\nbool level2 true\n");
    reopen();
    EXPECT_EQ(store().get_integer("coin_store", 0), 777);
    EXPECT_TRUE(store().get_bool("level2"));
    EXPECT_EQ(err.text(), "");
  }
  // Only the file's start may hold a byte-order mark; before a later line it is damage.
  write_text(file(), "int coin_store 777\n" + bom + "bool level2 true\n");
  cerr_capture err;
  reopen();
  EXPECT_EQ(err.lines(), 1) << err.text();
  EXPECT_FALSE(store().get_bool("level2"));
}

// As a value outside its range: reported once, naming the value as written and the
// range of the first read, which answers the nearest value inside; the file is
// copied aside before it is next written. A value no read asks for is told before
// that write, with the 32-bit range.
TEST_F(settings_test, AnIntegerPastTheIntegerRangeIsReportedOnceAsWrittenAndReadAsTheNearest) {
  const settings_store::range whole{INT_MIN, INT_MAX}, count{0, INT_MAX}, fill{0, 100};
  struct Case {
    const char* key;
    const char* written;
    settings_store::range allowed;  // of the first read; whole: a read without a range
    int answer;
  };
  const Case cases[] = {
      {"coin_store", "-9223372036854775809", count, 0},
      {"hint_store", "99999999999999999999999999", count, INT_MAX},
      {"star_manage_1", "2147483648", fill, 100},
      {"star_manage_2", "-2147483649", fill, 0},
      {"star_manage_3", "9223372036854775808", fill, 100},
      {"case_2_star_manage_2", "99999999999", fill, 100},
      {"coins_won", "2147483648", whole, INT_MAX},
      {"coins_owed", "-99999999999", whole, INT_MIN},
  };
  std::string text = "int case_2_star_manage_1 40\n";
  for (const Case& c : cases) text += "int " + std::string(c.key) + " " + c.written + "\n";
  // Given twice alike, a key is still reported once.
  text += "int star_manage_1 2147483648\nint never_read 99999999999\n";
  write_text(file(), text);
  cerr_capture err;
  reopen();
  EXPECT_EQ(err.text(), "") << "told at the first read, which knows the range";
  int reports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const bool ranged = c.allowed.lowest != INT_MIN || c.allowed.highest != INT_MAX;
    EXPECT_EQ(ranged ? store().get_integer(c.key, 7, c.allowed) : store().get_integer(c.key, 7),
              c.answer);
    EXPECT_EQ(err.lines(), ++reports) << err.text();
    const std::string said = "\"" + file().string() + "\": " + c.key + " is " + c.written +
                             ", outside " + std::to_string(c.allowed.lowest) + " to " +
                             std::to_string(c.allowed.highest) + "; read as " +
                             std::to_string(c.answer);
    EXPECT_NE(err.text().find(said), std::string::npos) << err.text();
    // Later reads, with the range or without, agree and say nothing more.
    EXPECT_EQ(store().get_integer(c.key, 7, c.allowed), c.answer);
    EXPECT_EQ(store().get_integer(c.key, 7), c.answer);
    EXPECT_EQ(err.lines(), reports) << err.text();
  }
  EXPECT_EQ(read_text(file()), text) << "reading alone changes nothing";

  store().set_bool("level2", true);
  EXPECT_EQ(err.lines(), ++reports) << err.text();
  EXPECT_NE(err.text().find("never_read is 99999999999, outside -2147483648 to 2147483647; read "
                            "as 2147483647"),
            std::string::npos)
      << err.text();
  EXPECT_EQ(read_text(dir / "settings.txt.damaged-1"), text);
  EXPECT_NE(read_text(file()).find("int star_manage_1 100\n"), std::string::npos);
  EXPECT_NE(read_text(file()).find("int never_read 2147483647\n"), std::string::npos);
  reopen();
  for (const Case& c : cases) EXPECT_EQ(store().get_integer(c.key, 7, c.allowed), c.answer);
  EXPECT_EQ(store().get_integer("case_2_star_manage_1", 0), 40);
  EXPECT_EQ(err.lines(), reports) << "the rewritten file reads cleanly";
}

// Bytes this process has read so far, by any call that reads.
std::uint64_t bytes_read() {
  std::ifstream io("/proc/self/io");
  for (std::string word; io >> word;) {
    std::uint64_t n = 0;
    if (word == "rchar:" && io >> n) return n;
  }
  return 0;
}

// A real settings file is a few kilobytes; one past 4 MiB is damage, and is neither
// read nor copied: it is reported once, the store starts empty, and the file is
// renamed aside whole before the first write.
TEST_F(settings_test, ASettingsFilePast4MiBIsMovedAsideUnread) {
  constexpr std::uintmax_t largest = 4u << 20;
  std::string at_bound = "int coin_store 40\n# ";
  at_bound += std::string(largest - at_bound.size() - 1, 'x') + "\n";
  write_text(file(), at_bound);
  {
    cerr_capture err;
    reopen();
    EXPECT_EQ(err.text(), "") << "a file of 4 MiB is read as usual";
    EXPECT_EQ(store().get_integer("coin_store", 0), 40);
  }
  for (const std::uintmax_t size : {largest + 1, std::uintmax_t{256} << 20}) {
    SCOPED_TRACE(size);
    for (const std::string& name : files()) fs::remove(dir / name);
    write_text(file(), "int coin_store 40\n");
    fs::resize_file(file(), size);  // the rest is a hole: nothing on the disk
    cerr_capture err;
    const std::uint64_t before = bytes_read();
    reopen();
    EXPECT_LT(bytes_read() - before, 65536u) << "the file was read";
    EXPECT_EQ(err.lines(), 1) << err.text();
    EXPECT_NE(err.text().find("settings: cannot read \"" + file().string() +
                              "\": it is larger than 4 MiB"),
              std::string::npos)
        << err.text();
    EXPECT_TRUE(store().values().empty());

    file_call_log log(dir);
    store().set_file_calls(log.calls());
    store().set_integer("hint_store", 3);
    EXPECT_EQ(log.entries, (std::vector<std::string>{
                               "rename_noreplace settings.txt settings.txt.damaged-1",
                               "fsync_folder .", "open_exclusive TEMP", "write TEMP", "fsync TEMP",
                               "close TEMP", "rename TEMP settings.txt", "fsync_folder ."}));
    EXPECT_EQ(fs::file_size(dir / "settings.txt.damaged-1"), size);
    EXPECT_EQ(err.lines(), 1) << err.text();
    reopen();
    EXPECT_EQ(store().get_integer("hint_store", 5), 3);
    EXPECT_EQ(store().get_integer("coin_store", 0), 0);
    EXPECT_EQ(err.lines(), 1) << err.text();
  }
}

// The store, open on a data folder, holding that folder's lock as the program does.
void open_locked(const fs::path& data) {
  settings_store& s = *settings_store::instance();
  s.reset();
  s.open(data);
  platform::folder_lock lock;
  ASSERT_EQ(lock.take(data), platform::folder_lock::outcome::held);
  s.set_folder_lock(std::move(lock));
}

constexpr const char* header = "# velkrin settings: int KEY VALUE or bool KEY true|false\n";

// A write finds the folder it locked gone or replaced: it makes the folder anew and
// locks it before it writes there, so a second copy of the game on the path is
// stopped, and the folder taken away is never written again.
TEST_F(settings_test, AWriteThatFindsItsLockedFolderGoneLocksTheNewOneFirst) {
  const fs::path data = dir / "data", away = dir / "away";
  struct Case {
    const char* name;
    std::function<void()> take_away;
  };
  const Case cases[] = {
      {"renamed away", [&] { fs::rename(data, away); }},
      {"deleted", [&] { fs::remove_all(data); }},
      {"another folder in its place",
       [&] {
         fs::rename(data, away);
         fs::create_directory(data);
         write_text(data / "settings.txt", "int coin_store 3\n");
       }},
  };
  const std::string first = std::string(header) + "int coin_store 10\nint hint_store 9\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& p : {data, away}) fs::remove_all(p);
    open_locked(data);
    store().set_integer("hint_store", 9);
    store().set_integer("coin_store", 10);
    ASSERT_EQ(read_text(data / "settings.txt"), first);
    c.take_away();

    cerr_capture err;
    store().set_integer("coin_store", 20);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(read_text(data / "settings.txt"),
              std::string(header) + "int coin_store 20\nint hint_store 9\n");
    platform::folder_lock second;
    EXPECT_EQ(second.take(data), platform::folder_lock::outcome::in_use)
        << "the folder made anew is not locked";
    if (fs::exists(away)) {
      EXPECT_EQ(read_text(away / "settings.txt"), first) << "the folder taken away was written";
    }
    store().reset();
    EXPECT_EQ(second.take(data), platform::folder_lock::outcome::held)
        << "the store gives the lock up with its folder";
  }
}

// Where another copy of the game has taken the path meanwhile, its folder is never
// written: the store says so once and keeps its values in memory for the rest of
// the run, even once that copy has ended, so neither overwrites the other's progress.
TEST_F(settings_test, AWriteThatFindsAnotherCopyOnItsFolderKeepsTheValuesInMemory) {
  const fs::path data = dir / "data", away = dir / "away";
  open_locked(data);
  store().set_integer("coin_store", 10);
  const std::string saved = read_text(data / "settings.txt");
  fs::rename(data, away);
  platform::folder_lock other;
  ASSERT_EQ(other.take(data), platform::folder_lock::outcome::held);

  cerr_capture err;
  store().set_integer("coin_store", 20);
  store().set_bool("level2", true);
  store().flush();
  EXPECT_EQ(err.text(), "settings: another copy of the game has taken the data folder \"" +
                            data.string() + "\"; values are kept in memory only\n");
  EXPECT_TRUE(fs::is_empty(data));
  EXPECT_EQ(read_text(away / "settings.txt"), saved);
  EXPECT_EQ(store().get_integer("coin_store", 0), 20);
  EXPECT_TRUE(store().get_bool("level2"));
  EXPECT_EQ(store().counts().disk_writes, 1u);

  other = platform::folder_lock();  // that copy ends
  store().set_integer("coin_store", 30);
  store().flush();
  EXPECT_TRUE(fs::is_empty(data));
  EXPECT_EQ(read_text(away / "settings.txt"), saved);
  EXPECT_EQ(err.lines(), 1) << err.text();
  EXPECT_EQ(store().get_integer("coin_store", 0), 30);
}

// A locked folder that cannot be made anew fails the write as any failed write does,
// and nothing is written until the folder is made and locked again.
TEST_F(settings_test, ALockedFolderThatCannotBeMadeAnewFailsTheWriteUntilItCanBe) {
  const fs::path parent = dir / "parent", data = parent / "data";
  open_locked(data);
  store().set_integer("coin_store", 10);
  fs::remove_all(parent);
  write_text(parent, "");  // a plain file where the folder's parent was

  cerr_capture err;
  store().set_integer("coin_store", 20);
  store().set_integer("coin_store", 25);
  EXPECT_EQ(err.text(), "settings: cannot make the folder \"" + data.string() +
                            "\": Not a directory; values are kept in memory only\n");
  EXPECT_EQ(store().counts().disk_writes, 1u);

  fs::remove(parent);
  store().flush();
  EXPECT_EQ(read_text(data / "settings.txt"), std::string(header) + "int coin_store 25\n");
  platform::folder_lock second;
  EXPECT_EQ(second.take(data), platform::folder_lock::outcome::in_use);
  EXPECT_EQ(err.lines(), 1) << err.text();
}

// Once the new file is renamed into place the values are saved, even where the
// folder cannot be synced after it: that is said once, as it is, and nothing is
// written again for it (nor is a damaged file copied again).
TEST_F(settings_test, AFolderThatCannotBeSyncedLeavesTheValuesSavedAndSaysSoOnce) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"over a good file", "int coin_store 1\n", {"settings.txt"}},
      {"over a damaged file",
       "int coin_store 1\nbroken\n",
       {"settings.txt", "settings.txt.damaged-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reopen_on(c.before);
    file_call_log log(dir);
    log.fail = "fsync_folder";
    store().set_file_calls(log.calls());
    cerr_capture err;
    store().set_integer("coin_store", 50);
    EXPECT_EQ(err.text(), "settings: saved \"" + file().string() +
                              "\", but cannot sync the folder \"" + dir.string() +
                              "\": Input/output error; a power cut may still undo the latest "
                              "change\n");
    EXPECT_EQ(read_text(file()), std::string(header) + "int coin_store 50\n");
    const std::size_t calls = log.entries.size();
    for (int i = 0; i < 5; ++i) store().flush();
    EXPECT_EQ(log.entries.size(), calls) << "a flush wrote the saved values again";
    store().set_integer("coin_store", 75);
    EXPECT_EQ(err.lines(), 1) << err.text();
    EXPECT_EQ(store().counts().disk_writes, 2u);
    EXPECT_EQ(files(), c.left);
    reopen();
    EXPECT_EQ(store().get_integer("coin_store", 0), 75);
  }
}

// The same in a real folder that the program may write but not list (mode 0333),
// where opening the folder to sync it is refused. As root, the run drops to the
// user nobody, for whom the mode counts.
TEST_F(settings_test, InAFolderThatMayBeWrittenButNotListedTheValuesAreSaved) {
  const fs::path data = dir / "unlistable";
  fs::create_directory(data);
  write_text(data / "settings.txt", "int coin_store 1\n");
  ASSERT_EQ(::chmod(data.c_str(), 0333), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0711), 0);
  int said[2];
  ASSERT_EQ(::pipe(said), 0);
  std::cout.flush();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(said[0]);
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
    std::ostringstream err;
    std::cerr.rdbuf(err.rdbuf());
    settings_store& s = *settings_store::instance();
    s.reset();
    s.open(data);
    s.set_integer("coin_store", 50);
    s.set_integer("coin_store", 75);
    s.flush();
    const std::string text = err.str();
    if (::write(said[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(2);
    ::_exit(s.counts().disk_writes == 2 ? 0 : 4);
  }
  ::close(said[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(said[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(data.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become the user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "each set writes once; a flush writes nothing";
  EXPECT_EQ(text, "settings: saved \"" + (data / "settings.txt").string() +
                      "\", but cannot sync the folder \"" + data.string() +
                      "\": Permission denied; a power cut may still undo the latest change\n");
  EXPECT_EQ(read_text(data / "settings.txt"), std::string(header) + "int coin_store 75\n");
}

}  // namespace
