// The screens over the world built as the game builds it: the first launch's
// page over the empty village, and the hunt screen over a staged chase (the
// gauge widget over the chaser's head, the prey's widget over the prey, a
// floating text over a struck animal, all placed by their own follow
// components through the game camera); portrait and landscape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/components/camera_component.h"
#include "engine/loop/loop.h"
#include "engine/store/resources.h"
#include "engine/text/label.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "scene/screens/screen_style.h"
#include "scene/screens/screens.h"
#include "scene/world/camera_rig.h"
#include "scene/world/terrain.h"
#include "scene/world/world_builder.h"
#include "tests/engine/text/text_test_font.h"
#include "tests/scene/render_screens.h"
#include "tests/scene/world_stage.h"

namespace scene::test {
namespace {

using pel::GameObject;
using pel::UiRect;
using pel::Vec3;

// Only HuntWidgetsRideTheirObjectsAboveTheFooter uses this value; the village shot takes
// kVillageZoom.
constexpr float kChaseZoom = 2.7f;  // the camera axis's scale with the prey about 10 m off
// The index is zero-based: units 0 to 6 are the villagers, so 7 is the eighth unit.
constexpr int kChaser = 7;          // the staged units: seven in the village, then the chaser

// Each test runs once per ScreenSize. SetUp() puts the systems, the screens and the camera
// together by hand under one Manager; a test then poses the objects, calls Aim() and lets Shoot()
// bring everything to rest and return the pixels. Pixel positions in the frame, interface bounds
// and projected world points are compared directly, so all of them must be made for the same
// screen size.
class ScreensOverTheWorld : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    const ScreenSize& s = GetParam();
    // GTEST_SKIP returns from SetUp(), and GoogleTest then leaves out the test body, so no test
    // meets a half-built world.
    if (!view.Open(s.width, s.height)) GTEST_SKIP() << "no GL ES 3 context, the world is not drawn: " << view.Why();
    scene.MakeCurrent();
    pel::Label::SetDefaultFont(&pel::TestFont());
    pel::SetAssetRoot(std::string(PELMORA_SOURCE_DIR) + "/assets");
    world = BuildWorld(scene, nullptr);
    view.Presenter().environment() = WorldEnvironment();

    GameObject* systems = scene.CreateObject("Systems");
    cameraSys = systems->AddComponent<game::CameraSys>();
    cameraSys->ThisCamera = world.camera;
    // This is the very transform Aim() moves, so the game's camera system and the test share one
    // camera pose.
    cameraSys->AxisTransform = &world.cameraAxis->transform;
    csv = systems->AddComponent<game::CsvSys>();
    text = systems->AddComponent<game::TextSys>();
    tutorial = systems->AddComponent<game::TutorialSys>();
    hunt = systems->AddComponent<game::HuntMode>();
    manager.CameraSys = cameraSys;
    manager.CsvSys = csv;
    manager.TextSys = text;
    manager.TutorialSys = tutorial;
    manager.HuntMode = hunt;
    text->Manager = tutorial->Manager = hunt->Manager = cameraSys->Manager = &manager;
    // The tests read ArrayRankName and ArrayAnimalName directly, so the tables must be filled
    // before a test body runs.
    csv->SetArrayTutorial();
    csv->SetArrayRank();
    csv->SetArrayAnimal();
    screens = BuildScreens(scene, &manager, false);
    WireScreens(screens, {&manager, text, tutorial, nullptr, hunt, nullptr});
    // WorldToScreenPoint() must give pixels of the frame that Shoot() draws, hence the same width
    // and height as there.
    world.camera->SetScreenSize(s.width, s.height);
  }

  // Zoom is a uniform scale of the axis; the camera's own settings stay as they are.
  void Aim(Vec3 centre, Vec3 euler, float zoom) {
    world.cameraAxis->transform.localPosition = centre;
    world.cameraAxis->transform.SetLocalEulerAngles(euler);
    world.cameraAxis->transform.localScale = Vec3::One() * zoom;
  }
  // The object must have a child named "Pos頭上": the result of Find is used without a check.
  static pel::Transform* HeadTop(GameObject* o) { return &o->Find("Pos頭上")->transform; }

