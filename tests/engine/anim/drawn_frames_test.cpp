// Frames nobody draws write no bones, yet a drawn frame shows exactly the pose
// it would have shown had every frame been posed: one scripted life of a
// villager (with IK goals) and an animal, run posing every frame and again
// posing only some frames, compared bit for bit on the frames both draw.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/anim/animation_pass.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/ik_rig.h"
#include "engine/anim/quadruped_poser.h"
#include "engine/loop/loop.h"
#include "tests/engine/anim/tiny_rigs.h"

namespace pel {
namespace {

constexpr int kFrames = 240;  // four seconds at 60 frames a second

// The villager's IK hook, as the game's IK controller sets goals: a hand on
// a point that moves every frame, a look-at, then both hands. The goals
// follow the frame being run, as the game's follow the world: a frame nobody
// draws calls no IK hook.
struct GoalSetter {
  IKRig* ik = nullptr;
  const int* frame = nullptr;  // the frame being run
  void IK() {
    const int f = *frame;
    const float k = static_cast<float>(f % 17) * 0.01f;
    if (f >= 50 && f < 130) {
      ik->SetIKPositionWeight(IKGoal::RightHand, 1);
      ik->SetIKRotationWeight(IKGoal::RightHand, 0.5f);
      ik->SetIKPosition(IKGoal::RightHand, {0.3f + k, 1.9f, 0.2f});
      ik->SetIKRotation(IKGoal::RightHand, Euler(180, 10 * k, 0));
    }
    if (f >= 60 && f < 95) {
      ik->SetLookAtWeight(1, 0.25f, 0.75f, 0, 0.5f);
      ik->SetLookAtPosition({2 - 10 * k, 1.5f, 1});
    }
    if (f >= 110 && f < 200) {
      ik->SetIKPositionWeight(IKGoal::LeftHand, 1);
      ik->SetIKPosition(IKGoal::LeftHand, {-0.3f, 2.0f - k, 0.1f});
    }
  }
};

// Every bone's local values of a villager and an animal (and both roots'), bit for bit.
std::vector<uint32_t> BoneBits(const test::TinyHuman& human, const test::TinyAnimal& animal) {
  std::vector<const Transform*> parts = {human.rig.root, animal.rig.root};
  for (int b = 0; b < kHumanBoneCount; ++b) parts.push_back(human.rig.Bone(static_cast<HumanBone>(b)));
  for (int b = 0; b < kQuadBoneCount; ++b) parts.push_back(animal.rig.Bone(b));
  std::vector<uint32_t> bits;
  for (const Transform* t : parts) {
    uint32_t v[7];
    std::memcpy(v, &t->localPosition, sizeof(Vec3));
    std::memcpy(v + 3, &t->localRotation, sizeof(Quat));
    bits.insert(bits.end(), v, v + 7);
  }
  return bits;
}

struct Life {
  Scene scene;
  Loop loop{scene};
  test::TinyHuman human{scene};
  test::TinyAnimal animal{scene};
  Animator* villager = human.object->AddComponent<Animator>();
  Animator* beast = animal.object->AddComponent<Animator>();
  HumanoidPoser* poser = human.object->AddComponent<HumanoidPoser>();
  QuadrupedPoser* animalPoser = animal.object->AddComponent<QuadrupedPoser>();
  IKRig* ik = human.object->AddComponent<IKRig>();
  GoalSetter* goals = human.object->AddComponent<GoalSetter>();
  int frame = 0;

  Life() {
    scene.MakeCurrent();
    InstallAnimation(loop);
    scene.OnIK(&GoalSetter::IK);
    poser->Bind(human.rig, *villager);
    animalPoser->Bind(animal.rig, *beast);
    ik->Bind(human.rig);
    goals->ik = ik;
    goals->frame = &frame;
  }

