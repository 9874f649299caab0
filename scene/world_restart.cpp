#include "scene/world_restart.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/save/transfer_code.h"
#include "game/ui/transfer_sys.h"
#include "scene/screens/screens.h"

namespace scene {

bool RestartIfAsked(std::unique_ptr<GameWorld>& world) {
  if (!world || !world->screens || !world->screens->transfer.sys) return false;
  std::string code = std::move(world->screens->transfer.sys->StringRestart);
  world->screens->transfer.sys->StringRestart.clear();
  if (code.empty()) return false;

  const WorldOptions options = world->options;
  std::function<void(float)> pumpAudio = world->pumpAudio;
  world.reset();
  // The panel checked the code; should it still not decode, the store is
  // left as it is and the same village starts again with the reason shown.
  const game::TransferImport result = game::ImportTransferCode(code);
  if (result.ok && !pel::Prefs().Commit())
    pel::LogError("transfer: the moved village is kept in memory; the next commit writes it");
  pel::Log(std::string("transfer: restart ") + (result.ok ? "with the pasted village" : "refused: " + result.message));

  world = std::make_unique<GameWorld>(options);
  if (pumpAudio) world->pumpAudio = std::move(pumpAudio);
  world->screens->transfer.sys->StringNotice = result.message;
  // Started now, as a frame starts it before its taps: a tap made between
  // frames (the runner's) must never reach a game that has not started.
  world->scene.RunStarts();
  return true;
}

}  // namespace scene