  // The order matters: objects settle and tweens run out first, then the layout is refreshed, and
  // only then do the follow widgets place themselves, so that they use final positions and not
  // those of an earlier moment.
  Frame Shoot(const std::string& what) {
    const ScreenSize& s = GetParam();
    ui.SetScreenSize({static_cast<float>(s.width), static_cast<float>(s.height)});
    stage.Settle(scene);
    // About 75 steps of 1/30 s, so a tween of up to 2.5 s has ended before the picture is taken.
    for (float t = 0; t < 2.5f; t += 1.0f / 30) tweens.Update(1.0f / 30, 1.0f / 30);
    ui.Refresh();
    // No frame of the loop runs here, so LateUpdate() is called by hand, and only on widgets whose
    // parents are all active too.
    for (game::FollowUi* f : scene.All<game::FollowUi>())
      if (pel::ObjectOf(f)->activeInHierarchy()) f->LateUpdate();
    return view.Draw(scene, ui, s.width, s.height, what + "_" + s.name + ".png", world.camera);
  }

  Offscreen view;
  // The loop and the interface system below keep to this scene, so it must be declared before
  // them: members are built in this order and destroyed in reverse.
  pel::Scene scene;
  pel::Loop loop{scene};  // the clock the tutorial pauses
  pel::UiSystem ui{scene};
  pel::Tweens tweens;
  game::Manager manager;
  game::CameraSys* cameraSys = nullptr;
  game::CsvSys* csv = nullptr;
  game::TextSys* text = nullptr;
  game::TutorialSys* tutorial = nullptr;
  game::HuntMode* hunt = nullptr;
  WorldObjects world;
  WorldStage stage;
  Screens screens;
};

TEST_P(ScreensOverTheWorld, FirstLaunchPageOverTheEmptyVillage) {
  Aim(kVillageCentre, kVillageView, kVillageZoom);
  manager.NumMeat->SetText("1");
  tutorial->SetTutorial(game::EnumTutorial::Start);

  Frame f = Shoot("village_first_launch");
  ASSERT_FALSE(f.Empty());
  // A flat page alone has few colours; a count this high shows that the world was drawn behind it.
  EXPECT_GT(f.DistinctColours(), 300u) << "the village under the page";
  UiRect band;
  ASSERT_TRUE(BoundsOf(ui, "TitleBand", band));
  EXPECT_TRUE(Near(f.At(band.x + 20, band.center().y), ToRgb(style::kOchre), 6));
  UiRect add;
  ASSERT_TRUE(BoundsOf(ui, "ButtonAddUnit", add));
  // The expected colour is the leaf green with the shade blended over it; plain kLeaf would mean
  // that the page leaves the footer uncovered. The sample lies 8 % in from the left and 60 % up,
  // off the button's middle.
  EXPECT_TRUE(Near(f.At(add.x + add.width * 0.08f, add.y + add.height * 0.6f), Over(style::kShade, style::kLeaf), 8))
      << "the footer under the page's shade";
}

