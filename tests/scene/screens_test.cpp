// The screens in the running game: the built binary renders its first
// frames headless (--render) and writes them with `shot`; the pictures are
// read back and checked where the screens' own layout puts each part. Where
// no GL context can be had the runner exits 3 and the picture tests skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "engine/ui/ui_system.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/save/pref_array.h"
#include "scene/screens/screen_style.h"
#include "scene/screens/screens.h"
#include "tests/app/scenario_support.h"
#include "tests/scene/render_screens.h"

namespace scene::test {
namespace {

using pel::Color;
using pel::UiRect;
using pel::test::JsonField;
using pel::test::RunResult;
using pel::test::Scenario;

constexpr int kNoGlContext = 3;  // the runner's exit code when --render has no context

// Where the screens put their parts on a screen of that size.
class Layout {
 public:
  explicit Layout(const ScreenSize& size) {
    scene.MakeCurrent();
    screens = BuildScreens(scene, &manager, false);
    ui.SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
  }
  UiRect Of(const std::string& name) {
    if (name == "DisTutorial" || name == "TitleBand") screens.tutorial.canvas->SetActive(true);
    UiRect r;
    EXPECT_TRUE(BoundsOf(ui, name, r)) << name;
    screens.tutorial.canvas->SetActive(false);
    return r;
  }

 private:
  pel::Scene scene;
  pel::UiSystem ui{scene};
  game::Manager manager;
  Screens screens;
};

// A point on a button's face clear of its label.
pel::Vec2 FaceSpot(UiRect r) { return {r.x + r.width * 0.08f, r.y + r.height * 0.6f}; }
Color Of(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// What a footer button's face shows: full colour when enabled; at half alpha
// (face over lip over the footer) when not; under the page's shade when the
// tutorial is up.
Rgb FooterFace(Color face, Color lip, bool enabled, bool pageUp) {
  Rgb c = ToRgb(face);
  if (!enabled) {
    face.a = lip.a = 0.5f;
    c = Over(face, Of(Over(lip, style::kBark)));
  }
  return pageUp ? Over(style::kShade, Of(c)) : c;
}

bool ButtonEnabled(const std::string& dump, const std::string& name) {
  std::string buttons = JsonField(dump, "buttons");
  size_t at = buttons.find("\"name\":\"" + name + "\"");
  if (at == std::string::npos) return false;
  return JsonField(buttons.substr(at), "enabled") == "true";
}

class ScreensInTheGame : public ::testing::TestWithParam<ScreenSize> {
 protected:
  // Runs the game to its first second and takes the picture; empty when the
  // runner has no GL context (the test then skips).
  Frame Picture(const Scenario& s, const std::string& name, RunResult& r) {
    const ScreenSize& size = GetParam();
    std::string path = ShotDir() + "/" + name + "_" + size.name + ".png";
    std::remove(path.c_str());
    r = s.Run("wait 1\nshot " + path + "\ndump\n",
              "--render --size " + std::to_string(size.width) + "x" + std::to_string(size.height));
    if (r.exitCode == kNoGlContext) return {};
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return LoadPng(path);
  }

  void ExpectFooter(const Frame& f, const std::string& dump, bool pageUp) {
    Layout layout(GetParam());
    struct Button {
      const char* name;
      Color face, lip;
    } footer[] = {{"ButtonAddUnit", style::kLeaf, style::kLeafDeep},
                  {"ButtonBuild", style::kOchre, style::kOchreDeep},
                  {"ButtonHunt", style::kRust, style::kRustDeep}};
    for (const Button& b : footer) {
      pel::Vec2 p = FaceSpot(layout.Of(b.name));
      Rgb want = FooterFace(b.face, b.lip, ButtonEnabled(dump, b.name), pageUp);
      EXPECT_TRUE(Near(f.At(p.x, p.y), want, 10)) << b.name << ": " << f.At(p.x, p.y) << ", expected " << want;
    }
  }
};

TEST_P(ScreensInTheGame, FirstLaunchDrawsTheEmptyVillageAndThePageOverIt) {
  Scenario s;
  RunResult r;
  Frame f = Picture(s, "first_launch", r);
  if (r.exitCode == kNoGlContext) GTEST_SKIP() << "no GL context for --render: " << r.err;
  ASSERT_FALSE(f.Empty()) << "the runner wrote no picture";
  EXPECT_EQ(f.width, GetParam().width);
  EXPECT_EQ(f.height, GetParam().height);
  EXPECT_GT(f.DistinctColours(), 50u) << "a drawn frame, not a blank one";
  ASSERT_FALSE(r.dumps.empty());
  const std::string& dump = r.dumps.back();
  EXPECT_EQ(JsonField(dump, "meatLabel"), "\"1\"");

  bool pageUp = JsonField(JsonField(dump, "tutorial"), "shown") != "null";
  ExpectFooter(f, dump, pageUp);
  if (pageUp) {
    Layout layout(GetParam());
    UiRect band = layout.Of("TitleBand"), text = layout.Of("DisTutorial");
    EXPECT_TRUE(Near(f.At(band.x + 20, band.center().y), ToRgb(style::kOchre), 8)) << "the page's title band";
    EXPECT_TRUE(Near(f.At(text.xMax() - 4, text.y + 4), ToRgb(style::kBone), 8)) << "the page's face";
  }
}

TEST_P(ScreensInTheGame, ReturningVillageWithEveryPageSeenHasNoPage) {
  Scenario s;
  // A stored game that has seen every page: the store as the game writes it.
  pel::PrefStore store;
  store.OpenInMemory();
  std::vector<std::string> names;
  for (int v = 0; v < game::EnumCount<game::EnumTutorial>(); ++v)
    names.emplace_back(game::EnumName(static_cast<game::EnumTutorial>(v)));
  game::SetStringArray("ENUMTUTORIAL", names, store);
  game::SetIntArray("INTTUTORIALFLAG", std::vector<int32_t>(names.size(), 1), store);
  int code = -1;
  s.Prefs("set intMeat 5", &code);
  ASSERT_EQ(code, 0);
  for (const char* key : {"ENUMTUTORIAL", "INTTUTORIALFLAG"}) {
    s.Prefs(std::string("set ") + key + " '" + store.GetString(key) + "'", &code);
    ASSERT_EQ(code, 0) << key;
  }

  RunResult r;
  Frame f = Picture(s, "empty_village", r);
  if (r.exitCode == kNoGlContext) GTEST_SKIP() << "no GL context for --render: " << r.err;
  ASSERT_FALSE(f.Empty());
  ASSERT_FALSE(r.dumps.empty());
  const std::string& dump = r.dumps.back();
  EXPECT_EQ(JsonField(dump, "meatLabel"), "\"5\"");
  EXPECT_EQ(JsonField(JsonField(dump, "tutorial"), "shown"), "null");
  ExpectFooter(f, dump, false);
}

INSTANTIATE_TEST_SUITE_P(Shots, ScreensInTheGame, ::testing::Values(kPortrait, kLandscape),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return std::string(i.param.name); });

TEST(ScreensDev, TheTestButtonShowsOnlyWithTheDeveloperFlag) {
  struct Case {
    const char* args;
    bool shown;
  } cases[] = {{"", false}, {"--dev", true}};
  for (const Case& c : cases) {
    Scenario s;
    RunResult r = s.Run("dump\n", c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    bool listed = JsonField(r.dumps[0], "buttons").find("\"ButtonTest\"") != std::string::npos;
    EXPECT_EQ(listed, c.shown) << "args '" << c.args << "'";
  }
}

}  // namespace
}  // namespace scene::test
