/*
 * Follows UI drawing from scene tree to screen: the tree is flattened into draw items, a painter
 * turns those into quads and scissor operations, and SubmitUi hands the operations to an overlay.
 * The first two tests stop at the item list and check alpha and order; the last two go on to the
 * painter's quads. Sizes are in canvas units, equal to pixels except where a test raises the scale
 * factor.
 */
#include "engine/ui/ui_draw.h"

#include <gtest/gtest.h>

#include "engine/text/label.h"
#include "tests/engine/text/text_test_font.h"
#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

// The result points into items, so the caller must keep that vector alive and unchanged. The first
// match wins, so objects looked up here need distinct names; null means no such item was emitted.
const UiDrawItem* Find(const std::vector<UiDrawItem>& items, const std::string& name, UiDrawItem::Kind kind) {
  for (const UiDrawItem& d : items)
    if (d.object->name == name && d.kind == kind) return &d;
  return nullptr;
}

TEST_F(UiFixture, GroupAlphasMultiplyDownTheTree) {
  GameObject* outer = Box(canvas, "Outer", {0, 0, 500, 500});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Box(outer, "Inner", {0, 0, 400, 400});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* fresh = Box(inner, "Fresh", {0, 0, 300, 300});
  CanvasGroup* reset = fresh->AddComponent<CanvasGroup>();
  reset->alpha = 0.9f;
  // Restarts the product at this group: without it Fresh would come out at 0.5 * 0.5 * 0.9 =
  // 0.225.
  reset->ignoreParentGroups = true;

  AddImage(outer, {1, 0, 0, 1});
  AddImage(inner, {0, 1, 0, 0.8f});
  Panel(inner, "Leaf", {0, 0, 10, 10});
  AddImage(fresh, {0, 0, 1, 1});
  Panel(fresh, "UnderFresh", {0, 0, 10, 10});
  Panel(inner, "Invisible", {0, 0, 10, 10})->GetComponent<Image>()->color.a = 0;
  Panel(inner, "Disabled", {0, 0, 10, 10})->GetComponent<Image>()->enabled = false;

  // An image's own alpha joins the product: Inner is 0.5 * 0.5 * 0.8 = 0.2, while the opaque Leaf
  // stays at 0.25. UnderFresh has no group and takes 0.9 from Fresh.
  struct Case {
    const char* name;
    float alpha;
  } cases[] = {{"Outer", 0.5f}, {"Inner", 0.2f}, {"Leaf", 0.25f}, {"Fresh", 0.9f}, {"UnderFresh", 0.9f}};
  auto items = ui.DrawItems();
  for (const Case& c : cases) {
    const UiDrawItem* d = Find(items, c.name, UiDrawItem::Kind::Image);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_NEAR(d->color.a, c.alpha, 1e-5f) << c.name;
  }
  EXPECT_EQ(Find(items, "Invisible", UiDrawItem::Kind::Image), nullptr);
  EXPECT_EQ(Find(items, "Disabled", UiDrawItem::Kind::Image), nullptr);
}

// Popup is created first yet comes last, because its canvas has the higher sort order. A2 is
// created after B yet precedes it, because A's subtree is emitted before A's next sibling.
TEST_F(UiFixture, DrawOrderIsCanvasesThenDepthFirstBySibling) {
  GameObject* over = CreateCanvas(scene, "Over");
  over->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  over->GetComponent<Canvas>()->sortOrder = 1;
  Panel(over, "Popup", {0, 0, 10, 10});
  GameObject* a = Panel(canvas, "A", {0, 0, 10, 10});
  Panel(a, "A1", {0, 0, 10, 10});
  Panel(canvas, "B", {0, 0, 10, 10});
  Panel(a, "A2", {0, 0, 10, 10});
  GameObject* hidden = Panel(canvas, "Hidden", {0, 0, 10, 10});
  hidden->SetActive(false);
  Panel(canvas, "Away", {2000, 0, 10, 10});  // off screen
  std::vector<std::string> order;
  for (const UiDrawItem& d : ui.DrawItems()) order.push_back(d.object->name);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A2", "B", "Popup"}));
}

