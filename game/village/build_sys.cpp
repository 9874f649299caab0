// PLACEHOLDER: empty bodies until the class is written.
#include "game/village/build_sys.h"

namespace game {
void BuildSys::SetBuildTable() {  }
void BuildSys::CheckTable(EnumBuild) {  }
void BuildSys::CheckTableButtonBuild() {  }
void BuildSys::UpBuild(EnumBuild) {  }
void BuildSys::SetBuildObject() {  }
int BuildSys::CostNext(EnumBuild) const { return 1; }

}  // namespace game
