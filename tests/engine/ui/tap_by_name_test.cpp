/*
 * Checks finding and tapping buttons by object name, as well as the list of visible buttons.
 * TapByName picks the index-th visible button of that name and sends a tap through the normal
 * screen path, so its result says that a button was found, not that it reacted. The fixture's taps
 * list shows which button took the tap.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

class TapByNameTest : public UiFixture {
 protected:
  TapByNameTest() {
    Btn(canvas, "ButtonHunt", {100, 100, 200, 100}, "狩り");
    Btn(canvas, "ButtonCovered", {100, 300, 200, 100});
    Panel(canvas, "Cover", {50, 250, 300, 200});
    UiButton off = Btn(canvas, "ButtonOff", {400, 100, 200, 100}, "off");
    off.button->enabled = false;
    // Half transparent still counts as visible; ButtonFaded below, at alpha 0, does not.
    off.group->alpha = 0.5f;
    Btn(canvas, "ButtonHidden", {400, 300, 200, 100}).object->SetActive(false);
    Btn(canvas, "ButtonFaded", {400, 500, 200, 100}).group->alpha = 0;
    Btn(canvas, "ButtonAway", {1200, 100, 200, 100});  // right of the screen
    Btn(canvas, "Row", {700, 100, 200, 100}, "first");
    Btn(canvas, "Row", {700, 300, 200, 100}, "second");
  }
};

TEST_F(TapByNameTest, TapsThroughTheScreenPath) {
  struct Case {
    const char* name;
    int index;
    bool found;
    const char* tapped;
  } cases[] = {
      {"ButtonHunt", 0, true, "ButtonHunt"},
      {"ButtonCovered", 0, true, ""},  // found, but the cover takes the tap
      {"ButtonOff", 0, true, ""},      // found, disabled: nothing happens
      {"ButtonHidden", 0, false, ""},
      {"ButtonFaded", 0, false, ""},
      {"ButtonAway", 0, false, ""},
      {"Row", 1, true, "Row"},
      {"Row", 2, false, ""},
      {"Row", -1, false, ""},
      {"Nothing", 0, false, ""},
  };
  // The return value and the tap are checked apart, since a covered or disabled button is found
  // yet leaves taps empty.
  for (const Case& c : cases) {
    taps.clear();
    EXPECT_EQ(ui.TapByName(c.name, c.index), c.found) << c.name << "@" << c.index;
    std::string got = taps.empty() ? "" : taps[0];
    EXPECT_EQ(got, c.tapped) << c.name << "@" << c.index;
  }
}

TEST_F(TapByNameTest, ListsTheVisibleButtonsInDrawOrder) {
  std::vector<UiSystem::ButtonInfo> list = ui.VisibleButtons();
  std::vector<std::string> names, labels;
  std::vector<bool> enabled;
  for (const auto& b : list) {
    names.push_back(b.name);
    labels.push_back(b.label);
    enabled.push_back(b.enabled);
  }
  // Covered and disabled buttons are listed; the inactive, fully faded and off-screen ones are
  // not.
  EXPECT_EQ(names, (std::vector<std::string>{"ButtonHunt", "ButtonCovered", "ButtonOff", "Row", "Row"}));
  EXPECT_EQ(labels, (std::vector<std::string>{"狩り", "", "off", "first", "second"}));
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, true}));
}

TEST_F(TapByNameTest, TheKthRowIsTheOneTapped) {
  std::string which;
  for (const auto& b : ui.VisibleButtons())
    if (b.name == "Row") {
      std::string label = b.label;
      // Both rows share a name, so taps could not tell them apart and the label has to. It is
      // copied into the listener because the list that b refers to is gone once the loop ends.
      b.object->GetComponent<Button>()->AddListener([&which, label] { which = label; });
    }
  ASSERT_TRUE(ui.TapByName("Row", 1));
  EXPECT_EQ(which, "second");
  ASSERT_TRUE(ui.TapByName("Row"));
  EXPECT_EQ(which, "first");
}

TEST_F(UiFixture, TapByNameAimsAtTheVisiblePartOfAClippedButton) {
  GameObject* view = Box(canvas, "View", {100, 100, 300, 300});
  view->AddComponent<RectMask>();
  // The view spans y 100 to 400 and this button 350 to 450, so its full centre lies right on the
  // clip edge, while the visible part is centred at 375.
  Btn(view, "HalfIn", {0, 250, 300, 100});   // the top half sticks out of the view
  Btn(view, "AllOut", {0, 320, 300, 100});   // wholly outside: clipped away
  ASSERT_TRUE(ui.TapByName("HalfIn"));
  EXPECT_EQ(taps, (std::vector<std::string>{"HalfIn"}));
  EXPECT_FALSE(ui.TapByName("AllOut"));
  Tap({250, 470});  // where AllOut would be without the clip
  EXPECT_EQ(taps.size(), 1u);
}

}  // namespace
}  // namespace pel
