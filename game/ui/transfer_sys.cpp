/*
 * Runs the transfer panel as a small state machine held in a few strings and one flag. Opening
 * exports the code; pasting sets the wait flag and requests the clipboard, and the late update
 * hands the answer to the check. A code that decodes is parked in StringImport until the player
 * decides: yes moves it to StringRestart for the world's owner, no clears it. Nothing here writes
 * to the saved village.
 */
#include "game/ui/transfer_sys.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/platform/clipboard.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/text/label.h"
#include "game/core/manager.h"
#include "game/save/pref_array.h"
#include "game/save/transfer_code.h"
#include "game/ui/button_sys.h"
#include "game/ui/sound_sys.h"
#include "game/ui/text_sys.h"

namespace game {

namespace {

constexpr size_t kGroup = 4;  // characters of the code between two spaces

void SetText(pel::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

// The clip is picked through a function because it lives inside SoundSys, which must be known to
// exist before it is read.
void Sound(Manager* m, const pel::AudioClip* (*pick)(const SoundSys&)) {
  if (m && m->SoundSys) m->SoundSys->PlaySE(pick(*m->SoundSys), 0);
}
const pel::AudioClip* ClipTap(const SoundSys& s) { return s.ClipTap; }
const pel::AudioClip* ClipClose(const SoundSys& s) { return s.ClipClose; }

}  // namespace

std::string TransferSys::Grouped(std::string_view CODE) {
  std::string out;
  out.reserve(CODE.size() + CODE.size() / kGroup);
  for (size_t i = 0; i < CODE.size(); ++i) {
    // No space comes before the first group or after the last: "ABCDEFGHIJ" becomes "ABCD EFGH
    // IJ".
    if (i > 0 && i % kGroup == 0) out += ' ';
    out += CODE[i];
  }
  return out;
}

void TransferSys::Open() {
  // A failed export becomes an empty string, which selects the "no code" text and disables the
  // copy button below.
  StringCode = ExportTransferCode().value_or("");
  StringImport.clear();
  boolPasteWait = false;
  SetText(TextCode, StringCode.empty() ? kTransferNoCode : Grouped(StringCode));
  SetText(TextMessage, "");
  if (ButtonCopy) ButtonCopy->Active(!StringCode.empty());
  if (ButtonPaste) ButtonPaste->Active(true);
  BoxCode->SetActive(true);
  BoxConfirm->SetActive(false);
  CanvasTransfer->SetActive(true);
  Sound(Manager, ClipTap);
}

void TransferSys::Close() {
  StringImport.clear();
  // Clearing the flag makes LateUpdate discard an answer that is still on its way.
  boolPasteWait = false;
  CanvasTransfer->SetActive(false);
  Sound(Manager, ClipClose);
}

void TransferSys::Copy() {
  if (StringCode.empty()) return;
  // The clipboard gets the plain code; the spaces exist only in the label.
  pel::CopyToClipboard(StringCode);
  SetText(TextMessage, kTransferCopied);
  Sound(Manager, ClipTap);
}

void TransferSys::Paste() {
  if (boolPasteWait) return;
  // The flag must be set before the LateUpdate call at the end, which would otherwise drop an
  // immediate answer.
  boolPasteWait = true;
  if (ButtonPaste) ButtonPaste->Active(false);
  SetText(TextMessage, kTransferPasteWait);
  Sound(Manager, ClipTap);
  pel::RequestClipboardText();
  // The desktop and headless clipboards answer at once: no frame of "reading".
  LateUpdate();
}

void TransferSys::CheckPasted(bool ok, const std::string& TEXT) {
  // The wait ends whatever the answer was, so the player can paste again after a failure.
  boolPasteWait = false;
  if (ButtonPaste) ButtonPaste->Active(true);
  if (!ok) {
    SetText(TextMessage, kTransferNoText);
    return;
  }
  // Decoded into a store of its own: the village changes only on the player's yes.
  pel::PrefStore scratch;
  scratch.OpenInMemory();
  const TransferImport result = ImportTransferCode(TEXT, scratch);
  if (!result.ok) {
    pel::Log("transfer: pasted text refused: " + result.message);
    SetText(TextMessage, TextSys::Change改行(result.message));
    return;
  }
  // The pasted text itself is kept, since the scratch store ends with this call. It is used below
  // just to describe the village: its meat and the number of its ARRAYPARAMETER entries.
  StringImport = TEXT;
  SetText(TextMessage, "");
  const size_t villagers = GetStringArray("ARRAYPARAMETER", scratch).size();
  SetText(TextConfirm, "今の村はなくなり、\nこのコードの村で始まります。\n（肉 " +
                           std::to_string(scratch.GetInt("intMeat")) + "・村人 " + std::to_string(villagers) +
                           "人）\nよろしいですか？");
  BoxCode->SetActive(false);
  BoxConfirm->SetActive(true);
}

void TransferSys::Confirm() {
  if (StringImport.empty()) return;
  // Confirming only hands the code over. StringImport is emptied, so a second call returns at the
  // top.
  StringRestart = StringImport;
  StringImport.clear();
  pel::Log("transfer: the village is replaced by a pasted code; the game restarts from the store");
  CanvasTransfer->SetActive(false);
  Sound(Manager, ClipTap);
}

void TransferSys::Cancel() {
  StringImport.clear();
  BoxConfirm->SetActive(false);
  BoxCode->SetActive(true);
  SetText(TextMessage, kTransferKept);
  Sound(Manager, ClipClose);
}

void TransferSys::LateUpdate() {
  // The answer is taken even when nobody waits for it, so it can't be mistaken for the reply to a
  // later paste.
  if (std::optional<pel::ClipboardAnswer> answer = pel::TakeClipboardText()) {
    // An answer that comes after the panel was closed is dropped.
    if (boolPasteWait) CheckPasted(answer->ok, answer->text);
  }
  // The notice is kept until TextSys is there to take it, then cleared so that it is queued once.
  if (!StringNotice.empty() && Manager && Manager->TextSys) {
    Manager->TextSys->SetTextResult(StringNotice);
    StringNotice.clear();
  }
}

}  // namespace game
