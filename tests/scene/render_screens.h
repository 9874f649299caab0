// Pictures of the interface for the screen tests: frames rendered in this
// process or read back from the runner's PNGs, pixels looked up from the
// bottom left as the screen counts, and the on-screen bounds of a named
// element as the interface lays it out.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/screen_capture.h"
#include "engine/platform/common/scene_presenter.h"
#include "engine/platform/headless/gl_offscreen.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace scene::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb ToRgb(pel::Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}
// a over b with a's alpha.
inline Rgb Over(pel::Color a, pel::Color b) {
  return ToRgb({a.r * a.a + b.r * (1 - a.a), a.g * a.a + b.g * (1 - a.a), a.b * a.a + b.b * (1 - a.a), 1});
}
inline bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

// Where the pictures of the last run are kept: build/shots of the source tree.
inline std::string ShotDir() {
  const char* env = std::getenv("PELMORA_SHOTS");
  std::string dir = env && *env ? env : std::string(PELMORA_SOURCE_DIR) + "/build/shots";
  std::filesystem::create_directories(dir);
  return dir;
}

// RGBA rows, bottom row first.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return rgba.empty(); }
  Rgb At(float x, float y) const {
    int xi = std::clamp(static_cast<int>(x), 0, width - 1), yi = std::clamp(static_cast<int>(y), 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(yi) * width + xi) * 4];
    return {p[0], p[1], p[2]};
  }
  size_t DistinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return seen.size();
  }
  // Share of the pixels of a horizontal line from x0 to x1 at y that are near c.
  float ShareNear(float x0, float x1, float y, Rgb c, int tolerance) const {
    int hits = 0, all = 0;
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x, ++all) hits += Near(At(x, y), c, tolerance);
    return all ? static_cast<float>(hits) / all : 0;
  }
};

inline Frame LoadPng(const std::string& path) {
  Frame f;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &f.width, &f.height, &n, 4);
  if (!data) return f;
  f.rgba.resize(static_cast<size_t>(f.width) * f.height * 4);
  const size_t row = static_cast<size_t>(f.width) * 4;
  for (int y = 0; y < f.height; ++y)
    std::copy(data + (f.height - 1 - y) * row, data + (f.height - y) * row, f.rgba.begin() + y * row);
  stbi_image_free(data);
  return f;
}

// The on-screen bounds (pixels from the bottom left) of the index-th active
// element named name, as the interface lays it out for its screen now.
inline bool BoundsOf(pel::UiSystem& ui, const std::string& name, pel::UiRect& out, int index = 0) {
  for (const pel::UiElement& e : ui.Refresh().elements())
    if (e.object->name == name && index-- == 0) {
      out = e.bounds;
      return true;
    }
  return false;
}

// An offscreen GL context and a presenter: draws a scene's interface (no
// camera: the sky colour behind it) or its camera view with the interface.
class Offscreen {
 public:
  bool Open(int w, int h) {
    if (!gl.Create(w, h)) return false;
    return presenter.Init();
  }
  const std::string& Why() const { return gl.Description(); }
  ~Offscreen() {
    if (gl.Valid()) presenter.Shutdown();
  }
  Frame Draw(pel::Scene& scene, pel::UiSystem& ui, int w, int h, const std::string& png,
             const pel::CameraComponent* camera = nullptr) {
    Frame f;
    if (!gl.Resize(w, h)) return f;
    ui.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    presenter.Draw(scene, camera, &ui, gl.Framebuffer(), w, h);
    f.width = w;
    f.height = h;
    f.rgba = pel::ScreenCapture::ReadFrame(gl.Framebuffer(), w, h);
    if (!png.empty()) pel::ScreenCapture::WritePng(ShotDir() + "/" + png, w, h, f.rgba);
    return f;
  }
  pel::ScenePresenter& Presenter() { return presenter; }

 private:
  pel::GlOffscreen gl;
  pel::ScenePresenter presenter;
};

struct ScreenSize {
  const char* name;
  int width, height;
};
inline constexpr ScreenSize kPortrait{"portrait", 720, 1280};
inline constexpr ScreenSize kLandscape{"landscape", 1280, 720};

}  // namespace scene::test
