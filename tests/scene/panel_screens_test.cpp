// The interface toolkit as the screens use it, drawn for real: a panel with
// Japanese rich text at two sizes, a gauge at fill 0.3, an enabled and a
// disabled button, and a list scrolled to its end, in portrait and landscape.
#include <gtest/gtest.h>

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout.h"
#include "game/core/manager.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_ui.h"
#include "scene/screens/follow_widgets.h"
#include "scene/screens/screen_parts.h"
#include "scene/screens/screen_style.h"
#include "tests/engine/text/text_test_font.h"
#include "tests/scene/render_screens.h"

namespace scene::test {
namespace {

using pel::Color;
using pel::GameObject;
using pel::UiRect;

constexpr int kRows = 8;
constexpr Color kFirstRow = Color::Rgb(0x3a6fd8);
constexpr Color kLastRow = Color::Rgb(0xc23b33);
constexpr Color kMiddleRow = Color::Rgb(0xe6dfd0);
constexpr float kGaugeFill = 0.3f, kLimitFill = 0.6f;

class ToolkitPanel : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    if (!view.Open(GetParam().width, GetParam().height))
      GTEST_SKIP() << "no GL ES 3 context, the panel is not drawn: " << view.Why();
    scene.MakeCurrent();
    pel::Label::SetDefaultFont(&pel::TestFont());
    Build();
  }

  void Build() {
    GameObject* canvas = pel::CreateCanvas(scene, "CanvasPanel", style::kReference);
    Card card = CreateCard(canvas, "Panel", style::kBone, style::kBark, style::kRadiusPanel);
    pel::Place(pel::RectOf(card.object), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {980, 1320});

    // The same words at the label's size and, through markup, at twice it.
    auto text = [&](const char* name, const char* t, float y) {
      pel::Label* l = CreateText(card.object, name, t, style::kTextSmall, style::kInk, pel::TextAlignH::Left);
      pel::Place(pel::RectOf(pel::ObjectOf(l)), {0, 1}, {0, 1}, {60, y}, {860, 110});
    };
    text("Small", "村人たち", -40);
    text("Large", "<size=200%>村人たち</size>", -150);

    gauge = BuildGaugeWidget(card.object, &manager);
    pel::Place(gauge->ThisRectTransform, {0.5f, 1}, {0.5f, 1}, {0, -290}, {700, 156});
    gauge->ThisText->SetText("見習い");
    gauge->Gauge->fillAmount = kGaugeFill;
    gauge->GaugeLimit->fillAmount = kLimitFill;

    GameButton on = CreateGameButton(card.object, "Enabled", looks::Leaf(style::kTextLarge), "訓練", &manager);
    GameButton off = CreateGameButton(card.object, "Disabled", looks::Leaf(style::kTextLarge), "集会所", &manager);
    pel::Place(pel::RectOf(on.object), {0.5f, 1}, {1, 1}, {-20, -480}, {360, 170});
    pel::Place(pel::RectOf(off.object), {0.5f, 1}, {0, 1}, {20, -480}, {360, 170});
    off.sys->Active(false);

    pel::UiScrollView list = pel::CreateScrollView(card.object, "List", style::kParchment);
    pel::Place(pel::RectOf(list.object), {0.5f, 0}, {0.5f, 0}, {0, 60}, {860, 560});
    list.layout->spacing = 12;
    for (int i = 0; i < kRows; ++i) {
      Color c = i == 0 ? kFirstRow : i == kRows - 1 ? kLastRow : kMiddleRow;
      GameObject* row = pel::CreatePanel(&list.content->gameObject(), "Row" + std::to_string(i), c, 18);
      pel::RectOf(row)->sizeDelta = {0, 120};
      pel::Label* l = CreateText(row, "Text", std::to_string(i + 1), style::kTextBody, style::kInk);
      (void)l;
    }
    scroll = list.scroll;
  }

  Frame Draw() {
    const ScreenSize& s = GetParam();
    ui.SetScreenSize({static_cast<float>(s.width), static_cast<float>(s.height)});
    ui.Refresh();
    scroll->SetVerticalNormalizedPosition(0);  // the list's end
    return view.Draw(scene, ui, s.width, s.height, std::string("toolkit_panel_") + s.name + ".png");
  }

