// The transfer panel: the saved village as a code the player copies out, and
// a pasted code that replaces the village once the player confirms it. It
// opens from the HUD's "ButtonTransfer" and sits over every screen and the
// developer controls, under the tutorial page.
//
//   CanvasTransfer (sort 60)
//     Shade                    takes every tap outside the box
//     Box
//       BoxCode                title, line, code field, ButtonCopyCode,
//                              ButtonPasteCode, message, ButtonCloseTransfer
//       BoxConfirm             question, what the code holds,
//                              ButtonConfirmTransfer, ButtonCancelTransfer
//   TransferSys (a root object: its late hook runs while the panel is closed)
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace game {
class TransferSys;
}  // namespace game

namespace scene {

struct TransferPanel {
  pel::GameObject* canvas = nullptr;  // "CanvasTransfer"
  game::TransferSys* sys = nullptr;
  GameButton buttonCopy;     // "ButtonCopyCode"
  GameButton buttonPaste;    // "ButtonPasteCode"
  GameButton buttonClose;    // "ButtonCloseTransfer"
  GameButton buttonConfirm;  // "ButtonConfirmTransfer"
  GameButton buttonCancel;   // "ButtonCancelTransfer"
};

// Builds the panel hidden, registers TransferSys's late hook and makes
// opener's tap open the panel.
TransferPanel BuildTransferPanel(pel::Scene& scene, game::Manager* manager, const GameButton& opener);

}  // namespace scene
