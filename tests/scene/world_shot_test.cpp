// Builds the whole world, renders the village and the hunting ground in a
// landscape and a portrait frame, writes the pictures (build/shots/, or the
// folder in PELMORA_SHOTS) and checks what each frame must show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/gfx/components/camera_component.h"
#include "engine/gfx/components/gather_draw_list.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen_capture.h"
#include "engine/platform/headless/gl_offscreen.h"
#include "engine/scene/scene.h"
#include "scene/world/camera_rig.h"
#include "scene/world/terrain.h"
#include "scene/world/world_builder.h"
#include "scene/world/world_palette.h"
#include "tests/scene/world_stage.h"

namespace scene {
namespace {

using pel::Color;
using pel::Vec3;

struct Rgb {
  int r, g, b;
};

// An empty variable counts as unset. The folder is created when needed, and one that already
// exists is no error.
std::string ShotDir() {
  const char* env = std::getenv("PELMORA_SHOTS");
  std::string dir = env && *env ? env : std::string(PELMORA_SOURCE_DIR) + "/build/shots";
  std::filesystem::create_directories(dir);
  return dir;
}

// Shoot leaves its pixels, size and camera in the members, and the checks after it read only
// those. They therefore speak about the latest picture and need one to have been taken.
class WorldShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!context.Create(1280, 720)) GTEST_SKIP() << "no GL ES 3 context, the world is not rendered: " << context.Description();
    ASSERT_TRUE(renderer.Init());
    scene.MakeCurrent();
    // The world is built without physics, since it is only drawn here.
    world = BuildWorld(scene, nullptr);
    stage.Populate(scene, world);
    list.environment = WorldEnvironment();
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no context and the renderer was
    // never started.
    if (context.Valid()) renderer.Shutdown();
  }

  void Shoot(const std::string& name, Vec3 euler, Vec3 centre, float zoom, int w, int h) {
    ASSERT_TRUE(context.Resize(w, h));
    width = w;
    height = h;
    world.cameraAxis->transform.localPosition = centre;
    world.cameraAxis->transform.SetLocalEulerAngles(euler);
    world.cameraAxis->transform.localScale = Vec3::One() * zoom;
    world.camera->SetScreenSize(w, h);
    stage.Settle(scene);
    // The list is gathered after the stage has settled, so it holds the poses and the camera of
    // this picture. The camera is kept because ShowsColourNear projects world points with it.
    pel::GatherDrawList(scene, list);
    camera = world.camera->Current();
    renderer.BeginFrame(context.Framebuffer(), w, h);
    renderer.DrawScene(list, camera);
    renderer.EndFrame();
    pixels = pel::ScreenCapture::ReadFrame(context.Framebuffer(), w, h);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
    EXPECT_TRUE(pel::ScreenCapture::WritePng(ShotDir() + "/" + name + ".png", w, h, pixels));
  }

  // y counts from the bottom, as the screen does.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Each pixel takes four bytes, in rows from the bottom up: at width 1280, point (10, 2) starts
    // at byte 10280. The clamping lets a search near the edge stay inside the picture.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  void ExpectNotBlank() {
    std::set<int> colours;
    // Looks at every seventh pixel and packs its colour into one number, so that the set counts
    // different colours.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4 * 7) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 500u) << "a world, not a flat fill";
  }
  void ExpectSkyAtTheTop() {
    Rgb p = At(width / 2, height - 2);
    // Blue may lie up to 39 below red, which leaves room for a warm sky.
    EXPECT_GT(p.b, p.r - 40) << "sky at the top: " << p.r << "," << p.g << "," << p.b;
    EXPECT_GT(p.r + p.g + p.b, 450) << "a bright sky";
  }
  void ExpectGroundBelow() {
    Rgb p = At(width / 2 + width / 8, height / 8);
    EXPECT_GT(p.g, p.b) << "ground below the horizon: " << p.r << "," << p.g << "," << p.b;
  }
  // Some pixel near the screen point of `world` has the hue of `c` (light may brighten or darken it).
  bool ShowsColourNear(Vec3 worldPoint, Color c, int radius) const {
    Vec3 s = camera.WorldToScreenPoint(worldPoint);
    // A point behind the camera would still project to some pixel, so it counts as not shown.
    if (s.z <= 0) return false;
    float tr = c.r * 255, tg = c.g * 255, tb = c.b * 255, ts = tr + tg + tb;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        Rgb p = At(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
        float ps = static_cast<float>(p.r + p.g + p.b);
        // For a colour whose channels add up to 300, pixels from 90 to 510 are considered. With a
        // target that is not black this also drops black pixels, which would divide by zero below.
        if (ps < ts * 0.3f || ps > ts * 1.6f + 30) continue;
        // Compares each channel's share of the sum, so brightness drops out: (200, 100, 100) and
        // (100, 50, 50) both give 0.5, 0.25, 0.25 and differ by 0.
        float e = std::fabs(p.r / ps - tr / ts) + std::fabs(p.g / ps - tg / ts) + std::fabs(p.b / ps - tb / ts);
        if (e < 0.08f) return true;
      }
    return false;
  }

  // Declared first so that it is destroyed last, after the renderer and the scene.
  pel::GlOffscreen context;
  pel::Renderer renderer;
  pel::Scene scene;
  WorldObjects world;
  WorldStage stage;
  pel::DrawList list;
  pel::Camera camera;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(WorldShotTest, VillageAndHuntingGroundInBothOrientations) {
  struct View {
    const char* name;
    Vec3 euler;
    Vec3 centre;
    float zoom;
    int w, h;
  };
  const View views[] = {
      {"village_landscape", kVillageView, kVillageCentre, kVillageZoom, 1280, 720},
      {"village_portrait", kVillageView, kVillageCentre, kVillageZoom, 720, 1280},
      {"hunt_landscape", kHuntView, stage.HuntFocus(), 2.7f, 1280, 720},
      {"hunt_portrait", kHuntView, stage.HuntFocus(), 2.7f, 720, 1280},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    Shoot(v.name, v.euler, v.centre, v.zoom, v.w, v.h);
    ExpectNotBlank();
    ExpectSkyAtTheTop();
    ExpectGroundBelow();
    for (const StagedFigure& f : stage.figures) {
      // The camera's heading tells the views apart: above 90 degrees is the village. Figures of
      // the other place are passed over, as they need not be in the picture.
      if (f.inVillage != (v.euler.y > 90)) continue;
      EXPECT_TRUE(ShowsColourNear(f.colourPoint(), f.colour, 6)) << f.what;
    }
  }
}