  UiRect Bounds(const std::string& name) {
    UiRect r;
    EXPECT_TRUE(BoundsOf(ui, name, r)) << name;
    return r;
  }

  // The height of the ink-coloured run of rows inside r.
  float InkHeight(const Frame& f, UiRect r) {
    float lo = 1e9f, hi = -1e9f;
    for (float y = r.y; y < r.yMax(); ++y)
      for (float x = r.x; x < r.xMax(); x += 1)
        if (Near(f.At(x, y), ToRgb(style::kInk), 60)) {
          lo = std::min(lo, y);
          hi = std::max(hi, y);
        }
    return hi >= lo ? hi - lo + 1 : 0;
  }

  Offscreen view;
  pel::Scene scene;
  pel::UiSystem ui{scene};
  game::Manager manager;
  game::FollowUi* gauge = nullptr;
  pel::ScrollRect* scroll = nullptr;
};

TEST_P(ToolkitPanel, DrawsWhatEachPartPromises) {
  Frame f = Draw();
  ASSERT_FALSE(f.Empty());
  EXPECT_GT(f.DistinctColours(), 40u) << "a drawn panel, not a blank frame";

  // Text: the markup doubles the glyphs' height.
  float small = InkHeight(f, Bounds("Small")), large = InkHeight(f, Bounds("Large"));
  EXPECT_GT(small, 4) << "the small line is drawn";
  EXPECT_NEAR(large / small, 2.0f, 0.35f) << "small " << small << " px, large " << large << " px";

  // Gauge: the running fill covers 30 % of the fill area, the limit band the next 30 %.
  UiRect fill = Bounds("Gauge");
  float mid = fill.y + fill.height * 0.5f;
  Rgb run = ToRgb(style::kGaugeRun);
  EXPECT_NEAR(f.ShareNear(fill.x, fill.x + fill.width * kGaugeFill, mid, run, 8), 1.0f, 0.08f);
  EXPECT_NEAR(f.ShareNear(fill.x, fill.xMax(), mid, run, 8), kGaugeFill, 0.04f);
  Rgb band = Over(style::kGaugeLimit, style::kTrough);
  EXPECT_NEAR(f.ShareNear(fill.x + fill.width * (kGaugeFill + 0.02f), fill.x + fill.width * (kLimitFill - 0.02f), mid,
                          band, 10),
              1.0f, 0.08f)
      << "limit band " << band << ", found " << f.At(fill.x + fill.width * 0.45f, mid);

  // Buttons: the disabled one is its enabled twin at half alpha over the panel.
  UiRect on = Bounds("Enabled"), off = Bounds("Disabled");
  auto spot = [](UiRect r) { return pel::Vec2{r.x + r.width * 0.1f, r.y + r.height * 0.55f}; };
  EXPECT_TRUE(Near(f.At(spot(on).x, spot(on).y), ToRgb(style::kLeaf), 4)) << f.At(spot(on).x, spot(on).y);
  // Each part of the button is drawn at the group's alpha: the lip over the
  // panel, the face over the lip.
  Color lip = style::kLeafDeep, face = style::kLeaf;
  lip.a = face.a = 0.5f;
  Rgb under = Over(lip, style::kBone);
  Rgb faded = Over(face, Color{under.r / 255.0f, under.g / 255.0f, under.b / 255.0f, 1});
  EXPECT_TRUE(Near(f.At(spot(off).x, spot(off).y), faded, 6)) << f.At(spot(off).x, spot(off).y) << " vs " << faded;

  // List: scrolled to its end, the last row shows, the first does not, and
  // nothing of the rows spills out of the viewport.
  UiRect view = Bounds("Viewport");
  bool first = false, last = false;
  for (float y = view.y + 2; y < view.yMax() - 2; y += 2) {
    Rgb c = f.At(view.x + view.width * 0.05f, y);
    first |= Near(c, ToRgb(kFirstRow), 6);
    last |= Near(c, ToRgb(kLastRow), 6);
  }
  EXPECT_TRUE(last);
  EXPECT_FALSE(first);
  EXPECT_TRUE(Near(f.At(view.x + view.width * 0.05f, view.yMax() + 3), ToRgb(style::kBone), 4))
      << "above the viewport: the panel, not a row";
}

INSTANTIATE_TEST_SUITE_P(Shots, ToolkitPanel, ::testing::Values(kPortrait, kLandscape),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace scene::test
