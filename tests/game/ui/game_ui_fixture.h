// A scene, its loop, the tween runner and the interface system driven by
// 1/60 s frames, with the game manager and plain records of the systems the
// interface talks to. Each test builds only the pieces it needs: the sound
// system, a screen canvas, the result banner, villager rows, the tutorial.
//
// Sounds: every clip is a steady level of its own, played through a mixer
// owned by the fixture, so Heard() can tell which clip sounds right now.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/gfx/components/camera_component.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game::testing {

class GameUiFixture : public ::testing::Test {
 protected:
  using GameObject = pel::GameObject;
  static constexpr float kFrame = 1.0f / 60.0f;

  GameUiFixture() : loop(scene), ui(scene) {
    scene.MakeCurrent();
    tweens.Install(loop);
    ui.AttachTo(loop);
    pel::AudioSource::RegisterHooks(scene);
    scene.OnLate<FollowUi>(&FollowUi::LateUpdate);
    scene.OnLate<FollowWorld>(&FollowWorld::LateUpdate);
    scene.OnLate<FollowLine>(&FollowLine::LateUpdate);
    pel::SetLogEcho(false);
    pel::DrainLog();

    manager.CameraSys = &camera;
    manager.VillageMode = &village;
    manager.HuntMode = &hunt;
    manager.BuildSys = &build;
    manager.TextSys = &text;
    manager.CsvSys = &csv;
    manager.TutorialSys = &tutorial;
    camera.Manager = village.Manager = hunt.Manager = build.Manager = text.Manager = tutorial.Manager = &manager;
    camera.SlotEnumMode = EnumMode::Village;
    csv.ArrayRankName = {"見習い", "狩人", "熟練", "長老", "英雄"};
    csv.ArrayRank評価基準 = {"初狩り", "狩り成功", "狩り成功", "狩り成功", ""};
    csv.ArrayTutorialName.assign(EnumCount<EnumTutorial>(), "");
    csv.ArrayTutorialDis.assign(EnumCount<EnumTutorial>(), "");
    for (EnumTutorial t : EnumValues<EnumTutorial>()) {
      csv.ArrayTutorialName[ToInt(t)] = std::string(EnumName(t));
      csv.ArrayTutorialDis[ToInt(t)] = "説明です。次へ！";
    }
    csv.ArrayTutorialFlag.assign(EnumCount<EnumTutorial>(), 0);
  }
  ~GameUiFixture() override { pel::SetLogEcho(true); }

