// ButtonSys: the component on every tappable button. Systems enable and
// disable buttons only through Active; every tap runs TapThis, which tells
// the button by its object's name, runs the game action, plays the tap sound
// and pops the button.
#pragma once
#include <ctime>
#include <string>

namespace pel {
class Button;
class Image;
class Label;
class CanvasGroup;
class RectTransform;
}  // namespace pel

namespace game {

class Manager;

class ButtonSys {
 public:
  pel::Button* ThisButton = nullptr;
  pel::Image* ThisIcon = nullptr;     // scene content
  pel::Image* ThisOutLine = nullptr;  // scene content
  pel::Label* ThisText = nullptr;
  pel::CanvasGroup* ThisCanvasGroup = nullptr;
  pel::RectTransform* ThisRectTransform = nullptr;  // a row button's parent is its row
  game::Manager* Manager = nullptr;

  // Enables or disables the button: logs its name, switches the button
  // component and shows a disabled button at half transparency.
  void Active(bool BOOL);
  // The button's tap: the scene binds ThisButton's click to it.
  void TapThis();
  // Closes the common table (buildings, hunting grounds).
  void CloseTableCommon();
  // Captures the screen and opens the share sheet about a second later.
  void Share();
};

// "image_yyyyMMdd_Hmmss.png" for a local time: the hour without a leading zero.
std::string ShareImageName(const std::tm& local);
// The share text that goes with the store link.
inline constexpr const char* kShareText = "#Pelmora\n";

}  // namespace game
