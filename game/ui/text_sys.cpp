/*
 * Animates label text character by character and builds the rows and floating texts that carry it.
 * Result messages wait in a list whose front is on the banner; the close callback removes the
 * front and opens the next. Floating texts and row notices share one jump routine, whose returned
 * delay tells how long a floating text must live. Villager rows are cloned from a hidden template,
 * linked both ways with their unit, and registered in the village's list, which is also what their
 * removal walks.
 */
#include "game/ui/text_sys.h"

#include <algorithm>
#include <string_view>

#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

// Sections: result banner · character jump · pop-in scales · floating text ·
// villager rows · common rows · line breaks.

namespace game {

namespace {

// Result banner, seconds of real time.
constexpr float kBannerOpen = 0.5f;
constexpr float kBannerClose = 0.25f;
constexpr float kBannerFadeStart = 0.5f;  // first character
constexpr float kBannerFadeStep = 0.05f;  // between characters
constexpr float kBannerFade = 1.0f;
constexpr float kBannerHold = 3.0f;  // from the last character's start to the close
// Character jump, seconds of real time and label units.
constexpr float kJumpStep = 0.07f;
constexpr float kJumpTime = 0.4f;
constexpr float kJumpHeight = 30.0f;
constexpr float kJumpStartScale = 0.7f;
// Pop-in, seconds of real time.
constexpr float kPopTime = 0.5f;
// A floating text stays this long (game time) after its last character starts.
constexpr float kFollowTextLife = 1.5f;

// A null unit or an array too short for p reads as 0, so a unit without data is treated as rank 0
// with evaluation 0.
int Parameter(const Unit* u, EnumParameter p) {
  size_t i = static_cast<size_t>(ToInt(p));
  return u && i < u->ArrayParameter.size() ? u->ArrayParameter[i] : 0;
}

// A tween on one character of a label: it stops with the label's object and
// leaves the label alone once it shows another text (its characters are gone).
pel::Tween CharTween(pel::Label* label, float from, float to, float duration,
                     std::function<void(pel::Label&, float)> set) {
  // The revision is taken when the tween is created, not when it starts, so the label's text must
  // be set before this call. Setting new text during the delay also retires the tween.
  int revision = label->TextRevision();
  pel::Tween t = pel::Tween::Value(from, to, duration, [label, revision, set](float v) {
    if (label->TextRevision() == revision) set(*label, v);
  });
  if (pel::GameObject* o = pel::ObjectOf(label)) t.SetLink(o);
  return t.SetRealTime();
}

}  // namespace

// ------------------------------------------------------------ result banner --
void TextSys::SetTextResult(const std::string& TEXT) {
  // The message on screen stays in the list until its banner has closed, so a repeat of it is
  // dropped too, not just a repeat of one still waiting.
  if (std::find(ListStringResult.begin(), ListStringResult.end(), TEXT) != ListStringResult.end()) return;
  ListStringResult.push_back(TEXT);
  // A size of 1 means nothing was showing before this message. Otherwise the banner is busy, and
  // its close callback will reach this entry in turn.
  if (ListStringResult.size() == 1) ShowResult(TEXT);
}

void TextSys::ShowResult(const std::string& TEXT) {
  if (!TextResult) return;
  pel::GameObject* labelObject = pel::ObjectOf(TextResult);
  pel::GameObject* panel = labelObject ? labelObject->parentObject() : nullptr;
  if (!panel) return;
  TextResult->SetText(TEXT);
  // The panel is flattened to zero width before it is activated, so it doesn't flash at full width
  // before the opening tween runs.
  panel->transform.localScale = {0, 1, 1};
  pel::Tween::ScaleX(&panel->transform, 1, kBannerOpen).SetRealTime();
  panel->SetActive(true);
  TextResult->SetAllAlpha(0);
  const int n = TextResult->CharacterCount();
  // The characters were made transparent above; here they fade in one after another, overlapping,
  // because the step of 0.05 s is much shorter than the 1 s fade.
  for (int i = 0; i < n; ++i) {
    CharTween(TextResult, 0, 1, kBannerFade, [i](pel::Label& l, float a) {
      l.SetCharAlpha(i, a);
    }).SetDelay(kBannerFadeStart + kBannerFadeStep * i);
  }
  // For 10 characters the close starts at 0.5 + 0.05 * 9 + 3 = 3.95 s, while the last fade ends at
  // 1.95 s, leaving 2 s with the full text. Without characters it's simply 3 s.
  const float close = n >= 1 ? kBannerFadeStart + kBannerFadeStep * (n - 1) + kBannerHold : kBannerHold;
  pel::Tween::ScaleX(&panel->transform, 0, kBannerClose)
      .SetDelay(close)
      .SetRealTime()
      .OnStart([this] {
        if (Manager && Manager->SoundSys) Manager->SoundSys->PlaySE(Manager->SoundSys->ClipClose, 0);
      })
      .OnComplete([this, panel] {
        // The front is removed only after the closing tween, then the list is tested again: either
        // the next message reopens the same panel or the panel is hidden. The first test keeps
        // erase off an empty list.
        if (!ListStringResult.empty()) ListStringResult.erase(ListStringResult.begin());
        if (!ListStringResult.empty())
          ShowResult(ListStringResult.front());
        else
          panel->SetActive(false);
      });
}

// ----------------------------------------------------------- character jump --
float TextSys::DOJunptext(pel::Label* TEXTMESH, float FLOAT遅延) {
  if (!TEXTMESH) return 0;
  // The whole label turns invisible at once, so nothing shows during the delay. Each character
  // then gets three tweens with the same start and length: height, alpha and scale.
  TEXTMESH->SetAllAlpha(0);
  const int n = TEXTMESH->CharacterCount();
  for (int i = 0; i < n; ++i) {
    TEXTMESH->SetCharScale(i, kJumpStartScale);
    const float delay = FLOAT遅延 + kJumpStep * i;
    // The jump rises from the offset the character has when it starts.
    auto base = std::make_shared<float>(0.0f);
    // The offset is read in OnStart but used in the setter, so the two closures share it through
    // the shared_ptr.
    CharTween(TEXTMESH, 0, 1, kJumpTime,
              [i, base](pel::Label& l, float p) {
                // Maps progress to u from -1 to 1, which makes 1 - u * u a parabola: p = 0 adds 0,
                // p = 0.25 gives u = -0.5 and adds 22.5, p = 0.5 adds the full 30, and p = 1 is
                // back at the base. Linear easing keeps the arc even in time.
                float u = (p * kJumpTime - kJumpTime * 0.5f) / (kJumpTime * 0.5f);
                l.SetCharOffsetY(i, *base + kJumpHeight * (1 - u * u));
              })
        .SetDelay(delay)
        .SetEase(pel::Ease::Linear)
        .OnStart([TEXTMESH, i, base] { *base = TEXTMESH->CharOffsetY(i); });
    // The fade starts from the alpha found at its start and covers the rest of the way to 1: from
    // 0.4, a progress of 0.5 gives 0.7.
    auto alphaFrom = std::make_shared<float>(0.0f);
    CharTween(TEXTMESH, 0, 1, kJumpTime,
              [i, alphaFrom](pel::Label& l, float p) { l.SetCharAlpha(i, *alphaFrom + (1 - *alphaFrom) * p); })
        .SetDelay(delay)
        .OnStart([TEXTMESH, i, alphaFrom] { *alphaFrom = TEXTMESH->CharAlpha(i); });
    // OutBack overshoots, so the character grows slightly past full size before it settles at 1.
    CharTween(TEXTMESH, kJumpStartScale, 1, kJumpTime, [i](pel::Label& l, float s) { l.SetCharScale(i, s); })
        .SetDelay(delay)
        .SetEase(pel::Ease::OutBack);
  }
  // With a delay of 0.5 and 5 characters this is 0.5 + 0.07 * 4 = 0.78. It is the last start, not
  // the last end: that jump runs 0.4 s longer.
  return n >= 1 ? FLOAT遅延 + kJumpStep * (n - 1) : 0;
}

// ------------------------------------------------------------ pop-in scales --
void TextSys::DOScale(pel::Transform* TRANS, float FLOAT遅延) {
  if (!TRANS) return;
  // The scale is zeroed before activation, so the object is active but has no size until the delay
  // has passed.
  TRANS->localScale = {0, 0, 0};
  TRANS->gameObject().SetActive(true);
  pel::Tween::Scale(TRANS, pel::Vec3::One(), kPopTime).SetDelay(FLOAT遅延).SetRealTime();
}

void TextSys::DOScaleY(pel::Transform* TRANS, float FLOAT遅延) {
  if (!TRANS) return;
  TRANS->localScale = {1, 0, 1};
  TRANS->gameObject().SetActive(true);
  pel::Tween::ScaleY(TRANS, 1, kPopTime).SetDelay(FLOAT遅延).SetRealTime();
}

// ------------------------------------------------------------ floating text --
FollowUi* TextSys::SetFollowText(pel::Transform* TRANS追従, const std::string& TEXT, float FLOAT遅延) {
  if (!FollowText || !FollowText->ThisRectTransform) return nullptr;
  pel::GameObject* parent = FollowText->ThisRectTransform->gameObject().parentObject();
  FollowUi* copy = pel::Clone(FollowText, parent);
  if (!copy) return nullptr;
  pel::GameObject* object = pel::ObjectOf(copy);
  // The target is held through a Ref rather than a raw pointer, since it may be destroyed while
  // the text is still up.
  copy->SlotTransformFollow = pel::RefOf(TRANS追従);
  if (copy->ThisText) copy->ThisText->SetText(TEXT);
  object->transform.localScale = pel::Vec3::One();
  object->transform.SetAsFirstSibling();  // drawn behind its siblings
  object->SetActive(true);
  float r = DOJunptext(copy->ThisText, FLOAT遅延);
  // Five characters without a delay start their last jump at 0.28 s, so the copy goes after 1.78
  // s. The returned pointer is therefore short-lived, and a caller must not keep it beyond that.
  pel::Destroy(object, r + kFollowTextLife);
  return copy;
}

// ------------------------------------------------------------ villager rows --
Table* TextSys::SetTable(Unit* UNIT) {
  VillageMode* village = Manager ? Manager->VillageMode : nullptr;
  if (!UNIT || !village || !village->TableUnit) return nullptr;
  pel::GameObject* container = pel::ObjectOf(village->TableUnit)->parentObject();
  Table* row = pel::Clone(village->TableUnit, container);
  if (!row) return nullptr;
  pel::GameObject* object = pel::ObjectOf(row);
  object->transform.localScale = pel::Vec3::One();

  row->SlotUnit = pel::RefOf(UNIT);
  if (row->ThisNotice) row->ThisNotice->SetText("");
  if (row->ThisRamp) row->ThisRamp->enabled = false;
  // This link has to exist before CheckEvaluation below, which finds the row through the unit's
  // SlotTable.
  UNIT->SlotTable = pel::RefOf(row);

  auto& units = village->ListUnit;
  // The number shown is the unit's place in ListUnit, counted from 1. A unit not in the list gets
  // the list size plus 1.
  int index = static_cast<int>(std::find(units.begin(), units.end(), UNIT) - units.begin());
  std::string num = std::to_string(index + 1);
  // Rank 0 shows no number: "New" while the evaluation is still 0, "-" once it is anything else.
  if (Parameter(UNIT, EnumParameter::Rank) == 0) num = Parameter(UNIT, EnumParameter::Evaluation) != 0 ? "-" : "New";
  if (row->ThisNum) row->ThisNum->SetText(num);
  if (row->ThisEvaluation) row->ThisEvaluation->SetText("");
  const CsvSys* csv = Manager->CsvSys;
  if (row->ThisName && csv) row->ThisName->SetText(Entry(csv->ArrayRankName, Parameter(UNIT, EnumParameter::Rank)));
  CheckEvaluation(UNIT);

  object->SetActive(true);
  // Registration lets Table::SetNotice find the row's position and OutTable remove it.
  village->ListTableUnit.push_back(pel::RefOf(row));
  return row;
}

void TextSys::CheckEvaluation(Unit* UNIT) {
  Table* row = UNIT ? UNIT->SlotTable.Get() : nullptr;
  if (!row || !row->ThisEvaluation) return;
  const int r = Parameter(UNIT, EnumParameter::Rank);
  const int e = Parameter(UNIT, EnumParameter::Evaluation);
  // From rank 4 on there is no further goal, so a line asking the player to wait for an update
  // replaces the count.
  if (r >= 4) {
    row->ThisEvaluation->SetText("<size=75%>アップデートをお待ちください</size>");
    return;
  }
  const std::string criterion = Manager && Manager->CsvSys ? Entry(Manager->CsvSys->ArrayRank評価基準, r) : "";
  // Ranks up to 1 count towards 1, ranks 2 and 3 towards 9. Rank 2 with evaluation 5 reads as the
  // criterion followed by "5 / 9".
  const char* goal = r <= 1 ? "<size=75%> / 1</size>" : "<size=75%> / 9</size>";
  row->ThisEvaluation->SetText("<size=75%>" + criterion + "</size> " + std::to_string(e) + goal);
}

void TextSys::OutTable() {
  VillageMode* village = Manager ? Manager->VillageMode : nullptr;
  if (!village) return;
  // The separator line lives among the rows; it moves out so that it survives them.
  if (village->RectTableUnitLine && village->TableUnit) {
    pel::GameObject* container = pel::ObjectOf(village->TableUnit)->parentObject();
    pel::GameObject* outer = container ? container->parentObject() : nullptr;
    if (outer) village->RectTableUnitLine->transform().SetParent(&outer->transform);
  }
  // A row destroyed elsewhere leaves an empty Ref, which is skipped.
  for (const pel::Ref<Table>& row : village->ListTableUnit)
    if (row) pel::Destroy(pel::ObjectOf(row.Get()));
  village->ListTableUnit.clear();
}

// -------------------------------------------------------------- common rows --
void TextSys::RemoveAllTableCommon() {
  for (const pel::Ref<Table>& row : ListTableCommon)
    if (Table* t = row.Get()) pel::Destroy(pel::ObjectOf(t));
  ListTableCommon.clear();
}

// -------------------------------------------------------------- line breaks --
std::string TextSys::Change改行(const std::string& TEXT) {
  auto replaceAll = [](std::string s, std::string_view mark) {
    const std::string with = std::string(mark) + "\n";
    // The search resumes after the inserted line break; starting again at the mark itself would
    // find it forever.
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + with.size()))
      s.replace(at, mark.size(), with);
    return s;
  };
  std::string s = replaceAll(replaceAll(TEXT, "。"), "！");
  // Trailing white space, the ideographic space included.
  static constexpr std::string_view kIdeographicSpace = "\u3000";
  // Looping lets mixed endings go, such as a space after an ideographic space. It also drops the
  // break just added after a final mark: "A。B！" ends up as "A。", a line break, and "B！".
  for (;;) {
    if (!s.empty() && std::string_view(" \t\n\r\v\f").find(s.back()) != std::string_view::npos) {
      s.pop_back();
    } else if (s.size() >= kIdeographicSpace.size() &&
               std::string_view(s).substr(s.size() - kIdeographicSpace.size()) == kIdeographicSpace) {
      // The ideographic space takes several bytes, so it is compared and cut as a whole, unlike
      // the single-byte characters above.
      s.resize(s.size() - kIdeographicSpace.size());
    } else {
      break;
    }
  }
  return s;
}

}  // namespace game
