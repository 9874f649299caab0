// Draws small scenes into an offscreen GL ES 3 context and reads the pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "engine/gfx/gl.h"
#include "engine/gfx/mesh_builder.h"
#include "engine/gfx/render_target.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen_capture.h"
#include "engine/platform/headless/gl_offscreen.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace pel {
namespace {

constexpr int kW = 160, kH = 120;

struct Rgb {
  int r, g, b;
};

// gtest makes a new fixture for each test, so each has its own context, renderer and lists. A test
// fills list and overlay, calls Draw, and then asks At or AtWorld about pixels, which holds the
// last frame read back.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!context.Create(kW, kH)) GTEST_SKIP() << "no GL ES 3 context, rendering not tested: " << context.Description();
    ASSERT_TRUE(renderer.Init());
    MeshBuilder g;
    g.Plane({200, 200}, 8, 8);
    ground = g.Build();
    MeshBuilder b;
    b.Box({2, 2, 2});
    box = b.Build();
    grass = Material::Make(Color::Rgb(0x5fa040));
    clay = Material::Make(Color::Rgb(0xd03020));
    // The camera stands 8 units in front of the box and looks at its centre, so the box's face at
    // z = -1 is turned towards it.
    camera.position = {0, 3, -8};
    camera.rotation = LookRotation(Vec3{0, 1, 0} - camera.position);
    camera.pixelWidth = kW;
    camera.pixelHeight = kH;
    camera.farClip = 300;
  }
  void TearDown() override {
    // Runs after a skipped SetUp too, when there is no context and Init was never called.
    if (context.Valid()) renderer.Shutdown();
  }

  // The standard small scene: ground, a box on it, a ring, a line, sparks and an interface square.
  void FillScene() {
    list.Clear();
    // The second flag marks an item as static: the ground is, the box is not, so the scene passes
    // through both kinds of batch.
    list.AddMesh(ground, Mat4::Identity(), grass.get(), {false, true});
    list.AddMesh(box, Mat4::TRS({0, 1, 0}, Quat::Identity(), Vec3::One()), clay.get(), {true, false});
    Sprite ring;
    ring.position = {-3, 0, 0};
    ring.size = {2, 2};
    ring.facing = SpriteFacing::Up;
    ring.shape = SpriteShape::Ring;
    ring.color = {1, 1, 0.2f, 1};
    ring.strokeWidth = 0.5f;
    list.AddSprite(ring);
    list.AddLine({2, 0.2f, -2}, {4, 0.2f, 1}, 0.3f, {0.1f, 0.2f, 1, 1});
    sparks.settings.rate = 0;
    // Emit takes no transform, so an update of 0 seconds first puts the emitter in place; the
    // later one of 0.1 seconds spreads the sparks out.
    sparks.Update(0, Mat4::TRS({0, 3, 0}, Quat::Identity(), Vec3::One()));
    sparks.Emit(20);
    sparks.Update(0.1f, Mat4::TRS({0, 3, 0}, Quat::Identity(), Vec3::One()));
    list.AddParticles(sparks);
    overlay.Begin(kW, kH);
    OverlayQuad q;
    q.rect = {0, 0, 20, 20};
    q.color = {0, 0, 1, 1};
    overlay.AddQuad(q);
  }

  void Draw() {
    // The overlay is drawn after the scene so that it lies on top, and the frame is read back only
    // once EndFrame has finished it.
    renderer.BeginFrame(context.Framebuffer(), kW, kH);
    renderer.DrawScene(list, camera);
    renderer.DrawOverlay(overlay);
    renderer.EndFrame();
    pixels = ScreenCapture::ReadFrame(context.Framebuffer(), kW, kH);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH * 4));
  }

  // y counts from the bottom, as the screen does.
  Rgb At(int x, int y) const {
    // Four bytes a pixel, rows from the bottom: (5, 5) starts at (5 * 160 + 5) * 4 = 3220. x must
    // be below kW and y below kH, neither negative.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb AtWorld(Vec3 world) const {
    // The point has to be in view and not hidden, or the pixel belongs to something else.
    Vec3 s = camera.WorldToScreenPoint(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  // Compares channels of one pixel with each other or with loose limits rather than with exact
  // colours, so it holds under small changes of light. Several tests use it to show that another
  // drawing path gives the same scene.
  void ExpectTheScene() {
    Rgb sky = At(kW / 2, kH - 1);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    Rgb ground = At(kW / 2 + 30, 25);
    EXPECT_GT(ground.g, ground.r) << "ground below";
    EXPECT_GT(ground.g, ground.b);
    Rgb clayFront = AtWorld({0, 1, -1});
    EXPECT_GT(clayFront.r, clayFront.g + 60) << "the box where it stands";
    EXPECT_GT(clayFront.r, clayFront.b + 60);
    Rgb corner = At(5, 5);
    EXPECT_LT(corner.r, 10);
    EXPECT_GT(corner.b, 245);
    // The contact shadow darkens the ground beside the box.
    Rgb shade = AtWorld({0, 0, -1.1f}), open = AtWorld({0, 0, -2.5f});
    EXPECT_LT(shade.g, open.g);
    std::set<int> colours;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    // Flat fills alone would give a handful of colours; more than 50 takes shading.
    EXPECT_GT(colours.size(), 50u);
  }

  GlOffscreen context;
  Renderer renderer;
  Mesh ground, box;
  MaterialPtr grass, clay;
  Camera camera;
  DrawList list;
  Overlay overlay;
  ParticleSystem sparks;
  std::vector<uint8_t> pixels;
};

TEST_F(RenderTest, SmallSceneLooksRightAndCapturesToPng) {
  FillScene();
  Draw();
  ExpectTheScene();
  // The ring's outer radius is 1, so 0.75 from its centre falls on the band rather than the open
  // middle.
  Rgb ring = AtWorld({-3, 0, -0.75f});
  EXPECT_GT(ring.r, 180) << "the yellow ring on the ground";
  EXPECT_LT(ring.b, 120);

  std::string path = ::testing::TempDir() + "pelmora_render_test.png";
  // A picture left by an earlier run must not stand in for this one.
  std::remove(path.c_str());
  ASSERT_TRUE(ScreenCapture::Capture(context.Framebuffer(), kW, kH, path));
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  // A picture's first row is the top: sky there, the blue square at the bottom left.
  EXPECT_GT(png[2], png[0]);
  const unsigned char* bottomLeft = png + (static_cast<size_t>(kH - 1) * kW) * 4;
  EXPECT_GT(bottomLeft[2], 245);
  EXPECT_LT(bottomLeft[0], 10);
  EXPECT_EQ(bottomLeft[3], 255);
  stbi_image_free(png);
  std::remove(path.c_str());
}

TEST_F(RenderTest, DepthTextureModeDrawsTheSamePicture) {
  FillScene();
  camera.depthTextureMode = DepthTextureMode::Depth;
  Draw();
  EXPECT_NE(renderer.DepthTexture(), 0u);
  ExpectTheScene();
  camera.depthTextureMode = DepthTextureMode::None;
  // The same renderer must let go of the depth texture when the mode goes back.
  Draw();
  EXPECT_EQ(renderer.DepthTexture(), 0u);
}

// A window's or a canvas's framebuffer may be multisampled, and refuses to be
// blitted into: the world must still show there, the same as in a plain one.
TEST_F(RenderTest, AMultisampledTargetShowsTheSamePictureAsAPlainOne) {
  RenderTarget multisampled;
  if (!multisampled.Create(kW, kH, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, 4)) {
    multisampled.Release();
    GTEST_SKIP() << "no 4x multisampled framebuffer on this device";
  }
  FillScene();
  for (DepthTextureMode mode : {DepthTextureMode::None, DepthTextureMode::Depth}) {
    SCOPED_TRACE(mode == DepthTextureMode::Depth ? "with a depth texture" : "without a depth texture");
    camera.depthTextureMode = mode;
    Draw();
    std::vector<uint8_t> plain = pixels;
    // glGetError hands out one recorded error at a time; emptying it first ties the check below to
    // this frame.
    while (glGetError() != GL_NO_ERROR) {
    }
    renderer.BeginFrame(multisampled.fbo, kW, kH);
    renderer.DrawScene(list, camera);
    renderer.DrawOverlay(overlay);
    renderer.EndFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Resolved into the plain framebuffer to be read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context.Framebuffer());
    // ES 3 resolves samples only between equal rectangles, and glReadPixels refuses a multisampled
    // framebuffer, hence the detour. It paints over the plain frame, which is already copied.
    glBlitFramebuffer(0, 0, kW, kH, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    pixels = ScreenCapture::ReadFrame(context.Framebuffer(), kW, kH);
    ASSERT_EQ(pixels.size(), plain.size());
    ExpectTheScene();
    int worst = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      // Every fourth byte is alpha, which is left out of the comparison.
      if (i % 4 != 3) worst = std::max(worst, std::abs(int{pixels[i]} - int{plain[i]}));
    }
    EXPECT_LE(worst, 2) << "the multisampled frame differs from the plain one";
  }
  multisampled.Release();
}

