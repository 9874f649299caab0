/*
 * Tests the preference store on real folders and on an in-memory backend that counts writes and
 * can be made to fail. Changes stay in memory until Commit, which writes only when something
 * changed and reports whether the values were saved. Opening sorts out damaged, missing or odd
 * files: the unusable one is moved aside, the backup may stand in, and the log says what happened.
 * Tests therefore drain the log and count its lines as well as checking values.
 */
#include "engine/store/pref_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "tests/engine/store/store_test_dir.h"

namespace pel {
namespace {

using namespace std::string_literals;

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogEcho(false);
    // Lines left over from earlier code would spoil the counts, so each test starts with an empty
    // log.
    DrainLog();
  }
  void TearDown() override { SetLogEcho(true); }

  // The one error line logged since the last call.
  std::string OnlyError() {
    // Draining also empties the log, so a later call sees only newer lines.
    std::vector<std::string> lines = DrainLog();
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? "" : lines.back();
  }
  // Each call gives a new store over the same shared memory, so a second call acts as a reopen and
  // sees only what was committed.
  PrefStore OpenMemory() {
    PrefStore store;
    store.Open(MemoryPrefBackend(memory));
    return store;
  }

  // Shared with the backend, which lets a test read the write count or turn on failures after the
  // store is open.
  std::shared_ptr<MemoryPrefs> memory = std::make_shared<MemoryPrefs>();
  StoreTestDir dir;
};

TEST_F(PrefStoreTest, ValuesSurviveAReopenWithTheirTypes) {
  {
    // The inner scope ends this store before the second one opens, so the values below can only
    // come from the file.
    PrefStore store;
    ASSERT_TRUE(store.OpenDir(dir.path));
    store.SetInt("intMeat", -7);
    store.SetString("ENUMBUILD", "AwcJDQwF|Nothing…"s);
    store.SetString("bytes", "\0|\n"s);
    ASSERT_TRUE(store.Commit());
  }
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(dir.path));
  // Keys come back in byte order, with capitals before small letters, not in the order they were
  // set.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"ENUMBUILD", "bytes", "intMeat"}));
  EXPECT_EQ(store.GetInt("intMeat", 5), -7);
  EXPECT_EQ(store.GetString("ENUMBUILD"), "AwcJDQwF|Nothing…");
  EXPECT_EQ(store.GetString("bytes"), "\0|\n"s);
  // A value of the other type, or none, gives the fallback.
  EXPECT_EQ(store.GetString("intMeat", "d"), "d");
  EXPECT_EQ(store.GetInt("bytes", 3), 3);
  EXPECT_EQ(store.GetInt("missing", 4), 4);
  EXPECT_FALSE(store.HasKey("missing"));
  // Falling back to a default is normal use and must not log anything.
  EXPECT_TRUE(DrainLog().empty());
}

TEST_F(PrefStoreTest, CommitWritesOncePerFrameAndOnlyAfterAChange) {
  PrefStore store = OpenMemory();
  // With nothing to save, Commit reports success and leaves the backend alone.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(memory->writes, 0);

  store.SetInt("a", 1);
  store.SetInt("a", 2);
  store.SetString("b", "x");
  EXPECT_EQ(memory->writes, 0);
  EXPECT_TRUE(store.Commit());
  EXPECT_TRUE(store.Commit());
  // Three sets, one of them overwriting another, end in a single write, and the second Commit
  // finds nothing left to do.
  EXPECT_EQ(memory->writes, 1);

  // Setting what is already there, or deleting what is not, changes nothing.
  store.SetInt("a", 2);
  store.SetString("b", "x");
  EXPECT_FALSE(store.DeleteKey("nothing"));
  store.Commit();
  EXPECT_EQ(memory->writes, 1);

  // The same text under the other type is a change.
  store.SetString("a", "2");
  store.Commit();
  EXPECT_TRUE(store.DeleteKey("b"));
  store.Commit();
  // The change of type and the deletion were committed separately, so they add two writes to the
  // first.
  EXPECT_EQ(memory->writes, 3);
  EXPECT_EQ(OpenMemory().Values(), (PrefMap{{"a", "2"s}}));
}

