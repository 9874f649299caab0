// TransferSys: the transfer panel's actions. The player copies the saved
// village out as a transfer code and pastes a code in; a code that decodes
// replaces the village only after the player confirms it, and then the
// world restarts from the store (its owner restarts it after the frame).
//
// The clipboard is read asynchronously (a browser asks the player first):
// Paste asks for it and LateUpdate takes the answer once it has come.
#pragma once
#include <string>
#include <string_view>

namespace pel {
class GameObject;
class Label;
}  // namespace pel

namespace game {

class ButtonSys;
class Manager;

class TransferSys {
 public:
  pel::GameObject* CanvasTransfer = nullptr;  // the panel; hidden while closed
  pel::GameObject* BoxCode = nullptr;         // the code, コピー, 貼り付け and 閉じる
  pel::GameObject* BoxConfirm = nullptr;      // the question before a pasted code replaces the village
  pel::Label* TextCode = nullptr;             // the saved village's code, in groups of four
  pel::Label* TextMessage = nullptr;          // what the last copy or paste did
  pel::Label* TextConfirm = nullptr;          // what the pasted code holds
  game::ButtonSys* ButtonCopy = nullptr;      // disabled while there is no saved village
  game::ButtonSys* ButtonPaste = nullptr;     // disabled while a paste waits for the clipboard
  game::Manager* Manager = nullptr;

  std::string StringCode;    // the code on show; empty while there is no saved village
  std::string StringImport;  // a pasted code that decoded, waiting for the player's yes
  // A confirmed code: the owner of the world restarts it with this code after
  // the frame (scene::RestartIfAsked). Empty while nothing is asked.
  std::string StringRestart;
  // Queued on the result banner at the next late update: how the restart went.
  std::string StringNotice;
  bool boolPasteWait = false;  // a clipboard read is under way

  // Shows the panel with the saved village's code.
  void Open();
  void Close();
  // The code on show to the clipboard.
  void Copy();
  // Reads the clipboard; the answer is checked when it comes.
  void Paste();
  // The player's yes: the world restarts with the pasted code.
  void Confirm();
  // The player's no: back to the code, the village as it was.
  void Cancel();
  // Takes the clipboard's answer and queues the notice (registered as a late hook).
  void LateUpdate();
  // Checks pasted text: a code that does not decode says why and changes
  // nothing; one that decodes asks for confirmation. ok false: no text came.
  void CheckPasted(bool ok, const std::string& TEXT);

  // The code in groups of four characters with a space between, so that it
  // wraps between groups and reads when typed by hand.
  static std::string Grouped(std::string_view CODE);
};

// Texts of the panel.
inline constexpr const char* kTransferNoCode = "まだ保存された村がありません。\n村人を迎えると作られます。";
inline constexpr const char* kTransferCopied = "コードをコピーしました。";
inline constexpr const char* kTransferPasteWait = "クリップボードを読んでいます…";
inline constexpr const char* kTransferNoText = "クリップボードが空です。\nコードをコピーしてから貼り付けてください。";
inline constexpr const char* kTransferKept = "置き換えをやめました。\n今の村はそのままです。";

}  // namespace game