  // What the game does before frame f: pose changes, strikes and hops, a
  // fall and a rise, an animator and an IK rig switched off for a while
  // (the animator's last state is still owed to its bones), a pause.
  void Script(int f) {
    namespace P = AnimParam;
    const std::vector<std::pair<int, std::function<void()>>> at = {
        {0, [&] { villager->SetBool(P::kMove, true); beast->SetBool(P::kMove, true); }},
        {20, [&] { villager->SetTrigger(P::kAction); beast->SetBool(P::kAction, true); }},
        {35, [&] { villager->SetBool(P::kDash, true); beast->SetBool(P::kDash, true); }},
        {70, [&] { villager->SetBool(P::kTalk, true); beast->SetTrigger(P::kAction); }},
        {80, [&] { villager->enabled = false; }},
        {101, [&] { villager->enabled = true; villager->SetBool(P::kRest, true); beast->SetBool(P::kDeath, true); }},
        {130, [&] { beast->SetBool(P::kDeath, false); villager->SetBool(P::kRest, false); }},
        {150, [&] { villager->SetBool(P::kAction, true); }},
        {160, [&] { loop.clock.timeScale = 0; }},
        {172, [&] { loop.clock.timeScale = 1; ik->enabled = false; }},
        {185, [&] { ik->enabled = true; villager->ResetBools(); }},
    };
    for (const auto& [frame, act] : at)
      if (frame == f) act();
  }

