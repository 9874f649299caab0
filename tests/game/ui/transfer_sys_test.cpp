// The transfer panel in the running game: the saved village's code copied
// out; pasted text that is no good code changes nothing and says why; a good
// one asks first, and on the player's yes the world restarts from the store
// with the code's village.
#include "game/ui/transfer_sys.h"

#include <gtest/gtest.h>

#include "engine/platform/clipboard.h"
#include "game/save/pref_array.h"
#include "game/save/save_sys.h"
#include "game/save/transfer_code.h"
#include "scene/screens/screens.h"
#include "scene/world_restart.h"
#include "tests/game/village/village_world.h"

namespace game::testing {
namespace {

// Turns an enum into the list of its names in EnumValues order. AwayCode writes such a list beside
// each array of values, and the two belong together by position, so the order here must be that of
// the values.
template <class E>
std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (E e : EnumValues<E>()) out.emplace_back(EnumName(e));
  return out;
}

// Another device's village: 7 meat, two villagers, a fire place at 1 and a
// meeting place at 2, every page seen.
const std::vector<std::string> kAwayVillagers = {"012001130", "000302250"};
// Builds the village in an in-memory store of its own, so the running game's pel::Prefs() is not
// touched. The export has to succeed, as value() is taken without a check.
std::string AwayCode() {
  pel::PrefStore s;
  s.OpenInMemory();
  s.SetInt("intMeat", 7);
  SetStringArray("ENUMPARAMETER", Names<EnumParameter>(), s);
  SetStringArray("ARRAYPARAMETER", kAwayVillagers, s);
  SetStringArray("ENUMBUILD", Names<EnumBuild>(), s);
  // Position is the building's enum value: the 1 at index 1 and the 2 at index 3 come back as the
  // levels of FirePlace and MeetingPlace in the restart test.
  SetIntArray("INTBUILDFLAG", {0, 1, 0, 2, 0}, s);
  SetStringArray("ENUMTUTORIAL", Names<EnumTutorial>(), s);
  // Sized from the enum, so the flags stay as many as the names written above when a step is
  // added.
  SetIntArray("INTTUTORIALFLAG", std::vector<int32_t>(EnumValues<EnumTutorial>().size(), 1), s);
  return ExportTransferCode(s).value();
}

class TransferPanelTest : public VillageWorld {
 protected:
  // The clipboard hooks are set through free functions and outlive the world. Backend, headless
  // text and an answer nobody has taken are cleared here, or the next test would start with them.
  ~TransferPanelTest() override {
    pel::SetClipboardBackend({});
    pel::SetHeadlessClipboard(std::nullopt);
    pel::TakeClipboardText();
  }
  TransferSys& Panel() { return *world->screens->transfer.sys; }
  bool TapName(const char* name) { return world->ui.TapByName(name); }
  std::string Message() { return Panel().TextMessage->Text(); }
  // Whether a tap at the centre of the named button reaches it.
  bool Reaches(const char* name) {
    // The name must belong to an existing object with a rect and a button. The hit test at its
    // centre is compared with that object's own button, so one covered by something else counts as
    // not reached.
    pel::GameObject* o = world->scene.FindObject(name);
    world->ui.Refresh();
    const pel::Vec3 c = pel::RectOf(o)->Center();
    return world->ui.ButtonAt({c.x, c.y}) == o->GetComponent<pel::Button>();
  }
  // Both flags are needed: activeSelf tells only an object's own state, so a box left active
  // inside a closed canvas would otherwise pass for an open question.
  bool Confirming() { return Panel().CanvasTransfer->activeSelf() && Panel().BoxConfirm->activeSelf(); }
  // A village of our own, saved as the game saves it.
  void SaveHome() {
    // One villager and 3 meat are the numbers later checks use to tell that home was left alone.
    Villager(1);
    SetMeat(3);
    M().SaveSys->Save();
  }
  // Pastes text through the panel's buttons, the panel open first.
  void Paste(std::optional<std::string> text) {
    pel::SetHeadlessClipboard(std::move(text));
    // Only a closed panel is opened, so a test can paste several times in a row. A failed ASSERT
    // leaves just this helper, and the calling test goes on.
    if (!Panel().CanvasTransfer->activeSelf()) {
      ASSERT_TRUE(TapName("ButtonTransfer"));
    }
    ASSERT_TRUE(TapName("ButtonPasteCode"));
    Frames(1);
  }
};

TEST_F(TransferPanelTest, WithoutASavedVillageThereIsNoCodeToCopy) {
  // Pins the starting point: with a saved village in the store, the checks below would say nothing
  // about a new device.
  ASSERT_FALSE(pel::Prefs().HasKey("intMeat"));
  ASSERT_TRUE(TapName("ButtonTransfer"));
  Frames(1);
  EXPECT_EQ(Panel().TextCode->Text(), kTransferNoCode);
  EXPECT_FALSE(Enabled(Panel().ButtonCopy));
  // The result of the tap is not checked, because what counts is its effect: the clipboard stays
  // empty and no message appears.
  TapName("ButtonCopyCode");
  EXPECT_FALSE(pel::HeadlessClipboard());
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(Enabled(Panel().ButtonPaste)) << "a new device takes a code";
}

TEST_F(TransferPanelTest, TheSavedVillagesCodeShowsInGroupsAndIsCopiedWhole) {
  SaveHome();
  // Exported before the panel opens, to compare with both forms: the panel shows the code with
  // spaces, while the clipboard must get it without them.
  const std::string code = ExportTransferCode().value();
  ASSERT_TRUE(TapName("ButtonTransfer"));
  EXPECT_EQ(Panel().TextCode->Text(), TransferSys::Grouped(code));
  ASSERT_TRUE(TapName("ButtonCopyCode"));
  EXPECT_EQ(pel::HeadlessClipboard(), code);
  EXPECT_EQ(Message(), kTransferCopied);
  EXPECT_FALSE(Reaches("ButtonShare")) << "the open panel shades the screens";
  ASSERT_TRUE(TapName("ButtonCloseTransfer"));
  EXPECT_FALSE(Panel().CanvasTransfer->activeSelf());
  EXPECT_TRUE(Reaches("ButtonShare"));
}

TEST(TransferGrouped, FourCharactersAGroupAndTheGroupedTextStillImports) {
  // A space comes before the fifth and the ninth character but not at the end: four characters
  // stay as they are, five become 4 + 1 and nine become 4 + 4 + 1.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"PEL", "PEL"}, {"PELA", "PELA"}, {"PELAQ", "PELA Q"}, {"PELAQABAA", "PELA QABA A"}};
  for (const auto& [code, grouped] : cases) EXPECT_EQ(TransferSys::Grouped(code), grouped) << code;
  pel::PrefStore s;
  s.OpenInMemory();
  EXPECT_TRUE(ImportTransferCode(TransferSys::Grouped(AwayCode()), s).ok) << "a code typed from the panel";
}

TEST_F(TransferPanelTest, PastedTextThatIsNoGoodCodeChangesNothingAndSaysWhy) {
  SaveHome();
  std::string damaged = AwayCode();
  // Swaps one character in the middle. An 'A' becomes 'B' and anything else becomes 'A', so the
  // text differs for certain while its length stays the same.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  // Eleven characters: three of prefix and two quartets, which decode to six bytes at most.
  const std::string cut = AwayCode().substr(0, 3 + 8);  // whole Base64 quartets: it decodes, short
  struct Case {
    const char* what;
    std::optional<std::string> clipboard;
    const char* message;
  } cases[] = {
      {"nothing on the clipboard", std::nullopt, kTransferNoText},
      {"an empty text", std::string(), kTransferNoText},
      {"a sentence", std::string("こんにちは"), "引き継ぎコードではありません。\nコードをもう一度コピーしてください。"},
      {"one character changed", damaged, "引き継ぎコードが壊れています。\nコードをもう一度コピーしてください。"},
      {"cut short", cut, "引き継ぎコードが壊れています。\nコードをもう一度コピーしてください。"},
  };
  const pel::PrefMap before = pel::Prefs().Values();
  // The cases share one world and one open panel, so a case that left something behind would also
  // show in those after it.
  for (const Case& c : cases) {
    Paste(c.clipboard);
    EXPECT_EQ(Message(), c.message) << c.what;
    EXPECT_FALSE(Confirming()) << c.what;
    EXPECT_TRUE(Enabled(Panel().ButtonPaste)) << c.what << ": the player may try again";
    EXPECT_TRUE(Panel().StringRestart.empty()) << c.what;
    EXPECT_FALSE(scene::RestartIfAsked(world)) << c.what;
    EXPECT_TRUE(pel::Prefs().Values() == before) << c.what;
    EXPECT_EQ(Village().ListUnit.size(), 1u) << c.what;
    EXPECT_EQ(M().intMeat, 3) << c.what;
  }
}

TEST_F(TransferPanelTest, AGoodCodeAsksFirstAndTheYesRestartsTheGameWithItsVillage) {
  SaveHome();
  const pel::PrefMap before = pel::Prefs().Values();
  const std::string away = AwayCode();

  // No: the village stays.
  Paste(away);
  ASSERT_TRUE(Confirming());
  EXPECT_NE(Panel().TextConfirm->Text().find("（肉 7・村人 2人）"), std::string::npos) << Panel().TextConfirm->Text();
  ASSERT_TRUE(TapName("ButtonCancelTransfer"));
  EXPECT_FALSE(Confirming());
  EXPECT_EQ(Message(), kTransferKept);
  EXPECT_FALSE(scene::RestartIfAsked(world));
  EXPECT_TRUE(pel::Prefs().Values() == before);

  // Yes: nothing of the old world written after it counts.
  Paste(away);
  ASSERT_TRUE(TapName("ButtonConfirmTransfer"));
  EXPECT_FALSE(Panel().CanvasTransfer->activeSelf());
  // The old world saves its own 3 meat after the yes. The restart must still bring the code's 7,
  // which the checks further down prove.
  M().SaveSys->Save();
  Frames(1);
  // The world behind `world` is replaced here. Pointers taken from the old one must not be used
  // afterwards; Panel() goes through `world` on each call.
  ASSERT_TRUE(scene::RestartIfAsked(world));
  ASSERT_NE(world.get(), nullptr);
  EXPECT_TRUE(M().boolGameStart) << "started before any tap can reach it";
  Frames(1);

  EXPECT_EQ(M().intMeat, 7);
  ASSERT_EQ(Village().ListUnit.size(), kAwayVillagers.size());
  for (size_t v = 0; v < kAwayVillagers.size(); ++v) {
    const Unit* u = Village().ListUnit[v].Get();
    ASSERT_NE(u, nullptr);
    // Each character is one parameter, found by its enum value: in "012001130" the parameter with
    // value 2 must read 2.
    for (EnumParameter p : EnumValues<EnumParameter>())
      EXPECT_EQ(Param(u, p), kAwayVillagers[v][static_cast<size_t>(ToInt(p))] - '0') << v << " " << EnumName(p);
  }
  EXPECT_EQ(Level(EnumBuild::FirePlace), 1);
  EXPECT_EQ(Level(EnumBuild::MeetingPlace), 2);
  EXPECT_TRUE(Queued("引き継ぎが完了しました。"));
  EXPECT_EQ(ExportTransferCode(), away) << "the store holds the code's village";
  EXPECT_FALSE(scene::RestartIfAsked(world)) << "once";
}

TEST_F(TransferPanelTest, AClipboardThatAnswersLaterIsWaitedForAndDroppedOnceThePanelCloses) {
  int reads = 0;
  // The writer does nothing and the reader only counts, so no text arrives until
  // AnswerClipboardRead is called. That keeps the panel in its waiting state for as long as the
  // test wants.
  pel::SetClipboardBackend({[](const std::string&) {}, [&reads] { ++reads; }});
  ASSERT_TRUE(TapName("ButtonTransfer"));
  ASSERT_TRUE(TapName("ButtonPasteCode"));
  // Several frames without an answer must not lead to a second read.
  Frames(3);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(Message(), kTransferPasteWait);
  EXPECT_FALSE(Enabled(Panel().ButtonPaste));
  pel::AnswerClipboardRead(AwayCode());
  Frames(1);
  EXPECT_TRUE(Confirming());
  ASSERT_TRUE(TapName("ButtonCancelTransfer"));

  // Closed while the browser still asks: its answer opens nothing.
  ASSERT_TRUE(TapName("ButtonPasteCode"));
  ASSERT_TRUE(TapName("ButtonCloseTransfer"));
  pel::AnswerClipboardRead(AwayCode());
  Frames(1);
  EXPECT_FALSE(Panel().CanvasTransfer->activeSelf());
  // Opening again shows whether the late answer was kept: it must not bring up the question, and
  // the paste button must be usable although the wait was cut off by closing.
  ASSERT_TRUE(TapName("ButtonTransfer"));
  Frames(1);
  EXPECT_FALSE(Confirming());
  EXPECT_TRUE(Enabled(Panel().ButtonPaste));
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace game::testing