TEST_F(RenderTest, DrawCallsDoNotGrowWithObjectsOrMaterials) {
  FillScene();
  Draw();
  int few = renderer.Stats().drawCalls;
  EXPECT_TRUE(renderer.Stats().staticRebuilt);
  // Objects and materials take no calls of their own: the static chunks and
  // the moving items in view come in a bounded number of runs.
  const int bound = few + SceneBatcher::kMaxStaticRuns + SceneBatcher::kMaxMovingRuns;
  std::vector<MaterialPtr> palette;
  for (int i = 0; i < 30; ++i)
    palette.push_back(Material::Make({i / 30.0f, 0.5f, 0.5f, 1}, i % 2 ? Shading::Gentle : Shading::Flat));
  // The list is not cleared between layers, so the frames hold 300 and then 600 added boxes under
  // the same bound.
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < 300; ++i)
      list.AddMesh(box,
                   Mat4::TRS({(i % 20 - 10) * 3.0f, 1 + layer * 1.5f, 5.0f + (i / 20) * 3.0f}, Euler(0, i * 7.0f, 0),
                             Vec3::One() * 0.5f),
                   palette[(i + layer) % palette.size()].get(), {i % 3 == 0, i % 2 == 0});
    Draw();
    EXPECT_LE(renderer.Stats().drawCalls, bound) << (layer + 1) * 300 << " objects";
    // Keeps the bound from being met by dropping objects: a box has 12 triangles, and more than
    // half the total must be drawn, 1800 for the first layer.
    EXPECT_GT(renderer.Stats().triangles, (layer + 1) * 300 * 12 / 2);
  }
  // The same list again: static items that have not changed must not be batched anew.
  Draw();
  EXPECT_FALSE(renderer.Stats().staticRebuilt);
}

