/*
 * Checks how arrays of texts and of 32-bit integers are kept as single strings in a preference
 * store, and what comes back from damaged ones. A text array is a Base64 header with a type tag
 * and one length per entry, then "|" and the joined texts; an integer array is Base64 alone, a tag
 * and four bytes per number. Writing refuses entries it cannot represent and keeps the old value.
 * Reading answers a fault with an empty array and one log line, so most tests check the result and
 * the log together.
 */
#include "game/save/pref_array.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace game {
namespace {

using Texts = std::vector<std::string>;
using Ints = std::vector<int32_t>;

class PrefArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The faults provoked here are logged on purpose, so the echo is off during a test and back on
    // in TearDown. Draining removes lines left from before the test.
    pel::SetLogEcho(false);
    pel::DrainLog();
    store.OpenInMemory();
  }
  void TearDown() override { pel::SetLogEcho(true); }

  // Reading the log also empties it, so each call returns just the lines since the one before. The
  // tests rely on this to match one line to one case.
  std::vector<std::string> Logged() { return pel::DrainLog(); }

  pel::PrefStore store;
};

TEST_F(PrefArrayTest, StoresTheDocumentedValues) {
  EXPECT_TRUE(SetStringArray("ENUMBUILD", Texts{"Nothing", "FirePlace", "TrainingPlace", "MeetingPlace", "Tower"}, store));
  EXPECT_EQ(store.GetString("ENUMBUILD"), "AwcJDQwF|NothingFirePlaceTrainingPlaceMeetingPlaceTower");
  EXPECT_TRUE(SetIntArray("INTBUILDFLAG", Ints{0, 1, 0, 2, 0}, store));
  // Five numbers take 1 + 5 * 4 = 21 bytes, which Base64 turns into 28 characters without padding.
  EXPECT_EQ(store.GetString("INTBUILDFLAG"), "AQAAAAABAAAAAAAAAAIAAAAAAAAA");
  SetStringArray("ARRAYPARAMETER", Texts{}, store);
  // An empty array still stores its tag, and for texts the separator. An empty string would be
  // reported as corrupt when read.
  EXPECT_EQ(store.GetString("ARRAYPARAMETER"), "Aw==|");
  SetIntArray("INTTUTORIALFLAG", Ints{}, store);
  EXPECT_EQ(store.GetString("INTTUTORIALFLAG"), "AQ==");
  // Two's complement, little-endian, whatever the machine.
  SetIntArray("k", Ints{-1, 0x01020304}, store);
  EXPECT_EQ(store.GetString("k"), "Af////8EAwIB");
  EXPECT_TRUE(Logged().empty());
}

TEST_F(PrefArrayTest, ArraysRoundTrip) {
  // The last row holds the separator inside entries. That works because Base64 has no "|", so the
  // first one always ends the header. The row with the emoji has 257 bytes but 255 units and must
  // be accepted.
  const Texts texts[] = {
      {},
      {"000002030", "", "401230000"},
      {"おかえりなさい", "狩りを開始！", "Ünïcode", "🦴 bone", std::string(255, 'x')},
      {std::string(85, 'x') + "\xf0\x9f\xa6\xb4" + std::string(168, 'y')},  // 255 units with a pair
      {"a|b", "||", "Aw==|"},
  };
  for (const Texts& entries : texts) {
    ASSERT_TRUE(SetStringArray("k", entries, store));
    EXPECT_EQ(GetStringArray("k", store), entries);
  }
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int before
  // the minus applies.
  const Ints ints[] = {{}, {0}, {0, 1, 0, 2, 0}, {-2147483647 - 1, 2147483647, -1, 42}};
  for (const Ints& entries : ints) {
    ASSERT_TRUE(SetIntArray("k", entries, store));
    EXPECT_EQ(GetIntArray("k", store), entries);
  }
  EXPECT_TRUE(Logged().empty());
}

TEST_F(PrefArrayTest, LengthsCountUtf16CodeUnits) {
  // "é" is one unit, the bone emoji two (a surrogate pair), "狩" one.
  SetStringArray("k", Texts{"é", "🦴", "狩り"}, store);
  // The stored lengths are 1, 2 and 2, although the texts take 2, 4 and 6 bytes in UTF-8. A reader
  // has to count units, not bytes, to find where an entry ends.
  EXPECT_EQ(store.GetString("k"), "AwECAg==|é🦴狩り");
}