TEST_F(UiFixture, PainterTurnsItemsIntoOverlayQuadsAndScissors) {
  // Two pixels per unit: Gauge at {10, 20, 100, 30} must land on pixels {20, 40, 200, 60}, and the
  // view at {100, 100} sized {200, 100} must give the scissor {200, 200, 400, 200}.
  canvas->GetComponent<Canvas>()->scaleFactor = 2;
  ui.SetScreenSize({1000, 800});
  GameObject* gauge = Panel(canvas, "Gauge", {10, 20, 100, 30});
  Image* g = gauge->GetComponent<Image>();
  g->fillMethod = Image::FillMethod::Radial360;
  g->fillAmount = 1.5f;  // out of range: drawn full
  g->fillOrigin = 2;
  g->cornerRadius = 6;
  g->sprite = "ring";
  UiScrollView view = CreateScrollView(canvas, "View", Color::Rgb(0x333333));
  Place(RectOf(view.object), {0, 0}, {0, 0}, {100, 100}, {200, 100});
  Panel(&view.content->gameObject(), "Row", {0, 0, 200, 40});
  Panel(canvas, "After", {0, 0, 5, 5});

  Bitmap ring(4, 4, 4);
  UiPainter painter;
  // The quad keeps the pointer handed out here, so ring must outlive the operations.
  painter.sprites = [&](const std::string& name) {
    return name == "ring" ? UiSpriteRef{&ring} : UiSpriteRef{};
  };
  const auto& ops = painter.Build(ui.DrawItems());
  ASSERT_FALSE(ops.empty());
  const OverlayQuad& q = ops[0].quad;
  EXPECT_EQ(q.rect, (Rect{20, 40, 200, 60}));
  EXPECT_EQ(q.fill, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(q.fillAmount, 1);
  EXPECT_EQ(q.fillOrigin, 2);
  EXPECT_FLOAT_EQ(q.cornerRadius, 12);  // canvas units to pixels
  EXPECT_EQ(q.texture, &ring);

  // The view's background, then its clipped row inside a scissor, then the rest.
  std::vector<UiOverlayOp::Kind> kinds;
  for (const auto& op : ops) kinds.push_back(op.kind);
  using K = UiOverlayOp::Kind;
  // Gauge gives the first quad and After the last. After must follow the pop, or it would be cut
  // to the view's area.
  EXPECT_EQ(kinds, (std::vector<K>{K::Quad, K::Quad, K::PushScissor, K::Quad, K::PopScissor, K::Quad}));
  EXPECT_EQ(ops[2].scissor, (Rect{200, 200, 400, 200}));

  Overlay overlay;
  overlay.Begin(1000, 800);
  SubmitUi(ops, overlay);
  bool scissored = false;
  for (const OverlayCommand& c : overlay.Commands()) scissored = scissored || c.scissor;
  EXPECT_TRUE(scissored);
}

TEST_F(UiFixture, LabelsBecomeGlyphQuadsFromAMirroredAtlasPage) {
  if (!TestFont().IsLoaded()) GTEST_SKIP() << "no font";
  UiButton b = Btn(canvas, "ButtonAddUnit", {100, 100, 300, 80}, "仲間");
  b.label->SetFont(&TestFont());
  b.label->SetCharAlpha(1, 0);  // a fading character is not drawn
  b.group->alpha = 0.5f;
  UiPainter painter;
  const auto& ops = painter.Build(ui.DrawItems());
  std::vector<const OverlayQuad*> glyphs;
  // The button's background is a quad too; the texture kind keeps it out of the count.
  for (const auto& op : ops)
    if (op.quad.textureKind == OverlayTexture::DistanceField) glyphs.push_back(&op.quad);
  ASSERT_EQ(glyphs.size(), 1u);
  const OverlayQuad& q = *glyphs[0];
  EXPECT_NEAR(q.color.a, 0.5f * b.label->GetColor().a, 1e-5f);
  // Inside the button, left of its centre (the first of two centred characters).
  EXPECT_GT(q.rect.x, 100);
  // The button spans x 100 to 400, centre 250, so this bound leaves 10 units of slack past the
  // centre.
  EXPECT_LT(q.rect.x + q.rect.width, 260);
  EXPECT_GT(q.rect.y, 100);
  EXPECT_LT(q.rect.y + q.rect.height, 180);
  ASSERT_NE(q.texture, nullptr);
  EXPECT_TRUE(q.texture->Valid());
  EXPECT_EQ(q.texture->channels, 1);
  EXPECT_LT(q.uv.v1, q.uv.v0);  // the page's top row comes first: the quad's top has the smaller v
}

}  // namespace
}  // namespace pel