  // ---------------------------------------------------------------- time --
  // The mixer keeps pace with real time, as an audio device would.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      loop.Frame(kFrame);
      mixer.Advance(kFrame);
    }
  }
  // Real seconds, in whole frames.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  float TimeScale() const { return loop.clock.timeScale; }

  // --------------------------------------------------------------- sound --
  // A one-second clip at a steady level of its own.
  const pel::AudioClip* Clip(const std::string& name) {
    auto clip = std::make_unique<pel::AudioClip>();
    clip->name = name;
    float level = 0.01f * static_cast<float>(clips.size() + 1);
    clip->samples.assign(static_cast<size_t>(clip->sampleRate), static_cast<int16_t>(level * 32768.0f));
    levels[name] = level;
    clips.push_back(std::move(clip));
    return clips.back().get();
  }
  pel::AudioSource* Source(const std::string& name, bool music, GameObject* parent = nullptr) {
    pel::GameObject* o = scene.CreateObject(name, parent);
    auto* s = o->AddComponent<pel::AudioSource>();
    s->mixer = &mixer;
    s->clip = Clip(name);
    s->loop = music;
    s->playOnActive = music;
    return s;
  }
  // The sound system with its clips, two activity loops and the music of the
  // village and of the three hunting grounds (entry 0 exists and is never switched).
  SoundSys* Sound() {
    if (sound) return sound;
    GameObject* o = scene.CreateObject("SoundSys");
    sound = o->AddComponent<SoundSys>();
    sound->Manager = &manager;
    manager.SoundSys = sound;
    sound->ThisAudioSource = o->AddComponent<pel::AudioSource>();
    sound->ThisAudioSource->mixer = &mixer;
    sound->ClipClose = Clip("ClipClose");
    sound->ClipSwichMode = Clip("ClipSwichMode");
    sound->ClipTap = Clip("ClipTap");
    sound->ClipFast = Clip("ClipFast");
    pel::AudioSource* rest = Source("LoopRest", true);
    pel::AudioSource* chase = Source("LoopChase", true);
    sound->LoopRest = pel::ObjectOf(rest);
    sound->LoopChase = pel::ObjectOf(chase);
    sound->ArrayLoop = {rest, chase};
    for (EnumAnimal a : EnumValues<EnumAnimal>()) sound->ArrayAudioSourceAnimal.push_back(Source("Bgm" + std::string(EnumName(a)), true));
    sound->AudioSourceVillage = Source("BgmVillage", true);
    // Started once, so that every later activation plays at once; then all quiet.
    scene.RunStarts();
    for (pel::AudioSource* s : sound->ArrayAudioSourceAnimal) pel::ObjectOf(s)->SetActive(false);
    pel::ObjectOf(sound->AudioSourceVillage)->SetActive(false);
    sound->LoopInitialize();
    mixer.Advance(0.001);  // the stopped voices are gone
    village.ClipAddUnit = Clip("ClipAddUnit");
    village.ClipTraining = Clip("ClipTraining");
    build.ClipBuild = Clip("ClipBuild");
    tutorial.ClipTutorialNew = Clip("ClipTutorialNew");
    return sound;
  }
  // The clip sounding on the one-shot source now ("" for silence, "?" for a
  // mix of several). Listening moves the voices on by 46 ms.
  std::string Heard() {
    // Long enough (about 46 ms) for the mixer's level glides to settle.
    std::vector<float> out(2048);
    mixer.Mix(out.data(), static_cast<int>(out.size()), 1);
    float v = out.back();
    if (std::fabs(v) < 0.002f) return "";
    for (const auto& [name, level] : levels)
      if (std::fabs(v - level) < 0.002f) return name;
    return "?";
  }
  bool Playing(pel::AudioSource* s) { return s->IsPlaying(); }

  // -------------------------------------------------------------- screen --
  // A pixel-for-unit canvas on a 1000 x 800 screen, the game camera at the
  // origin looking along +z with the same screen.
  GameObject* Canvas(float scale = 1) {
    if (canvas) return canvas;
    canvas = pel::CreateCanvas(scene, "Canvas");
    auto* c = canvas->GetComponent<pel::Canvas>();
    c->scaleMode = pel::CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = scale;
    ui.SetScreenSize({1000, 800});
    GameObject* cam = scene.CreateObject("Camera");
    camera.ThisCamera = cam->AddComponent<pel::CameraComponent>();
    camera.ThisCamera->SetScreenSize(1000, 800);
    return canvas;
  }
  // A widget anchored at the screen centre.
  FollowUi* Widget(const std::string& name, pel::Vec2 size) {
    GameObject* o = pel::CreateUiObject(Canvas(), name);
    pel::Place(pel::RectOf(o), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* w = o->AddComponent<FollowUi>();
    w->ThisRectTransform = pel::RectOf(o);
    w->Manager = &manager;
    return w;
  }
  ButtonSys* Button(GameObject* parent, const std::string& name) {
    pel::UiButton b = pel::CreateButton(parent, name, pel::Color::Rgb(0xe0a040), "", 30);
    pel::Place(pel::RectOf(b.object), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    auto* bs = b.object->AddComponent<ButtonSys>();
    bs->ThisButton = b.button;
    bs->ThisCanvasGroup = b.group;
    bs->ThisText = b.label;
    bs->ThisRectTransform = pel::RectOf(b.object);
    bs->Manager = &manager;
    b.button->AddListener([bs] { bs->TapThis(); });
    return bs;
  }

  // -------------------------------------------------------- result banner --
  void Banner() {
    GameObject* panel = pel::CreatePanel(Canvas(), "Result", pel::Color::Rgb(0x303030));
    GameObject* label = pel::CreateLabel(panel, "TextResult", "", 40);
    text.TextResult = label->GetComponent<pel::Label>();
    panel->SetActive(false);
  }
  GameObject* BannerPanel() { return pel::ObjectOf(text.TextResult)->parentObject(); }

  // ------------------------------------------------------ villager table --
  // A scroll view whose content holds the hidden row template and the
  // separator line.
  void Rows() {
    pel::UiScrollView view = pel::CreateScrollView(Canvas(), "TableUnit");
    pel::Place(pel::RectOf(view.object), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
    village.ScrollRectUnitTable = view.scroll;
    GameObject* content = &view.content->gameObject();
    GameObject* line = pel::CreateUiObject(content, "Line");
    village.RectTableUnitLine = pel::RectOf(line);
    GameObject* tmpl = scene.CreateTemplate("RowUnit", content, [this](GameObject* o) {
      o->AddComponent<pel::RectTransform>()->BindOwner(o);
      pel::RectOf(o)->sizeDelta = {600, 100};
      auto* row = o->AddComponent<Table>();
      row->Manager = &manager;
      row->ThisRectTransform = pel::RectOf(o);
      row->ThisRamp = pel::AddImage(o, pel::Color::Rgb(0xffffff));
      row->ThisNum = pel::CreateLabel(o, "Num", "", 30)->GetComponent<pel::Label>();
      row->ThisName = pel::CreateLabel(o, "Name", "", 30)->GetComponent<pel::Label>();
      row->ThisEvaluation = pel::CreateLabel(o, "Evaluation", "", 30)->GetComponent<pel::Label>();
      row->ThisNotice = pel::CreateLabel(o, "Notice", "old", 30)->GetComponent<pel::Label>();
      row->ThisButton = Button(o, "ButtonTraining");
    });
    tmpl->SetActive(false);
    village.TableUnit = tmpl->GetComponent<Table>();
  }
  // A villager record (no body) at the end of the hierarchy.
  Unit* Villager(int rank, int evaluation) {
    GameObject* o = scene.CreateObject("Unit" + std::to_string(village.ListUnit.size() + 1));
    auto* u = o->AddComponent<Unit>();
    u->ArrayParameter.assign(EnumCount<EnumParameter>(), 0);
    u->ArrayParameter[ToInt(EnumParameter::Rank)] = rank;
    u->ArrayParameter[ToInt(EnumParameter::Evaluation)] = evaluation;
    u->ThisTransform = &o->transform;
    u->Manager = &manager;
    village.ListUnit.push_back(pel::RefOf(u));
    return u;
  }

  // ------------------------------------------------------------ tutorial --
  void Tutorial() {
    Sound();
    GameObject* page = pel::CreateUiObject(Canvas(), "CanvasTutorial");
    tutorial.CanvasTutorial = page;
    tutorial.NameTutorial = pel::CreateLabel(page, "Name", "", 40)->GetComponent<pel::Label>();
    tutorial.DisTutorial = pel::CreateLabel(page, "Dis", "", 30)->GetComponent<pel::Label>();
    tutorial.FollowMask = Widget("Mask", {200, 200});
    pel::ObjectOf(tutorial.FollowMask)->transform.SetParent(&page->transform, false);
    tutorialButton = Button(page, "ButtonTutorial");
    page->SetActive(false);
  }

  // Declared first: sources must not outlive it.
  pel::Mixer mixer;
  std::vector<std::unique_ptr<pel::AudioClip>> clips;
  std::map<std::string, float> levels;

  pel::Scene scene;
  pel::Loop loop;
  pel::Tweens tweens;
  pel::UiSystem ui;

  Manager manager;
  CameraSys camera;
  VillageMode village;
  HuntMode hunt;
  BuildSys build;
  CsvSys csv;
  TextSys text;
  TutorialSys tutorial;
  SoundSys* sound = nullptr;
  GameObject* canvas = nullptr;
  ButtonSys* tutorialButton = nullptr;
};

}  // namespace game::testing
