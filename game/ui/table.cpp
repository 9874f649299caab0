/*
 * Puts a notice on one table row and brings that row into view. The text goes to the row's own
 * label and TextSys animates it; the scroll is a separate tween on the village's scroll rect.
 * Neither half depends on the other, so a row without a notice label still scrolls and a row
 * outside the villager list still shows its notice.
 */
#include "game/ui/table.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/manager.h"
#include "game/ui/text_sys.h"
#include "game/village/village_mode.h"

namespace game {

namespace {
constexpr float kNoticeDelay = 0.75f;  // seconds of real time before the notice jumps
constexpr float kScrollTime = 0.5f;    // seconds of game time
}  // namespace

void Table::SetNotice(const std::string& TEXT) {
  if (!Manager) return;
  if (ThisNotice) {
    ThisNotice->SetText(TEXT);
    if (Manager->TextSys) Manager->TextSys->DOJunptext(ThisNotice, kNoticeDelay);
  }
  VillageMode* village = Manager->VillageMode;
  if (!village || !village->ScrollRectUnitTable) return;
  const auto& rows = village->ListTableUnit;
  auto at = std::find(rows.begin(), rows.end(), this);
  if (at == rows.end()) return;  // not a villager row: nothing to scroll to
  // The scroll target is 1 - (i + 1) / n: with 4 rows, index 0 gives 0.75 and index 3 gives 0. The
  // find above succeeded, so n is at least 1 and the division is defined.
  const float i = static_cast<float>(at - rows.begin());
  const float n = static_cast<float>(rows.size());
  pel::ScrollRect* scroll = village->ScrollRectUnitTable;
  pel::Tween t = pel::Tween::To([scroll] { return scroll->verticalNormalizedPosition(); },
                                [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, 1 - (i + 1) / n,
                                kScrollTime);
  // The tween's lambdas hold a raw scroll pointer, so its life is tied to the scroll's object.
  if (pel::GameObject* o = pel::ObjectOf(scroll)) t.SetLink(o);
}

}  // namespace game