TEST_F(PrefArrayTest, RefusesEntriesItCannotStore) {
  // The old value lets each refusal show that nothing was written. The emoji case has 127 + 2 +
  // 127 = 256 units, one too many.
  store.SetString("k", "before");
  const struct {
    std::vector<std::optional<std::string>> entries;
    std::string line;
  } cases[] = {
      {{"a", std::nullopt}, "Can't save null entries in the string array when setting k"},
      {{std::string(256, 'x')}, "Strings cannot be longer than 255 characters when setting k"},
      {{std::string(127, 'x') + "🦴" + std::string(127, 'y')}, "Strings cannot be longer than 255 characters when setting k"},
      {{"ok", "\xff"}, "Can't save text that is not UTF-8 in the string array when setting k"},
      {{"\xed\xa0\x80"}, "Can't save text that is not UTF-8 in the string array when setting k"},  // a lone surrogate
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(SetStringArray("k", c.entries, store));
    EXPECT_EQ(Logged(), Texts{c.line});
    EXPECT_EQ(store.GetString("k"), "before");
  }
}

TEST_F(PrefArrayTest, UnusableTextArraysReadAsEmptyWithTheReason) {
  const std::string corrupt = "Corrupt preference file for ENUMBUILD";
  // A header that decodes but carries another type's tag gets its own message; the other faults
  // share the corrupt one.
  const std::pair<std::string, std::string> cases[] = {
      {"AwE|x", corrupt},              // first "|" at position 3
      {"|AwE=", corrupt},
      {"Aw==", corrupt},               // no "|" at all
      {"", corrupt},
      {"AwcJ|NothingFire", corrupt},   // lengths 7 and 9 run past the end
      {"AwI=|a", corrupt},
      {"Aw!=|", corrupt},              // Base64 that does not decode
      {"AwE|=|a", corrupt},
      {"AwI=|\xe6\x97", corrupt},      // text that is not UTF-8
      {"AwE=|🦴", corrupt},            // a length that splits a surrogate pair
      {"AQAAAAAB|x", "ENUMBUILD is not a string array"},
      {"AQ==|", "ENUMBUILD is not a string array"},
  };
  for (const auto& [value, line] : cases) {
    store.SetString("ENUMBUILD", value);
    EXPECT_TRUE(GetStringArray("ENUMBUILD", store).empty()) << value;
    EXPECT_EQ(Logged(), Texts{line}) << value;
  }
  // A key that exists but holds an int counts as corrupt, unlike a missing key, which is read
  // without a log line.
  store.SetInt("ENUMBUILD", 3);
  EXPECT_TRUE(GetStringArray("ENUMBUILD", store).empty());
  EXPECT_EQ(Logged(), Texts{corrupt});
  // Text after the last entry is not an entry.
  store.SetString("ENUMBUILD", "AwI=|abc");
  EXPECT_EQ(GetStringArray("ENUMBUILD", store), Texts{"ab"});
}

TEST_F(PrefArrayTest, UnusableIntArraysReadAsEmptyWithTheReason) {
  const std::string corrupt = "Corrupt preference file for INTBUILDFLAG";
  // After the tag the bytes must divide by four, so 3 or 5 of them are corrupt. A lone tag is a
  // valid empty array, which is why the foreign tag alone gets the message about the type.
  const std::pair<std::string, std::string> cases[] = {
      {"AQAAAA==", corrupt},        // 1 + 3 bytes
      {"AQAAAAAB", corrupt},        // 1 + 5 bytes
      {"", corrupt},                // no bytes, not even the type tag
      {"AQ=", corrupt},             // Base64 that does not decode
      {"AQ==|", corrupt},
      {"Aw==", "INTBUILDFLAG is not a Int32 array"},
      {"AwAAAAA=", "INTBUILDFLAG is not a Int32 array"},
  };
  for (const auto& [value, line] : cases) {
    store.SetString("INTBUILDFLAG", value);
    EXPECT_TRUE(GetIntArray("INTBUILDFLAG", store).empty()) << value;
    EXPECT_EQ(Logged(), Texts{line}) << value;
  }
  store.SetInt("INTBUILDFLAG", 1);
  EXPECT_TRUE(GetIntArray("INTBUILDFLAG", store).empty());
  EXPECT_EQ(Logged(), Texts{corrupt});
}

TEST_F(PrefArrayTest, MissingKeysReadAsEmptyWithoutALine) {
  EXPECT_TRUE(GetStringArray("ENUMTUTORIAL", store).empty());
  EXPECT_TRUE(GetIntArray("INTTUTORIALFLAG", store).empty());
  EXPECT_TRUE(Logged().empty());
}

TEST_F(PrefArrayTest, UsesTheProcessStoreByDefault) {
  // The default store is shared by the whole process, so it is opened in memory before the test
  // writes to it and opened anew at the end.
  pel::Prefs().OpenInMemory();
  SetIntArray("INTBUILDFLAG", Ints{3});
  EXPECT_EQ(pel::Prefs().GetString("INTBUILDFLAG"), "AQMAAAA=");
  EXPECT_EQ(GetIntArray("INTBUILDFLAG"), Ints{3});
  pel::Prefs().OpenInMemory();
}

}  // namespace
}  // namespace game