TEST_F(WorldShotTest, EveryHairStyleShowsItsTemperamentsHair) {
  const Vec3 row{0, 0, 3};
  std::vector<UnitParts> lineup = stage.PlaceLineup(scene, world, row, 1.2f);
  Shoot("lineup_close", {12, 180, 0}, row + Vec3{-1.8f, 0.7f, 0}, 0.75f, 1280, 720);
  // The second picture replaces the first in the members, so the hair is looked for in this wider
  // one.
  Shoot("lineup", {12, 180, 0}, row + Vec3{0, 0.6f, 0}, 1.9f, 1280, 720);
  for (int i = 0; i < kHairStyleCount; ++i) {
    // Styles go through the five temperaments in turn: style 7 shows temperament 2.
    int temperament = i % 5;
    bool shown = false;
    // One matching point is enough, since hair may be partly hidden; a radius of 1 keeps the
    // search to nine pixels around each.
    for (Vec3 p : WorldStage::HairPoints(lineup[i], world, i)) shown = shown || ShowsColourNear(p, palette::kHair[temperament], 1);
    EXPECT_TRUE(shown) << "hair style " << i;
    // The number of replaced slots serves as a count: 0 means that the marker was already gone. It
    // is asked after the pictures, because a hit would change the materials.
    EXPECT_EQ(lineup[i].hair[i]->ReplaceMaterial(world.hairMarker, nullptr), 0) << "no hair marker left on style " << i;
    EXPECT_EQ(lineup[i].hair[i]->ReplaceMaterial(world.skinMarker, nullptr), 0) << "no skin marker left on style " << i;
  }
}

}  // namespace
}  // namespace scene
