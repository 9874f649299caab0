// The pieces every screen is made of: game buttons (a face on a darker lip,
// a label, the ButtonSys the game talks to), cards (rounded panels with an
// outline and a soft shadow), text boxes and the little meat icon.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"

namespace pel {
class Image;
class Label;
class RectTransform;
}  // namespace pel

namespace game {
class ButtonSys;
class Manager;
}  // namespace game

namespace scene {

struct ButtonLook {
  pel::Color face;
  pel::Color lip;   // the edge below the face, and the outline
  pel::Color text;
  float fontSize = 0;
  float radius = 0;
};

namespace looks {
ButtonLook Leaf(float fontSize);   // go, confirm
ButtonLook Ochre(float fontSize);  // build, secondary actions
ButtonLook Rust(float fontSize);   // hunt, leave
ButtonLook Stone(float fontSize);  // neutral, close
}  // namespace looks

struct GameButton {
  pel::GameObject* object = nullptr;  // named after what the dispatch finds it by
  game::ButtonSys* sys = nullptr;
  pel::Label* label = nullptr;        // ThisText
  pel::Image* face = nullptr;
};

// A button object named name: its own image is the lip (ButtonSys.ThisOutLine),
// the child "Face" the lit top (ThisIcon), the child "Text" of the face the
// label. ButtonSys gets every field and the button's tap runs TapThis.
// Placed at its parent's centre, 100 x 100; the caller places it.
GameButton CreateGameButton(pel::GameObject* parent, const std::string& name, const ButtonLook& look,
                            const std::string& text, game::Manager* manager);

struct ButtonSlot {
  GameButton* button;  // filled in
  const char* name;
  ButtonLook look;
  const char* text;
};
// Game buttons of one size side by side in a row object centred on the bottom
// edge of parent, lift units above it.
void CreateButtonRow(pel::GameObject* parent, std::initializer_list<ButtonSlot> slots, pel::Vec2 size, float gap,
                     float lift, game::Manager* manager);

struct Card {
  pel::GameObject* object = nullptr;  // holds the parts; content goes here, after them
  pel::Image* border = nullptr;
  pel::Image* face = nullptr;
};
// A rounded panel: a shadow under it, an outline and the face inside it.
Card CreateCard(pel::GameObject* parent, const std::string& name, pel::Color face, pel::Color border,
                float radius = 0, bool shadow = true);

// A label in its own object, aligned as asked; the caller places it. Labels
// never take taps.
pel::Label* CreateText(pel::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                       pel::Color color, pel::TextAlignH h = pel::TextAlignH::Center,
                       pel::TextAlignV v = pel::TextAlignV::Middle);

// A drumstick (meat on a bone) drawn with rounded shapes, size units square.
pel::GameObject* CreateMeatIcon(pel::GameObject* parent, const std::string& name, float size);

// Anchored to the parent's edges with the given insets (left, bottom, right, top).
void Inset(pel::RectTransform* rt, float left, float bottom, float right, float top);

}  // namespace scene
