#include "game/core/manager.h"

#include <string>

#include "engine/store/pref_store.h"
#include "engine/text/label.h"
#include "game/data/csv_sys.h"
#include "game/save/save_sys.h"

namespace game {

void Manager::Start() {
  boolGameStart = false;

  CsvSys->SetArrayParameter();
  CsvSys->SetArrayTutorial();
  CsvSys->SetArrayBuild();
  CsvSys->SetArrayAnimal();
  CsvSys->SetArrayRank();

  // The stored meat is the only sign of a saved game.
  if (pel::Prefs().HasKey("intMeat")) {
    SaveSys->Load();
  } else {
    intMeat = 1;
  }
  NumMeat->SetText(std::to_string(intMeat));

  boolGameStart = true;
}

}  // namespace game