  // Every bone's local values (and both roots'), bit for bit.
  std::vector<uint32_t> Bones() const { return BoneBits(human, animal); }
  // What the game and later frames may depend on besides the bones.
  std::vector<float> State() const {
    return {poser->Share(HumanoidPoser::kWalk), poser->Share(HumanoidPoser::kRest),
            static_cast<float>(poser->striking()), static_cast<float>(villager->HasTrigger(AnimParam::kAction)),
            static_cast<float>(villager->GetBool(AnimParam::kAction)), animalPoser->Share(QuadrupedPoser::kDash),
            static_cast<float>(animalPoser->hopping()), static_cast<float>(animalPoser->dead()),
            static_cast<float>(beast->GetBool(AnimParam::kAction))};
  }
  // The part of it the game reads: the parameters the controllers use up.
  std::vector<bool> Parameters() const {
    return {villager->HasTrigger(AnimParam::kAction), villager->GetBool(AnimParam::kAction),
            beast->HasTrigger(AnimParam::kAction), beast->GetBool(AnimParam::kAction)};
  }
};

struct Recording {
  std::vector<std::vector<uint32_t>> bones;
  std::vector<std::vector<float>> state;
  std::vector<std::vector<bool>> parameters;
};

// `watched`: the posers' state is read after every frame; otherwise only
// after drawn ones, so that the animators may hold passes back in between.
Recording Live(const std::function<bool(int)>& drawn, bool watched = true) {
  Life life;
  Recording r;
  for (int f = 0; f < kFrames; ++f) {
    life.frame = f;
    life.Script(f);
    life.loop.drawsFrames = drawn(f);
    life.loop.Frame(1.0f / 60);
    r.bones.push_back(life.Bones());
    r.parameters.push_back(life.Parameters());
    r.state.push_back(watched || drawn(f) ? life.State() : std::vector<float>{});
  }
  return r;
}

TEST(DrawnFrames, ADrawnFramePosesAsIfEveryFrameHadBeenPosed) {
  const Recording every = Live([](int) { return true; });
  struct Case {
    const char* name;
    std::function<bool(int)> drawn;
  };
  const Case cases[] = {
      {"every 7th frame", [](int f) { return f % 7 == 0; }},
      {"every 13th frame from the 5th", [](int f) { return f % 13 == 5; }},
      {"two in a row now and then", [](int f) { return f % 29 < 2; }},
      {"only the last", [](int f) { return f == kFrames - 1; }},
  };
  for (const Case& c : cases)
    for (bool watched : {true, false}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(watched ? "posers read every frame" : "posers read on drawn frames");
      const Recording some = Live(c.drawn, watched);
      int lastDrawn = -1;
      for (int f = 0; f < kFrames; ++f) {
        ASSERT_EQ(some.parameters[f], every.parameters[f]) << "frame " << f;
        if (watched || c.drawn(f)) {
          ASSERT_EQ(some.state[f], every.state[f]) << "frame " << f;
        }
        if (c.drawn(f)) {
          ASSERT_EQ(some.bones[f], every.bones[f]) << "frame " << f;
          lastDrawn = f;
        } else if (lastDrawn >= 0) {
          ASSERT_EQ(some.bones[f], some.bones[lastDrawn]) << "an undrawn frame " << f << " wrote bones";
        }
      }
    }
  // The script moves the bones, so equal bones are no accident.
  EXPECT_NE(every.bones[49], every.bones[50]);
  EXPECT_NE(every.bones[100], every.bones[120]);
}

// Passes an animator lets its poser coast through are stepped through: from
// whatever state a poser has reached (a fade under way, a strike or a hop
// playing, a fall, lying still, getting up, a pause), the same passes handed
// over in one go pose bit for bit as the same passes stepped one by one.
TEST(DrawnFrames, CoastedPassesPoseAsSteppedOnes) {
  struct Pair {
    test::TinyHuman human;
    test::TinyAnimal animal;
    Animator* villager = human.object->AddComponent<Animator>();
    Animator* beast = animal.object->AddComponent<Animator>();
    explicit Pair(Scene& s) : human(s), animal(s) {
      human.object->AddComponent<HumanoidPoser>()->Bind(human.rig, *villager);
      animal.object->AddComponent<QuadrupedPoser>()->Bind(animal.rig, *beast);
    }
  };
  Scene scene;
  Pair stepped(scene), coasted(scene);
  namespace P = AnimParam;
  struct Stretch {
    const char* what;
    std::function<void(Animator& villager, Animator& beast)> change;
    int frames;
    float seconds = 1.0f / 60;
  };
  auto walk = [](Animator& v, Animator& b) {
    v.SetBool(P::kMove, true);
    b.SetBool(P::kMove, true);
  };
  auto strikeAndGallop = [](Animator& v, Animator& b) {
    v.SetTrigger(P::kAction);
    v.SetBool(P::kDash, true);
    b.SetBool(P::kDash, true);
  };
  auto hopAndTalk = [](Animator& v, Animator& b) {
    b.SetTrigger(P::kAction);
    v.SetBool(P::kTalk, true);
  };
  auto fall = [](Animator&, Animator& b) { b.SetBool(P::kDeath, true); };
  auto rest = [](Animator& v, Animator&) { v.SetBool(P::kRest, true); };
  auto getUp = [](Animator& v, Animator& b) {
    b.SetBool(P::kDeath, false);
    v.SetBool(P::kRest, false);
  };
  auto walkOn = [](Animator& v, Animator& b) {
    v.ResetBools();
    v.SetBool(P::kMove, true);
    b.SetBool(P::kDash, false);
  };
  const Stretch stretches[] = {
      {"a walk fading in and settling", walk, 30},
      {"a strike and a gallop", strikeAndGallop, 45},
      {"a hop and a talk", hopAndTalk, 8},
      {"a fall, then lying still", fall, 150},
      {"a pause", rest, 20, 0.0f},
      {"getting up", getUp, 40},
      {"a long quiet walk at ten times", walkOn, 400, 1.0f / 6},
  };
  for (const Stretch& s : stretches) {
    SCOPED_TRACE(s.what);
    for (Pair* p : {&stepped, &coasted}) s.change(*p->villager, *p->beast);
    for (int f = 0; f < s.frames; ++f)
      for (Animator* a : {stepped.villager, stepped.beast}) a->controller(*a, s.seconds);
    // The first pass reads the change; the rest have nothing new to read.
    for (Animator* a : {coasted.villager, coasted.beast}) {
      a->controller(*a, s.seconds);
      a->coast(s.seconds, s.frames - 1);
    }
    for (Pair* p : {&stepped, &coasted})
      for (Animator* a : {p->villager, p->beast}) a->writePose(*a);
    ASSERT_EQ(BoneBits(coasted.human, coasted.animal), BoneBits(stepped.human, stepped.animal));
  }
}

}  // namespace
}  // namespace pel