// Draws without gentle faces take a cheaper program than draws with them: a
// box must look the same whichever way its batch is cut, and a gentle box must
// keep its wrapped light next to flat ones, static or moving.
TEST_F(RenderTest, GentleAndFlatBoxesLookTheSameAloneAndTogether) {
  // Same colour as clay, so shading is the only difference between them.
  MaterialPtr gentle = Material::Make(Color::Rgb(0xd03020), Shading::Gentle);
  const Vec3 left{-2, 1, 0}, right{2, 1, 0};
  // Just inside the front, the top and the side towards the middle of a box at
  // `at`: what shows there is that face.
  auto looks = [&](Vec3 at) {
    std::vector<Rgb> out;
    // The box at x = -2 shows the camera its right side, the one at x = 2 its left; the outer
    // sides face away.
    const float side = at.x < 0 ? 1.0f : -1.0f;
    for (Vec3 p : {Vec3{0, -0.2f, -0.98f}, Vec3{0.3f, 0.98f, 0.2f}, Vec3{side * 0.98f, 0.2f, -0.3f}})
      out.push_back(AtWorld(at + p));
    return out;
  };
  auto frame = [&](std::initializer_list<std::pair<Vec3, const Material*>> boxes, bool isStatic) {
    list.Clear();
    list.AddMesh(ground, Mat4::Identity(), grass.get(), {false, true});
    for (const auto& [at, material] : boxes)
      list.AddMesh(box, Mat4::TRS(at, Quat::Identity(), Vec3::One()), material, {false, isStatic});
    overlay.Begin(kW, kH);
    Draw();
  };
  auto expectSame = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b, const char* what) {
    for (size_t i = 0; i < a.size(); ++i) {
      // A difference of one level is rounding; more means that the two ways light the face
      // differently.
      EXPECT_NEAR(a[i].r, b[i].r, 1) << what << ", face " << i;
      EXPECT_NEAR(a[i].g, b[i].g, 1) << what << ", face " << i;
      EXPECT_NEAR(a[i].b, b[i].b, 1) << what << ", face " << i;
    }
  };
  for (bool isStatic : {false, true}) {
    SCOPED_TRACE(isStatic ? "static" : "moving");
    frame({{left, clay.get()}, {right, gentle.get()}}, isStatic);
    const std::vector<Rgb> flatTogether = looks(left), gentleTogether = looks(right);
    frame({{left, clay.get()}}, isStatic);
    expectSame(flatTogether, looks(left), "the flat box");
    frame({{right, gentle.get()}}, isStatic);
    const std::vector<Rgb> gentleAlone = looks(right);
    expectSame(gentleTogether, gentleAlone, "the gentle box");
    // Puts the flat box where the gentle one stood, so place and view angle drop out of the
    // comparison.
    frame({{right, clay.get()}}, isStatic);
    const std::vector<Rgb> flatThere = looks(right);
    // Without this check the test would also pass if the shading were ignored altogether.
    int apart = 0;
    for (size_t i = 0; i < flatThere.size(); ++i)
      apart = std::max({apart, std::abs(flatThere[i].r - gentleAlone[i].r), std::abs(flatThere[i].g - gentleAlone[i].g),
                        std::abs(flatThere[i].b - gentleAlone[i].b)});
    EXPECT_GT(apart, 10) << "gentle light looks like flat light";
  }
}