TEST_F(PrefStoreTest, EachCommitKeepsThePreviousFileAsTheBackup) {
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(dir.path));
  store.SetInt("k", 1);
  store.Commit();
  store.SetInt("k", 2);
  store.Commit();
  // The exact list of names also shows that no temporary file stays behind after a commit.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.dat", "prefs.dat.bak"}));
  EXPECT_EQ(dir.Read("prefs.dat"), EncodePrefFile({{"k", 2}}));
  EXPECT_EQ(dir.Read("prefs.dat.bak"), EncodePrefFile({{"k", 1}}));
}

TEST_F(PrefStoreTest, AnUnusableFileIsMovedAsideAndNeverOverwritten) {
  const std::string good = EncodePrefFile({{"intMeat", 9}});
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, good.size() - 2), "truncated"},
      {"", "truncated header"},
      {"garbage\n", "bad magic"},
      {"PELMORA-PREFS 9 0 00000000\n", "unsupported version 9"},
      {good.substr(0, good.size() - 1) + "\x7f", "checksum mismatch"},
  };
  for (const auto& [bytes, reason] : cases) {
    StoreTestDir fresh;
    fresh.Write("prefs.dat", bytes);
    PrefStore store;
    ASSERT_TRUE(store.OpenDir(fresh.path));
    EXPECT_TRUE(store.Keys().empty()) << reason;
    std::vector<std::string> names = fresh.Names();
    ASSERT_EQ(names.size(), 1u) << reason;
    // The part of the name after the dash is left open; the test reads the real name from the
    // folder and uses it below.
    ASSERT_EQ(names[0].rfind("prefs.dat.corrupt-", 0), 0u) << names[0];
    const std::string aside = names[0];
    std::string line = OnlyError();
    EXPECT_NE(line.find(fresh.File("prefs.dat") + " is unusable (" + reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + fresh.File(aside)), std::string::npos) << line;

    store.SetInt("intMeat", 1);
    ASSERT_TRUE(store.Commit());
    // Saving new values must leave the bytes that were set aside exactly as they were found.
    EXPECT_EQ(fresh.Read(aside), bytes);
    EXPECT_EQ(fresh.Read("prefs.dat"), EncodePrefFile({{"intMeat", 1}}));
  }
}

TEST_F(PrefStoreTest, AFileThatCannotBeReadIsMovedAsideToo) {
  // A folder under the file's name exists but cannot be read as a file.
  std::filesystem::create_directory(dir.File("prefs.dat"));
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(dir.path));
  std::string line = OnlyError();
  EXPECT_NE(line.find("is unusable (not a regular file); moved it to"), std::string::npos) << line;
  store.SetInt("k", 1);
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(dir.Read("prefs.dat"), EncodePrefFile({{"k", 1}}));
}

TEST_F(PrefStoreTest, TheBackupStandsInForAMissingOrUnusableCurrentFile) {
  dir.Write("prefs.dat.bak", EncodePrefFile({{"intMeat", 4}}));
  {
    // A crash between the two renames of a commit leaves only the backup.
    PrefStore store;
    store.OpenDir(dir.path);
    EXPECT_EQ(store.GetInt("intMeat"), 4);
    EXPECT_EQ(DrainLog().size(), 1u);
  }
  // The announced length of 3 is right for "abc", so the refusal comes from the checksum. The
  // block above committed nothing, so the backup is still in place.
  dir.Write("prefs.dat", "PELMORA-PREFS 1 3 00000000\nabc");
  PrefStore store;
  store.OpenDir(dir.path);
  EXPECT_EQ(store.GetInt("intMeat"), 4);
  std::vector<std::string> lines = DrainLog();
  // One line tells why the current file was refused, the next where the values came from.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("checksum mismatch"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("restored from " + dir.File("prefs.dat.bak")), std::string::npos) << lines[1];
}

TEST_F(PrefStoreTest, AFileThatCannotBeMovedAsideIsLeftAlone) {
  memory->current = "damaged";
  PrefBackend backend = MemoryPrefBackend(memory);
  // Opening is what moves a damaged file aside, so the failing version has to be in place before
  // Open is called.
  backend.setAside = [](PrefSlot) { return std::string(); };
  PrefStore store;
  store.Open(backend);
  EXPECT_NE(OnlyError().find("could not be moved aside"), std::string::npos);
  store.SetInt("k", 1);
  EXPECT_FALSE(store.Commit()) << "a change that cannot reach the disk is not reported as saved";
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(memory->writes, 0);
  EXPECT_EQ(memory->current, "damaged");
  // The value is still readable in this store although it was not saved.
  EXPECT_EQ(store.GetInt("k"), 1);
}

