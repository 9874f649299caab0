// Scenario helpers for whole games through the runner: a stored game to start
// from, and a driver that plays through --interactive, reading each dump.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/core/enums.h"
#include "game/save/pref_array.h"
#include "tests/app/json_value.h"
#include "tests/app/scenario_support.h"

namespace pel::test {

// A returning game as the store holds it: meat, villagers (nine digits each,
// in parameter order), building levels by building, every page seen or not.
struct StoredGame {
  int meat = 1;
  std::vector<std::string> villagers;
  std::vector<int32_t> buildings = std::vector<int32_t>(game::EnumCount<game::EnumBuild>(), 0);
  bool everyPageSeen = true;

  void WriteTo(const std::string& dataDir) const {
    PrefStore store;
    ASSERT_TRUE(store.OpenDir(dataDir));
    store.SetInt("intMeat", meat);
    Names<game::EnumBuild>(store, "ENUMBUILD");
    ASSERT_TRUE(game::SetIntArray("INTBUILDFLAG", buildings, store));
    Names<game::EnumTutorial>(store, "ENUMTUTORIAL");
    std::vector<int32_t> flags(game::EnumCount<game::EnumTutorial>(), everyPageSeen ? 1 : 0);
    ASSERT_TRUE(game::SetIntArray("INTTUTORIALFLAG", flags, store));
    if (!villagers.empty()) {
      Names<game::EnumParameter>(store, "ENUMPARAMETER");
      ASSERT_TRUE(game::SetStringArray("ARRAYPARAMETER", villagers, store));
    }
    ASSERT_TRUE(store.Commit());
  }
  StoredGame& Level(game::EnumBuild b, int level) {
    buildings[static_cast<size_t>(game::ToInt(b))] = level;
    return *this;
  }

 private:
  template <class E>
  static void Names(PrefStore& store, const char* key) {
    std::vector<std::string> all;
    for (E e : game::EnumValues<E>()) all.emplace_back(game::EnumName(e));
    ASSERT_TRUE(game::SetStringArray(key, all, store));
  }
};

// The game played through a pipe, one dump at a time.
class Play {
 public:
  explicit Play(const std::string& dataDir, uint64_t seed = 1, const std::vector<std::string>& extra = {})
      : driver_(dataDir, Args(seed, extra)) {}

  // Sends lines (without a dump) to the runner.
  void Send(const std::string& lines) { ASSERT_TRUE(driver_.Send(lines)) << lines; }
  void Tap(const std::string& name) { Send("tap " + name + "\n"); }
  void Wait(double seconds) { Send("wait " + std::to_string(seconds) + "\n"); }

  // The state now; an empty object (and a failure) if no valid dump comes.
  JsonValue Dump() {
    std::string line, error;
    std::unique_ptr<JsonValue> v;
    if (driver_.Send("dump\n") && driver_.ReadLine(line)) v = JsonValue::Parse(line, &error);
    EXPECT_TRUE(v) << "no valid dump: " << error << "\n" << line;
    lastLine_ = line;
    return v ? *v : JsonValue();
  }
  // The text of the last dump, as the runner printed it.
  const std::string& lastLine() const { return lastLine_; }
  // Taps the page's OK until no tutorial page is queued; the state after.
  JsonValue ClosePages() {
    JsonValue d = Dump();
    for (int guard = 0; guard < 32 && d["tutorial"]["queue"].size() > 0; ++guard) {
      Send("wait 1\ntap ButtonTutorial\nwait 0.1\n");
      d = Dump();
    }
    return d;
  }
  int Close() { return driver_.Close(); }

  static bool InHunt(const JsonValue& d) { return d["mode"].s == "Hunt"; }
  static const JsonValue* Button(const JsonValue& d, const std::string& name) {
    for (const JsonValue& b : d["buttons"].items)
      if (b["name"].s == name) return &b;
    return nullptr;
  }
  static bool Enabled(const JsonValue& d, const std::string& name) {
    const JsonValue* b = Button(d, name);
    return b && (*b)["enabled"].b;
  }
  static const JsonValue* Villager(const JsonValue& d, const std::string& name) {
    for (const JsonValue& v : d["villagers"].items)
      if (v["name"].s == name) return &v;
    return nullptr;
  }
  static bool HasResult(const JsonValue& d, const std::string& text) {
    for (const std::string& r : d["results"].strings())
      if (r == text) return true;
    return false;
  }

 private:
  static std::vector<std::string> Args(uint64_t seed, const std::vector<std::string>& extra) {
    std::vector<std::string> a = {"--seed", std::to_string(seed)};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  Driver driver_;
  std::string lastLine_;
};

}  // namespace pel::test