// Only what changed since the last frame goes to the GPU: a renderer that has
// drawn other frames must show exactly what a fresh one shows, and a frame
// like the last one must send nothing.
TEST_F(RenderTest, AFrameSentInPartsLooksLikeAFrameSentWhole) {
  Bitmap image(16, 16, 4);
  std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{200});
  // The steps change these variables through references, and fill turns them into the next frame.
  Vec3 near{0, 1, 0}, far{2.5f, 1, 1};
  Color panel{0, 0, 1, 1};
  int panels = 2;
  // Three by three texels from (x, y) get a new red.
  auto paint = [&](int y0, int x0, uint8_t red) {
    // paint(5, 9, 10) covers rows 5 to 7 and columns 9 to 11; the first red byte is at (5 * 16 +
    // 9) * 4 = 356.
    for (int y = y0; y < y0 + 3; ++y)
      for (int x = x0; x < x0 + 3; ++x) image.pixels[(y * 16 + x) * 4] = red;
    // Announces the write, since storing into pixels gives the bitmap no notice.
    image.MarkChanged();
  };
  auto fill = [&] {
    list.Clear();
    list.AddMesh(ground, Mat4::Identity(), grass.get(), {false, true});
    list.AddMesh(box, Mat4::TRS(near, Quat::Identity(), Vec3::One()), clay.get(), {true, false});
    list.AddMesh(box, Mat4::TRS(far, Euler(0, 30, 0), Vec3::One() * 0.5f), grass.get(), {true, false});
    list.AddLine({2, 0.2f, -2}, {4, 0.2f, 1}, 0.3f, {0.1f, 0.2f, 1, 1});
    overlay.Begin(kW, kH);
    OverlayQuad q;
    q.rect = {0, 0, 40, 40};
    q.texture = &image;
    overlay.AddQuad(q);
    q.texture = nullptr;
    q.color = panel;
    for (int i = 0; i < panels; ++i) {
      q.rect = {50.0f + i * 12, 5, 10, 10};
      overlay.AddQuad(q);
    }
  };
  enum class Sends { Anything, Nothing, AFraction };  // of what a fresh renderer sends
  struct Step {
    const char* what;
    std::function<void()> change;
    Sends sends;
  };
  // Order matters: each step is measured against the frame before it. Shrinking to one panel sends
  // nothing, as the image and that panel were already sent in the larger frame.
  const Step steps[] = {
      {"the first frame", [] {}, Sends::Anything},
      {"nothing changes", [] {}, Sends::Nothing},
      {"a moving box moves", [&] { near.x += 0.4f; }, Sends::AFraction},
      {"a box leaves the view",
       [&] {
         // Behind the camera, which stands at z = -8 and looks towards positive z.
         far = {0, 1, -30};
       },
       Sends::AFraction},
      {"it comes back",
       [&] {
         far = {-2, 1, 1};
       },
       Sends::AFraction},
      {"a panel changes colour",
       [&] {
         panel = {1, 0, 1, 1};
       },
       Sends::AFraction},
      {"a few texels of an image change", [&] { paint(5, 9, 10); }, Sends::AFraction},
      {"and a few more", [&] { paint(10, 2, 90); }, Sends::AFraction},
      {"the interface grows", [&] { panels = 40; }, Sends::Anything},
      {"and shrinks", [&] { panels = 1; }, Sends::Nothing},
  };
  for (const Step& step : steps) {
    step.change();
    fill();
    Draw();
    const RenderStats sent = renderer.Stats();
    const std::vector<uint8_t> drawn = pixels;
    // A renderer without anything uploaded has to send the full frame, so it supplies both the
    // reference picture and the byte count that a fraction is measured by.
    Renderer fresh;
    ASSERT_TRUE(fresh.Init());
    fresh.BeginFrame(context.Framebuffer(), kW, kH);
    fresh.DrawScene(list, camera);
    fresh.DrawOverlay(overlay);
    fresh.EndFrame();
    const std::vector<uint8_t> whole = ScreenCapture::ReadFrame(context.Framebuffer(), kW, kH);
    const size_t wholeBytes = fresh.Stats().bytesUploaded;
    fresh.Shutdown();
    EXPECT_TRUE(drawn == whole) << step.what << ": the frame differs from one sent whole";
    if (step.sends == Sends::Nothing) {
      EXPECT_EQ(sent.bytesUploaded, 0u) << step.what;
    }
    if (step.sends == Sends::AFraction) {
      EXPECT_LT(sent.bytesUploaded, wholeBytes / 4) << step.what;
    }
  }
}