TEST_F(PrefStoreTest, AFailedWriteStaysPendingAndIsLoggedOnce) {
  PrefStore store = OpenMemory();
  memory->failWrites = true;
  store.SetInt("k", 1);
  EXPECT_FALSE(store.Commit());
  // The repeated attempt fails as well but adds no log line; otherwise a lasting fault would log
  // again at every commit.
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(OnlyError(), "Cannot write the preference file memory");
  memory->failWrites = false;
  // The change was kept as pending, so this commit writes it without another SetInt.
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(memory->current, EncodePrefFile({{"k", 1}}));
}

TEST_F(PrefStoreTest, DataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // The values are copied first because setenv and unsetenv may invalidate what getenv returned.
  // After that the old pointers serve only to tell an unset variable from an empty one.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  const struct {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/pelmora"},
      {"relative", "/home/p", "/home/p/.local/share/pelmora"},
      {"", "/home/p", "/home/p/.local/share/pelmora"},
      {nullptr, "/home/p", "/home/p/.local/share/pelmora"},
  };
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    // EXPECT lets the loop go on after a mismatch; an ASSERT here would leave the test before the
    // environment is restored.
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST_F(PrefStoreTest, OpeningCreatesTheMissingFolders) {
  std::string nested = dir.File("a/b/pelmora");
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(nested));
  store.SetInt("k", 1);
  ASSERT_TRUE(store.Commit());
  EXPECT_TRUE(std::filesystem::exists(nested + "/prefs.dat"));
  // A regular file stands where a parent folder would be needed, so the folder cannot be created.
  dir.Write("file", "x");
  EXPECT_FALSE(store.OpenDir(dir.File("file/sub")));
  EXPECT_EQ(OnlyError().rfind("Cannot create the data folder", 0), 0u);
}

TEST_F(PrefStoreTest, WhatIsNotARegularFileIsRefusedWithoutReadingIt) {
  // A FIFO would block a plain open for ever; a link to /dev/zero would read
  // until memory runs out. Both are set aside and the store starts empty.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // ASSERT_EQ works by returning from a void function, so a failure inside one of these lambdas
  // ends only the lambda, not the test.
  const Case cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreTestDir fresh;
    c.make(fresh.File("prefs.dat"));
    PrefStore store;
    ASSERT_TRUE(store.OpenDir(fresh.path));
    EXPECT_NE(OnlyError().find("not a regular file"), std::string::npos);
    EXPECT_TRUE(store.Keys().empty());
  }
}

TEST_F(PrefStoreTest, AFileAnnouncingAHugeBodyIsNotRead) {
  // The file holds nothing but this header line, and the size it names is more than 32 bits can
  // count (4294967295).
  dir.Write("prefs.dat", "PELMORA-PREFS 1 99999999999 00000000\n");
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(dir.path));
  EXPECT_NE(OnlyError().find("announces a body of"), std::string::npos);
}

TEST_F(PrefStoreTest, AFailedCommitLeavesNoTemporaryFile) {
  {
    PrefStore store;
    ASSERT_TRUE(store.OpenDir(dir.path));
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Commit());
  }
  // The backup's name is taken by a folder: the current file cannot become it.
  std::filesystem::create_directory(dir.File("prefs.dat.bak"));
  // A folder inside keeps the backup's place from being cleared by removing an empty folder.
  std::filesystem::create_directory(dir.File("prefs.dat.bak/keep"));
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(dir.path));
  store.SetInt("k", 2);
  EXPECT_FALSE(store.Commit());
  // The commit must clean up its temporary file even though it fails at a later step.
  EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.dat.tmp")));
  EXPECT_EQ(dir.Read("prefs.dat"), EncodePrefFile({{"k", 1}})) << "the last good version stays";
}

TEST_F(PrefStoreTest, AStoreWhoseFolderCannotBeMadeSavesNothingAndSaysSo) {
  dir.Write("file", "x");
  PrefStore store;
  EXPECT_FALSE(store.OpenDir(dir.File("file") + "/sub"));
  // The failed open has logged its own error, which this test does not examine.
  DrainLog();
  store.SetInt("k", 1);
  // SetInt has no result to report the problem with, so Commit is where the caller learns that
  // nothing was saved.
  EXPECT_FALSE(store.Commit());
}

}  // namespace
}  // namespace pel
