// Opens a real window: runs only where PELMORA_WINDOW_TESTS=1 says a display
// is there (tools/desktop-smoke runs it under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/frontend.h"

namespace pel {
namespace {

// Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not fit a
// signed int. Bytes 0, 0, 1, 64 give 256 + 64 = 320.
uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

TEST(DesktopWindow, RunsFramesAndServesACaptureOfTheWindowSize) {
  const char* enabled = std::getenv("PELMORA_WINDOW_TESTS");
  if (!enabled || std::string(enabled) != "1") GTEST_SKIP() << "set PELMORA_WINDOW_TESTS=1 with a display";

  std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) / "pelmora-window" / "frame.png";
  // A picture left by an earlier run must not pass for this one's.
  std::filesystem::remove(shot);
  int starts = 0, stops = 0, frames = 0, width = 0, height = 0;
  bool written = false;
  FrontendConfig config;
  config.width = 320;
  config.height = 240;
  config.quitAfterFrames = 12;
  FrontendCallbacks c;
  c.onStart = [&] { ++starts; };
  c.onStop = [&] { ++stops; };
  c.onResize = [&](int w, int h) {
    width = w;
    height = h;
  };
  c.onFrame = [&](float dt) {
    EXPECT_GE(dt, 0.0f);
    EXPECT_GT(width, 0) << "the size comes before the first frame";
    // Asking on frame 3 of 12 leaves later frames in which the capture can be written.
    if (++frames == 3) RequestCapture(shot.string(), [&](bool ok) { written = ok; });
  };
  ASSERT_EQ(RunFrontend(config, c), 0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(frames, 12);
  ASSERT_TRUE(written);
  std::ifstream png(shot, std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  // In a PNG the width is at byte 16 and the height at byte 20. They are compared with the size
  // from onResize, as the framebuffer may differ from the 320x240 asked for.
  EXPECT_EQ(BigEndian(header + 16), static_cast<uint32_t>(width));
  EXPECT_EQ(BigEndian(header + 20), static_cast<uint32_t>(height));
}

}  // namespace
}  // namespace pel
