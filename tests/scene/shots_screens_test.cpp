// Pictures of the screens in the states the game puts them in, drawn in this
// process with the game's own interface systems (rows made by the text
// system, the tutorial shown by the tutorial system, the data tables read
// from assets/Csv), in portrait and landscape. Each picture goes to
// build/shots/ and is checked for what it must show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/resources.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/loop/loop.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/screens/screen_style.h"
#include "scene/screens/screens.h"
#include "tests/engine/text/text_test_font.h"
#include "tests/scene/render_screens.h"

namespace scene::test {
namespace {

using game::EnumParameter;
using pel::Color;
using pel::GameObject;
using pel::UiRect;

// The whole font: these pictures show texts of game code that the build's
// cut-down font only learns once that code is in the tree.
pel::Font* FullFont() {
  // The lambda runs on the first call only, so the font file is read once per process and every
  // later call hands out the same pointer. The font is never deleted, so labels may keep that
  // pointer as long as they live.
  static pel::Font* font = [] {
    const char* ipa = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    // On a machine without this font the suite still runs with the small test font. The checks
    // below look at colours and positions, not at the shapes of characters.
    if (!std::filesystem::exists(ipa)) return &pel::TestFont();
    auto* f = new pel::Font;
    f->LoadFile(ipa);
    return f;
  }();
  return font;
}

// Each test gets a fresh scene, systems and manager from SetUp. It puts the game's objects into a
// state, calls Shoot for one laid-out picture, then asks Bounds where a named object ended up and
// compares the pixels there with the style's colours. Bounds belongs after Shoot, because the
// layout is refreshed there.
class ScreensInPlay : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test touches the system
    // pointers, which are still null at this point.
    if (!view.Open(GetParam().width, GetParam().height))
      GTEST_SKIP() << "no GL ES 3 context, the screens are not drawn: " << view.Why();
    scene.MakeCurrent();
    pel::Label::SetDefaultFont(FullFont());
    // The root has to be set before the tables are read further down. It comes from a macro fixed
    // at compile time, so it does not follow a change of working directory.
    pel::SetAssetRoot(std::string(PELMORA_SOURCE_DIR) + "/assets");
    GameObject* root = scene.CreateObject("Systems");
    csv = root->AddComponent<game::CsvSys>();
    text = root->AddComponent<game::TextSys>();
    tutorial = root->AddComponent<game::TutorialSys>();
    village = root->AddComponent<game::VillageMode>();
    hunt = root->AddComponent<game::HuntMode>();
    build = root->AddComponent<game::BuildSys>();
    // The references go both ways: the manager learns every system here, and below each system
    // except the table reader gets the manager back. A system added to this fixture needs both
    // halves.
    manager.CsvSys = csv;
    manager.TextSys = text;
    manager.TutorialSys = tutorial;
    manager.VillageMode = village;
    manager.HuntMode = hunt;
    manager.BuildSys = build;
    text->Manager = tutorial->Manager = village->Manager = hunt->Manager = build->Manager = &manager;
    csv->SetArrayParameter();
    csv->SetArrayTutorial();
    csv->SetArrayBuild();
    csv->SetArrayAnimal();
    csv->SetArrayRank();
    // Building and wiring the screens take the manager and the system pointers, so this comes
    // after all of them have been created and linked.
    s = BuildScreens(scene, &manager, false);
    WireScreens(s, {&manager, text, tutorial, village, hunt, build});
    // The layout has the same size as the picture, which is why a rectangle from Bounds can be
    // used directly as pixel positions in a Frame.
    ui.SetScreenSize({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
  }

  // Lets the interface's real-time animations run, then lays out and draws.
  Frame Shoot(const std::string& what, float realSeconds = 3) {
    // Only the second argument carries time; the first stays 0, as the tutorial pauses the game's
    // clock and the pictures must not depend on it. Three seconds are walked in about 90 small
    // steps, not in one jump.
    for (float t = 0; t < realSeconds; t += 1.0f / 30) tweens.Update(0, 1.0f / 30);
    ui.Refresh();
    // No test here runs a frame of the loop, so the late update of the following widgets is called
    // by hand, after the layout is refreshed. Widgets hidden in the hierarchy are left out.
    for (game::FollowUi* f : scene.All<game::FollowUi>())
      if (pel::ObjectOf(f)->activeInHierarchy()) f->LateUpdate();
    // The orientation's name is part of the file name, so the portrait and landscape runs of one
    // test do not overwrite each other.
    return view.Draw(scene, ui, GetParam().width, GetParam().height, what + "_" + GetParam().name + ".png");
  }
  // The index picks one of several objects with the same name, 0 being the first. A missing object
  // is recorded as a failure but the test goes on: an ASSERT cannot be used in a function that
  // returns a value.
  UiRect Bounds(const std::string& name, int index = 0) {
    UiRect r;
    EXPECT_TRUE(BoundsOf(ui, name, r, index)) << name;
    return r;
  }
  // A point on a button's face clear of its label.
  static pel::Vec2 FaceSpot(UiRect r) { return {r.x + r.width * 0.08f, r.y + r.height * 0.6f}; }

  // Makes a villager and appends it to the village's list, so list order is the order of the
  // calls. Names count from the list's size: the first is Unit1.
  game::Unit* Villager(int rank, int evaluation) {
    GameObject* o = scene.CreateObject("Unit" + std::to_string(village->ListUnit.size() + 1));
    auto* u = o->AddComponent<game::Unit>();
    // The array must have its full size before the two writes by index below; all other parameters
    // stay 0.
    u->ArrayParameter.assign(game::EnumCount<EnumParameter>(), 0);
    u->ArrayParameter[game::ToInt(EnumParameter::Rank)] = rank;
    u->ArrayParameter[game::ToInt(EnumParameter::Evaluation)] = evaluation;
    village->ListUnit.push_back(pel::RefOf(u));
    return u;
  }
  // Sets a row's button the way a test wants it shown. The object is switched on even when the
  // button is disabled, so the disabled look can be drawn too.
  void TrainingButton(game::Table* row, const std::string& label, bool enabled) {
    row->ThisButton->ThisText->SetText(label);
    row->ThisButton->Active(enabled);
    pel::ObjectOf(row->ThisButton)->SetActive(true);
  }

  // Members are destroyed in reverse order, so the GL context goes last, after everything that may
  // have drawn with it. The loop and the interface system take the scene in their initialisers and
  // must stay declared below it.
  Offscreen view;
  pel::Scene scene;
  pel::Loop loop{scene};  // the clock the tutorial pauses
  pel::UiSystem ui{scene};
  pel::Tweens tweens;
  game::Manager manager;
  game::CsvSys* csv = nullptr;
  game::TextSys* text = nullptr;
  game::TutorialSys* tutorial = nullptr;
  game::VillageMode* village = nullptr;
  game::HuntMode* hunt = nullptr;
  game::BuildSys* build = nullptr;
  Screens s;
};

TEST_P(ScreensInPlay, VillageTableWithRowsLineNoticeAndBanner) {
  manager.NumMeat->SetText("12");
  struct Who {
    int rank, evaluation;
  } who[] = {{3, 4}, {2, 7}, {1, 0}, {0, 1}, {0, 0}};
  // Villagers are added in the order of the array and rows are made in list order, so rows[i]
  // belongs to who[i]; the labels below rely on that.
  for (const Who& w : who) Villager(w.rank, w.evaluation);
  std::vector<game::Table*> rows;
  for (const auto& u : village->ListUnit) rows.push_back(text->SetTable(u.Get()));
  // The first three rows show the three button states: training on offer, already trained, and
  // training place too low. The other two rows keep what SetTable gave them.
  TrainingButton(rows[0], "訓練\n<size=75%>肉を</size>3<size=75%>消費</size>", true);
  TrainingButton(rows[1], "訓練済", false);
  TrainingButton(rows[2], "<size=75%>訓練場の\nレベル不足</size>", false);
  rows[1]->ThisNotice->SetText("昇格！");
  rows[2]->ThisRamp->enabled = true;
  rows[2]->ThisRamp->color = {1, 0, 0, 1};
  // The fire place at level 2: the line under the second row.
  pel::RectTransform* line = village->RectTableUnitLine;
  line->transform().SetParent(&pel::ObjectOf(rows[1])->transform, false);
  line->SetOffsets({0, -12.5f}, {0, 0});
  line->gameObject().SetActive(true);
  text->SetTextResult("村へ帰還");

  // The wait is part of the test: the last check needs the banner of SetTextResult to be open at
  // the moment of the picture.
  Frame f = Shoot("village_rows", 2.5f);
  ASSERT_FALSE(f.Empty());
  UiRect disc = Bounds("NumDisc", 0);
  EXPECT_TRUE(Near(f.At(disc.x + disc.width * 0.2f, disc.center().y), ToRgb(style::kOchre), 6)) << "the first row";
  UiRect training = Bounds("ButtonTraining", 0);
  pel::Vec2 p = FaceSpot(training);
  EXPECT_TRUE(Near(f.At(p.x, p.y), ToRgb(style::kLeaf), 6)) << f.At(p.x, p.y);
  UiRect l = Bounds("RectTableUnitLine");
  EXPECT_TRUE(Near(f.At(l.x + l.width * 0.5f, l.y + l.height * 0.5f), ToRgb(style::kFire), 8));
  UiRect banner = Bounds("Band");
  EXPECT_TRUE(Near(f.At(banner.x + 30, banner.y + banner.height * 0.5f), ToRgb(style::kOchre), 8))
      << "the banner is open";
}

TEST_P(ScreensInPlay, CommonTableOfBuildingsShadesTheVillage) {
  build->TransBoxBuild->SetActive(true);
  // The loop below starts at 1, so an empty entry takes place 0 and, from an empty list, the row
  // of building b lands at index b.
  text->ListTableCommon.emplace_back();
  const char* labels[] = {"", "アップ\nグレード\n<size=75%>肉を</size>3<size=75%>消費</size>",
                          "建造\n<size=75%>肉を</size>2<size=75%>消費</size>",
                          "肉不足\n<size=75%>肉を</size>2<size=75%>消費</size>", "開発中"};
  // Like the labels, the levels are indexed by the building's enum value, with a filler at 0. A
  // new building needs an entry in both arrays, or the loop reads past their ends.
  int levels[] = {0, 2, 0, 0, 1};
  for (int b = 1; b < game::EnumCount<game::EnumBuild>(); ++b) {
    // The copy goes under the template's own parent, beside it, and is switched on only once all
    // its fields are filled.
    game::Table* row = pel::Clone(text->TableCommon, pel::ObjectOf(text->TableCommon)->parentObject());
    text->ListTableCommon.push_back(pel::RefOf(row));
    pel::ObjectOf(row->ThisButton)->name = std::string(game::EnumName(static_cast<game::EnumBuild>(b)));
    row->ThisName->SetText(csv->ArrayBuildName[b] + " <size=75%>Lv." + std::to_string(levels[b]) + "</size>");
    std::string dis = csv->ArrayBuildDis1[b];
    if (levels[b] > 0) {
      std::string more = csv->ArrayBuildDis2[b];
      // Character 6 of the mark is '+' only in the first one, which adds 1 to the level. At level
      // 2, "#INDEX+1#" becomes 3 and "#INDEX#" becomes 2. Only the first occurrence of each mark
      // is replaced.
      for (const char* mark : {"#INDEX+1#", "#INDEX#"})
        if (size_t at = more.find(mark); at != std::string::npos)
          more.replace(at, std::string(mark).size(), std::to_string(levels[b] + (mark[6] == '+')));
      dis += "\n" + more;
    }
    row->ThisEvaluation->SetText(dis);
    row->ThisBack->color = {0, 0, 0, levels[b] > 0 ? 1.0f : 0.5f};
    row->ThisButton->ThisText->SetText(labels[b]);
    // Buildings 1 and 2 can be upgraded or built; the other two show the disabled look, for too
    // little meat and for a building still in development.
    row->ThisButton->Active(b <= 2);
    pel::ObjectOf(row)->SetActive(true);
  }

  Frame f = Shoot("common_table_build");
  ASSERT_FALSE(f.Empty());
  UiRect share = Bounds("ButtonShare");
  pel::Vec2 p = FaceSpot(share);
  // Over gives the colour seen through the shade. Plain ochre here would mean that the bar is
  // drawn above the shade.
  EXPECT_TRUE(Near(f.At(p.x, p.y), Over(style::kShade, style::kOchre), 8)) << "the bar under the shade";
  // The first back belongs to building 1, at level 2, and the second to building 2, at level 0.
  // The indices count on the hidden template not being among the results.
  UiRect built = Bounds("Back", 0), unbuilt = Bounds("Back", 1);
  // The panel's own opacity is 0.55. An unbuilt row is tinted with alpha 0.5, and 0.55 * 0.5 gives
  // 0.275.
  Color dark{0, 0, 0, 0.55f}, half{0, 0, 0, 0.275f};
  EXPECT_TRUE(Near(f.At(built.xMax() - 12, built.yMax() - 12), Over(dark, style::kBark), 6));
  EXPECT_TRUE(Near(f.At(unbuilt.xMax() - 12, unbuilt.yMax() - 12), Over(half, style::kBark), 6));
}

TEST_P(ScreensInPlay, CommonTableOfHuntingGrounds) {
  build->TransBoxBuild->SetActive(true);
  text->ListTableCommon.emplace_back();
  for (int a = 1; a < game::EnumCount<game::EnumAnimal>(); ++a) {
    game::Table* row = pel::Clone(text->TableCommon, pel::ObjectOf(text->TableCommon)->parentObject());
    text->ListTableCommon.push_back(pel::RefOf(row));
    // The first two animals are known; a later one gets question marks, no description, a fainter
    // back and no button.
    bool open = a <= 2;
    row->ThisNum->SetText("");
    row->ThisName->SetText(open ? csv->ArrayAnimalName[a] : "？？？");
    row->ThisEvaluation->SetText(open ? game::TextSys::Change改行(csv->ArrayAnimalDis[a]) : "");
    row->ThisBack->color = {0, 0, 0, open ? 1.0f : 0.5f};
    row->ThisButton->ThisText->SetText("狩場へ\n出撃");
    pel::ObjectOf(row->ThisButton)->SetActive(open);
    pel::ObjectOf(row)->SetActive(true);
  }
  Frame f = Shoot("common_table_hunt");
  ASSERT_FALSE(f.Empty());
  // No exact colour is checked in this picture, only that it holds more than a few flat areas.
  EXPECT_GT(f.DistinctColours(), 60u);
}

TEST_P(ScreensInPlay, FirstTutorialPageIsOverEverything) {
  manager.NumMeat->SetText("1");
  tutorial->SetTutorial(game::EnumTutorial::Start);
  Frame f = Shoot("tutorial_start", 2.5f);
  ASSERT_FALSE(f.Empty());
  UiRect band = Bounds("TitleBand");
  EXPECT_TRUE(Near(f.At(band.x + 20, band.y + band.height * 0.5f), ToRgb(style::kOchre), 6));
  UiRect text = Bounds("DisTutorial");
  EXPECT_TRUE(Near(f.At(text.xMax() - 4, text.y + 4), ToRgb(style::kBone), 6)) << "the page's bone face";
  UiRect add = Bounds("ButtonAddUnit");
  pel::Vec2 p = FaceSpot(add);
  // The footer button must still be visible, but darkened: its leaf colour seen through the
  // tutorial's shade.
  EXPECT_TRUE(Near(f.At(p.x, p.y), Over(style::kShade, style::kLeaf), 8)) << "the footer under the shade";
}

TEST_P(ScreensInPlay, TutorialMaskFramesTheButtonItIsAbout) {
  // This test jumps straight to the AddUnit page, so the flag of the Start page, which is never
  // shown here, is set by hand.
  csv->ArrayTutorialFlag[game::ToInt(game::EnumTutorial::Start)] = 1;
  tutorial->SetTutorial(game::EnumTutorial::AddUnit);
  Frame f = Shoot("tutorial_addunit", 2.5f);
  ASSERT_FALSE(f.Empty());
  UiRect add = Bounds("ButtonAddUnit"), mask = Bounds("FollowMask");
  // The mask has to sit on the button in both orientations, although the footer is laid out for a
  // different screen size in each.
  EXPECT_NEAR(mask.center().x, add.center().x, 1.5f);
  EXPECT_NEAR(mask.center().y, add.center().y, 1.5f);
  UiRect top = Bounds("FrameTop");
  EXPECT_TRUE(Near(f.At(top.center().x, top.center().y), ToRgb(style::kSun), 6));
}

TEST_P(ScreensInPlay, HuntWidgetsAndFooter) {
  // No game code changes the mode here, so the canvases are swapped by hand.
  s.village.canvas->SetActive(false);
  s.hunt.canvas->SetActive(true);
  s.hunt.buttonSwichSelect.object->SetActive(true);
  manager.NumMeat->SetText("12 +3");
  game::FollowUi* gauge = hunt->FollowParameter;
  pel::ObjectOf(gauge)->SetActive(true);
  gauge->ThisText->SetText(csv->ArrayRankName[2]);
  // The fill of 0.3 is measured further down; the limit lies beyond it at 0.55 and must not show
  // in the running colour.
  gauge->Gauge->fillAmount = 0.3f;
  gauge->GaugeLimit->fillAmount = 0.55f;
  gauge->ThisRectTransform->anchoredPosition = {-120, 260};
  game::FollowUi* animal = hunt->FollowParaAnimal;
  pel::ObjectOf(animal)->SetActive(true);
  animal->ThisText->SetText(csv->ArrayAnimalName[1]);
  animal->ThisRectTransform->anchoredPosition = {180, -60};
  // Two hits of toughness 4, one escape of stamina 6, as the animal sets them.
  for (int i = 0; i < 9; ++i) {
    // In row A icons 0 and 1 are filled, 2 and 3 white, 4 to 8 transparent. In row B icon 0 is
    // filled, 1 to 5 are white, 6 to 8 transparent.
    animal->ArrayIconA[i]->color = i < 2 ? style::kColorGaugeFill : Color{1, 1, 1, i < 4 ? 1.0f : 0.0f};
    animal->ArrayIconB[i]->color = i < 1 ? style::kColorGaugeFill : Color{1, 1, 1, i < 6 ? 1.0f : 0.0f};
  }
  GameObject* target = scene.CreateObject("Target");
  game::FollowUi* hit = text->SetFollowText(&target->transform, "HIT!", 0);
  ASSERT_NE(hit, nullptr);
  hit->SlotTransformFollow.Reset();  // no camera here: placed by hand
  hit->ThisRectTransform->anchoredPosition = {180, 140};

  Frame f = Shoot("hunt_widgets", 1.0f);
  ASSERT_FALSE(f.Empty());
  UiRect fill = Bounds("Gauge");
  float mid = fill.y + fill.height * 0.5f;
  // Reads one line of pixels through the middle of the gauge: between 26% and 34% of it must have
  // the running colour.
  EXPECT_NEAR(f.ShareNear(fill.x, fill.xMax(), mid, ToRgb(style::kGaugeRun), 8), 0.3f, 0.04f);
  // These have to be the icons of row A: in row B icon 5 is still white, and the check for an
  // empty place would fail.
  UiRect used = Bounds("Icon0"), spare = Bounds("Icon3"), none = Bounds("Icon5");
  EXPECT_TRUE(Near(f.At(used.center().x, used.center().y), ToRgb(style::kColorGaugeFill), 8));
  EXPECT_TRUE(Near(f.At(spare.center().x, spare.center().y), Rgb{255, 255, 255}, 8));
  EXPECT_FALSE(Near(f.At(none.center().x, none.center().y), Rgb{255, 255, 255}, 40)) << "beyond the value: empty";
  UiRect stop = Bounds("ButtonStopHunt");
  pel::Vec2 p = FaceSpot(stop);
  EXPECT_TRUE(Near(f.At(p.x, p.y), ToRgb(style::kRust), 6));
}

// Every test runs once per screen size, and the size's name ends the test's name just as it ends
// the picture's file name.
INSTANTIATE_TEST_SUITE_P(Shots, ScreensInPlay, ::testing::Values(kPortrait, kLandscape),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace scene::test
