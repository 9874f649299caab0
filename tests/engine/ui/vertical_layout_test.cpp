#include "engine/ui/vertical_layout.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

// Rows of 100, 50 and 80 units under a container 600 wide whose top is at y 700.
class LayoutTest : public UiFixture {
 protected:
  LayoutTest() {
    table = CreateUiObject(canvas, "Table");
    Place(RectOf(table), {0, 0}, {0, 1}, {100, 700}, {600, 0});
    layout = table->AddComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->paddingTop = 5;
    layout->paddingBottom = 7;
    layout->paddingLeft = 20;
    layout->paddingRight = 30;
    const float heights[] = {100, 50, 80};
    for (int i = 0; i < 3; ++i) {
      GameObject* row = Panel(table, "Row" + std::to_string(i), {0, 0, 10, heights[i]});
      RectOf(row)->pivot = {0.5f, 0.5f};  // as a row that pops by scale would have
      rows.push_back(row);
    }
    ui.Refresh();
  }
  // Screen top of each row, in sibling order.
  std::vector<float> Tops() {
    ui.Refresh();
    std::vector<float> out;
    for (GameObject* child : table->children()) {
      if (!child->activeSelf()) continue;
      RectTransform* rt = RectOf(child);
      out.push_back(rt->Center().y + rt->rect().height / 2);
    }
    return out;
  }

  GameObject* table = nullptr;
  VerticalLayout* layout = nullptr;
  std::vector<GameObject*> rows;
};

TEST_F(LayoutTest, StacksRowsFromTheTopInSiblingOrder) {
  EXPECT_EQ(Tops(), (std::vector<float>{695, 585, 525}));
  // Rows span the width inside the padding, and the container fits them.
  UiRect r = RectOf(rows[1])->rect();
  EXPECT_FLOAT_EQ(r.width, 550);
  EXPECT_FLOAT_EQ(r.height, 50);
  EXPECT_NEAR(RectOf(rows[1])->Center().x, 100 + 20 + 275, 1e-3f);
  EXPECT_FLOAT_EQ(RectOf(table)->rect().height, 5 + 100 + 10 + 50 + 10 + 80 + 7);
}

TEST_F(LayoutTest, MovingARowOnePlaceRelaysOut) {
  rows[2]->transform.SetSiblingIndex(1);  // the 80 row moves up one place
  EXPECT_EQ(Tops(), (std::vector<float>{695, 585, 495}));
  EXPECT_NEAR(RectOf(rows[2])->Center().y, 545, 1e-3f);
  EXPECT_NEAR(RectOf(rows[1])->Center().y, 470, 1e-3f);

  // Drawn in that order too: the first child behind the others.
  std::vector<std::string> drawn;
  for (const UiDrawItem& d : ui.DrawItems()) drawn.push_back(d.object->name);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Row0", "Row2", "Row1"}));
}

TEST_F(LayoutTest, HiddenRowsTakeNoPlace) {
  rows[0]->SetActive(false);
  EXPECT_EQ(Tops(), (std::vector<float>{695, 635}));
  EXPECT_FLOAT_EQ(RectOf(table)->rect().height, 5 + 50 + 10 + 80 + 7);
  rows[0]->SetActive(true);
  EXPECT_EQ(Tops(), (std::vector<float>{695, 585, 525}));
}

TEST_F(LayoutTest, ScaledRowsKeepTheirPlaces) {
  rows[0]->transform.localScale = {0, 0, 0};  // popping in
  EXPECT_NEAR(RectOf(rows[1])->Center().y, 560, 1e-3f);
}

}  // namespace
}  // namespace pel