TEST_P(ScreensOverTheWorld, HuntWidgetsRideTheirObjectsAboveTheFooter) {
  stage.Populate(scene, world);
  // The test switches by hand from village to hunt: the village's objects and canvas go off, the
  // hunt canvas comes on.
  world.village->SetActive(false);
  screens.village.canvas->SetActive(false);
  screens.hunt.canvas->SetActive(true);
  screens.hunt.buttonSwichSelect.object->SetActive(true);
  Aim(stage.HuntFocus(), kHuntView, kChaseZoom);

  GameObject* chaser = stage.units[kChaser].root;
  std::vector<GameObject*> beasts;
  // Hidden children and those without an Animator of their own are passed over.
  for (GameObject* a : world.huntingGround->children())
    if (a->activeSelf() && a->GetComponent<pel::Animator>()) beasts.push_back(a);
  // Must be an ASSERT, because beasts[0] and beasts[1] are read right after it.
  ASSERT_GE(beasts.size(), 2u);
  GameObject* prey = beasts[0];
  GameObject* struck = beasts[1];

  game::FollowUi* gauge = hunt->FollowParameter;
  pel::ObjectOf(gauge)->SetActive(true);
  gauge->SlotTransformFollow = pel::RefOf(HeadTop(chaser));
  gauge->ThisText->SetText(csv->ArrayRankName[2]);
  // Fill and mark differ on purpose: the pixel check below must find 0.3, not 0.6.
  gauge->Gauge->fillAmount = 0.3f;
  gauge->GaugeLimit->fillAmount = 0.6f;
  game::FollowUi* animal = hunt->FollowParaAnimal;
  pel::ObjectOf(animal)->SetActive(true);
  animal->SlotTransformFollow = pel::RefOf(HeadTop(prey));
  animal->ThisText->SetText(csv->ArrayAnimalName[1]);
  // Row A shows 1 filled icon of 2 visible ones, row B 3 of 7; the remaining icons up to nine have
  // alpha 0.
  for (int i = 0; i < 9; ++i) {
    animal->ArrayIconA[i]->color = i < 1 ? style::kColorGaugeFill : pel::Color{1, 1, 1, i < 2 ? 1.0f : 0.0f};
    animal->ArrayIconB[i]->color = i < 3 ? style::kColorGaugeFill : pel::Color{1, 1, 1, i < 7 ? 1.0f : 0.0f};
  }
  ASSERT_NE(text->SetFollowText(&struck->transform, "HIT!", 0), nullptr);
  manager.NumMeat->SetText("3 +1");

  Frame f = Shoot("hunt_screen");
  ASSERT_FALSE(f.Empty());
  EXPECT_GT(f.DistinctColours(), 400u) << "the world under the interface";

  // The gauge widget's pointer is on the chaser's head as the camera sees it.
  Vec3 head = world.camera->WorldToScreenPoint(HeadTop(chaser)->position());
  UiRect g;
  ASSERT_TRUE(BoundsOf(ui, "FollowParameter", g));
  // The head must be in front of the camera (z above 0) and a whole widget's size away from each
  // edge, so that the checks below never judge a widget at the border.
  ASSERT_TRUE(head.z > 0 && head.x > g.width && head.x < f.width - g.width && head.y > g.height &&
              head.y < f.height - g.height)
      << "the staged chaser is well inside the view";
  Vec3 tip = gauge->ThisRectTransform->position();
  EXPECT_NEAR(tip.x, head.x, 1.5f);
  EXPECT_NEAR(tip.y, head.y, 1.5f);
  EXPECT_GT(g.center().y, head.y) << "the widget stands above the head, not on it";
  UiRect fill;
  ASSERT_TRUE(BoundsOf(ui, "Gauge", fill));
  // Reads one row of pixels across the gauge at half its height: between 26 % and 34 % of them
  // must have the running colour.
  EXPECT_NEAR(f.ShareNear(fill.x, fill.xMax(), fill.center().y, ToRgb(style::kGaugeRun), 8), 0.3f, 0.04f);

  // The footer stays whole over the world.
  UiRect stop;
  ASSERT_TRUE(BoundsOf(ui, "ButtonStopHunt", stop));
  // Plain kRust without any shade, unlike the first launch's footer, since no page is open here.
  EXPECT_TRUE(Near(f.At(stop.x + stop.width * 0.08f, stop.y + stop.height * 0.6f), ToRgb(style::kRust), 6));
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and it also ends the picture's file name.
INSTANTIATE_TEST_SUITE_P(Shots, ScreensOverTheWorld, ::testing::Values(kPortrait, kLandscape),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace scene::test