TEST_F(RenderTest, OverlayDrawsImagesGlyphsCornersAndClips) {
  // A distance field of a disc (edge at one half), an odd-width mask and a two-colour image.
  Bitmap disc(33, 33, 1);
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 33; ++x) {
      float d = std::sqrt(float((x - 16) * (x - 16) + (y - 16) * (y - 16)));
      // Full at the centre, where 0.5 + 12 / 16 is clamped to 1, one half at 12 texels from it,
      // and 0 from 20 texels on.
      disc.pixels[y * 33 + x] = static_cast<uint8_t>(Clamp01(0.5f + (12.0f - d) / 16.0f) * 255);
    }
  Bitmap mask(3, 2, 1);  // rows of three bytes: not four-byte aligned
  // Columns on, off, on in both rows. Under GL's default unpack alignment of 4 the second row
  // would be read from byte 4 instead of 3.
  mask.pixels = {255, 0, 255, 255, 0, 255};
  Bitmap image(2, 1, 4);
  image.pixels = {255, 0, 0, 255, 0, 255, 0, 255};
  overlay.Begin(kW, kH);
  overlay.AddGlyph({0, 0, 66, 66}, {}, {1, 1, 1, 1}, &disc, true);
  OverlayQuad q;
  // Three mask columns over 60 pixels are 20 each: x = 85 falls in an on column, x = 110 in the
  // off one.
  q.rect = {80, 0, 60, 20};
  q.texture = &mask;
  q.color = {0, 0, 1, 1};
  overlay.AddQuad(q);
  q.rect = {80, 30, 60, 20};
  q.texture = &image;
  q.color = {1, 1, 1, 1};
  overlay.AddQuad(q);
  q.texture = nullptr;
  q.rect = {80, 60, 60, 50};
  // The corner's arc is centred at (100, 80); the probe at (81, 61) is about 27 away, beyond the
  // radius of 20.
  q.cornerRadius = 20;
  q.color = {1, 1, 0, 1};
  // Cuts the panel, which reaches y = 110, at 100: the probe at y = 105 lies inside the panel's
  // shape and must still be empty.
  overlay.PushScissor({0, 0, kW, 100});
  overlay.AddQuad(q);
  overlay.PopScissor();
  list.Clear();
  renderer.BeginFrame(context.Framebuffer(), kW, kH);
  renderer.DrawOverlay(overlay);
  renderer.EndFrame();
  pixels = ScreenCapture::ReadFrame(context.Framebuffer(), kW, kH);
  ASSERT_FALSE(pixels.empty());
  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"glyph inside", 33, 33, {255, 255, 255}},
      {"glyph outside", 3, 3, {0, 0, 0}},
      {"mask on", 85, 10, {0, 0, 255}},
      {"mask off", 110, 10, {0, 0, 0}},
      {"image left", 85, 40, {255, 0, 0}},
      {"image right", 135, 40, {0, 255, 0}},
      {"panel middle", 110, 80, {255, 255, 0}},
      {"rounded corner", 81, 61, {0, 0, 0}},
      {"clipped by the scissor", 110, 105, {0, 0, 0}},
  };
  for (const Probe& p : probes) {
    Rgb c = At(p.x, p.y);
    EXPECT_NEAR(c.r, p.expected.r, 40) << p.what;
    EXPECT_NEAR(c.g, p.expected.g, 40) << p.what;
    EXPECT_NEAR(c.b, p.expected.b, 40) << p.what;
  }
}

