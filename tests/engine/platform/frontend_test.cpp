/*
 * Checks the frontend parts that run without a window: pointer conversion, the frame limit, share
 * text and viewer arguments, and the handling of share and capture requests. The first four are
 * plain functions. Requests are held in state outside the tests, so the fixture clears its handler
 * and records, and the capture test ends by dropping what is pending.
 */
#include "engine/platform/frontend.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/desktop/desktop_share.h"
#include "engine/platform/desktop/frame_limit.h"

namespace pel {
namespace {

TEST(FrontendPointer, WindowPointsBecomeFramebufferPixelsFromTheBottomLeft) {
  struct Case {
    const char* what;
    double x, y, windowW, windowH;
    int fbW, fbH;
    float wantX, wantY;
  };
  // Each axis scales by framebuffer over window size, then y is flipped: 700 * 1688 / 844 = 1400,
  // and 1688 - 1400 = 288. Without a window size the scale is 1, so y 5 becomes 100 - 5 = 95.
  const Case cases[] = {
      {"same size", 10, 20, 800, 600, 800, 600, 10, 580},
      {"HiDPI window, two pixels a unit", 10, 20, 800, 600, 1600, 1200, 20, 1160},
      {"phone page at 390x844 CSS, drawn at 2x", 100, 700, 390, 844, 780, 1688, 200, 288},
      {"top left corner is the top row", 0, 0, 390, 844, 780, 1688, 0, 1688},
      {"bottom right corner is the origin's opposite", 390, 844, 390, 844, 780, 1688, 780, 0},
      {"no window size yet: taken as pixels", 5, 5, 0, 0, 100, 100, 5, 95},
  };
  for (const Case& c : cases) {
    FramebufferPoint p = ToFramebufferPixels(c.x, c.y, c.windowW, c.windowH, c.fbW, c.fbH);
    EXPECT_FLOAT_EQ(p.x, c.wantX) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.wantY) << c.what;
  }
}

TEST(FrontendFrameLimit, OnlyAWholeNumberInTheEnvironmentOverrides) {
  struct Case {
    const char* env;
    int configured, want;
  };
  // A 0 does override, turning 50 into 0. Negative numbers, trailing letters and values too large
  // for an int fall back to the configured limit.
  const Case cases[] = {
      {nullptr, 0, 0}, {"", 7, 7},       {"120", 0, 120}, {"0", 50, 0},
      {"-3", 9, 9},    {"12frames", 9, 9}, {"abc", 4, 4},  {"99999999999", 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameLimit(c.env, c.configured), c.want) << (c.env ? c.env : "(unset)");
}

TEST(DesktopShare, ClipboardCarriesTheLinkOnce) {
  EXPECT_EQ(ShareClipboardText("村が育った", "https://x.example/app"), "村が育った\nhttps://x.example/app");
  EXPECT_EQ(ShareClipboardText("見て https://x.example/app", "https://x.example/app"), "見て https://x.example/app");
  EXPECT_EQ(ShareClipboardText("", "https://x.example/app"), "https://x.example/app");
  EXPECT_EQ(ShareClipboardText("text only", ""), "text only");
}

// An absolute path starts with a slash, so "-rf.png" is not taken for an option, and spaces or
// "$(x)" stay within one argument.
TEST(DesktopShare, ViewerGetsOneAbsolutePathThatCannotReadAsAnOption) {
  for (const char* path : {"-rf.png", "shots/a b;$(x).png", "/tmp/../tmp/c.png"}) {
    std::vector<std::string> args = ViewerArguments(path);
    ASSERT_EQ(args.size(), 2u) << path;
    EXPECT_EQ(args[0], "xdg-open");
    EXPECT_EQ(args[1].front(), '/') << path;
    EXPECT_EQ(std::filesystem::path(args[1]).filename(), std::filesystem::path(path).filename()) << path;
  }
}

struct ShareFixture : ::testing::Test {
  void TearDown() override {
    // The handler refers to a local of the test, so it must not stay set for later ones.
    SetShareHandler({});
    ClearShareRequests();
  }
};

TEST_F(ShareFixture, EveryRequestIsRecordedAndHandedToTheRunningFrontend) {
  EXPECT_FALSE(LastShareRequest());
  ShareSheet("headless", "", "");
  ASSERT_TRUE(LastShareRequest());
  EXPECT_EQ(LastShareRequest()->text, "headless");

  std::vector<ShareRequest> seen;
  SetShareHandler([&](const ShareRequest& r) { seen.push_back(r); });
  ShareSheet("肉が10個", "https://x.example/app", "/data/shot.png");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].link, "https://x.example/app");
  EXPECT_EQ(LastShareRequest()->imagePath, "/data/shot.png");
}

TEST(CaptureRequests, ANewerRequestOrADropEndsThePendingOneUnwritten) {
  std::vector<std::string> results;
  auto note = [&](const char* name) { return [&results, name](bool ok) { results.push_back(std::string(name) + (ok ? ":ok" : ":failed")); }; };
  RequestCapture("/tmp/a.png", note("a"));
  EXPECT_TRUE(CapturePending());
  RequestCapture("/tmp/b.png", note("b"));
  // The second request ends the first one's callback with false at once, while b itself stays
  // pending.
  EXPECT_EQ(results, std::vector<std::string>{"a:failed"});
  DropCapture();
  EXPECT_FALSE(CapturePending());
  EXPECT_EQ(results, (std::vector<std::string>{"a:failed", "b:failed"}));
  DropCapture();  // nothing pending: nothing runs
  EXPECT_EQ(results.size(), 2u);
}

}  // namespace
}  // namespace pel