// The frame's clear waits for the first thing drawn into the frame and is
// left out only where the world covers it: nothing of the frame before shows.
TEST_F(RenderTest, WhatAFrameDoesNotCoverHasTheClearColour) {
  struct Case {
    const char* what;
    bool world, interface;
  };
  const Case cases[] = {{"nothing drawn", false, false}, {"the interface alone", false, true}, {"both", true, true}};
  const Color clear{0.9f, 0.1f, 0.8f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillScene();
    // The frame before gets another clear colour and the full scene, so leftovers cannot pass for
    // the new clear colour.
    renderer.SetClearColor({0, 0, 0, 1});
    Draw();  // the world fills the frame before
    renderer.SetClearColor(clear);
    renderer.BeginFrame(context.Framebuffer(), kW, kH);
    if (c.world) renderer.DrawScene(list, camera);
    if (c.interface) renderer.DrawOverlay(overlay);
    renderer.EndFrame();
    pixels = ScreenCapture::ReadFrame(context.Framebuffer(), kW, kH);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH * 4));
    if (c.world) {
      ExpectTheScene();
      continue;
    }
    // 0.9, 0.1 and 0.8 of 255 come to 230, 26 and 204. The probes avoid the interface's 20 by 20
    // square in the corner.
    for (Rgb p : {At(kW / 2, kH / 2), At(kW - 1, kH - 1), At(kW / 2, 25)}) {
      EXPECT_EQ(p.r, 230);
      EXPECT_EQ(p.g, 26);
      EXPECT_EQ(p.b, 204);
    }
    Rgb corner = At(5, 5);
    EXPECT_EQ(corner.b, c.interface ? 255 : 204) << "the interface square";
  }
}

TEST_F(RenderTest, CaptureRefusesAPathItCannotWrite) {
  FillScene();
  Draw();
  EXPECT_FALSE(ScreenCapture::Capture(context.Framebuffer(), kW, kH, "/nonexistent-dir/shot.png"));
  // A failed capture must not leave a partly written file under the temporary name either.
  std::ifstream leftover("/nonexistent-dir/shot.png.tmp");
  EXPECT_FALSE(leftover.good());
}

}  // namespace
}  // namespace pel
