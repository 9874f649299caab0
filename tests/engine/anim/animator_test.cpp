#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

// A lookup answers as GetBool does while booleans are set in any order,
// including names set only after it first looked, and for another animator.
TEST(AnimatorParameters, ALookupAnswersAsGetBoolDoes) {
  Animator a, b;
  BoolLookup talk("会話中");
  EXPECT_FALSE(talk.Get(a)) << "nothing set yet";
  a.SetBool("移動中", true);
  EXPECT_FALSE(talk.Get(a));
  a.SetBool("ダッシュ中", false);
  a.SetBool("会話中", true);
  EXPECT_TRUE(talk.Get(a)) << "set after the first looks";
  a.SetBool("会話中", false);
  EXPECT_FALSE(talk.Get(a));
  a.SetBool("休憩中", true);
  a.SetBool("会話中", true);
  EXPECT_TRUE(talk.Get(a));
  a.ResetBools();
  EXPECT_FALSE(talk.Get(a));
  b.SetBool("会話中", true);
  EXPECT_TRUE(talk.Get(b)) << "another animator is looked up afresh";
  EXPECT_FALSE(talk.Get(a));
}

TEST(AnimatorParameters, BooleansAndOneShotTriggers) {
  Animator a;
  EXPECT_FALSE(a.GetBool("移動中")) << "an unset parameter reads false";
  a.SetBool("移動中", true);
  a.SetBool("ダッシュ中", true);
  a.SetBool("移動中", false);
  EXPECT_FALSE(a.GetBool("移動中"));
  EXPECT_TRUE(a.GetBool("ダッシュ中"));
  a.ResetBools();
  EXPECT_FALSE(a.GetBool("ダッシュ中"));
  EXPECT_EQ(a.bools().size(), 2u);

  a.SetTrigger("Action");
  a.SetTrigger("Action");  // set twice before the controller looks: still one swing
  EXPECT_FALSE(a.GetBool("Action")) << "a trigger is not a boolean";
  EXPECT_TRUE(a.ConsumeTrigger("Action"));
  EXPECT_FALSE(a.ConsumeTrigger("Action"));
  a.SetTrigger("Action");
  a.ResetTrigger("Action");
  EXPECT_FALSE(a.HasTrigger("Action"));
}

TEST(AnimatorPass, CallsTheControllersOfEnabledAnimatorsOnActiveObjects) {
  Scene scene;
  scene.MakeCurrent();
  Loop loop(scene);
  Animator::Install(loop);
  std::vector<std::string> calls;
  auto make = [&](const std::string& name) {
    GameObject* o = scene.CreateObject(name);
    Animator* a = o->AddComponent<Animator>();
    a->controller = [&calls, name](Animator& self, float seconds) {
      calls.push_back(name + ":" + std::to_string(static_cast<int>(seconds * 1000 + 0.5f)));
      if (self.ConsumeTrigger("Action")) calls.push_back(name + ":swing");
    };
    return a;
  };
  Animator* walker = make("walker");
  Animator* fast = make("fast");
  Animator* off = make("off");
  Animator* hidden = make("hidden");
  fast->speed = 2;
  off->enabled = false;
  scene.FindObject("hidden")->SetActive(false);
  walker->SetTrigger("Action");
  Time::SetTimeScale(0.5f);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"walker:10", "walker:swing", "fast:20"}));
  (void)hidden;
}

// On frames nobody draws, a controller that can coast is not called while
// nothing it reads has changed; it is handed those passes, in order and each
// with its own length, before it next runs, poses or is read.
TEST(AnimatorPass, AControllerThatCoastsIsHandedTheQuietPassesInOrder) {
  Scene scene;
  scene.MakeCurrent();
  Loop loop(scene);
  Animator::Install(loop);
  Animator* a = scene.CreateObject("walker")->AddComponent<Animator>();
  std::vector<std::string> calls;
  auto ms = [](float seconds) { return std::to_string(static_cast<int>(seconds * 1000 + 0.5f)); };
  a->controller = [&](Animator& self, float seconds) {
    calls.push_back("step " + ms(seconds));
    if (self.GetBool("Action")) self.SetBool("Action", false);  // a boolean the controller lowers itself
    self.ConsumeTrigger("Action");
  };
  a->coast = [&](float seconds, int frames) { calls.push_back("coast " + ms(seconds) + "x" + std::to_string(frames)); };
  a->writePose = [&](Animator&) { calls.push_back("pose"); };

  struct Frame {
    bool drawn;
    std::function<void()> before;
    std::vector<std::string> calls;  // made during and right after the frame
  };
  auto none = [] {};
  const Frame frames[] = {
      {false, [&] { a->SetBool("移動中", true); }, {"step 20"}},
      {false, none, {}},
      {false, [&] { a->SetBool("移動中", true); }, {}},  // set again to the value it has
      {false, [&] { Time::SetTimeScale(0.5f); }, {"coast 20x2"}},
      {false, [&] { a->SetTrigger("Action"); }, {"coast 10x1", "step 10"}},
      {false, [&] { a->SetBool("Action", true); }, {"step 10"}},
      {false, none, {"step 10"}},  // it lowered "Action" itself
      {false, none, {}},
      {false, [&] { a->enabled = false; }, {}},
      {true, none, {"coast 10x1", "pose"}},     // disabled: only the pose owed
      {false, [&] { a->enabled = true; }, {}},  // nothing new to read meanwhile
      {false, none, {}},
      {true, none, {"coast 10x2", "step 10", "pose"}},
      {false, none, {}},
      {false, [&] { a->SetBool("会話中", true); }, {"coast 10x1", "step 10"}},
      {false, none, {}},
      {false,
       [&] {
         a->SetTrigger("Jump");
         a->ResetTrigger("Jump");
       },
       {}},  // taken back before the pass: nothing new
      {false, [&] { a->ResetBools(); }, {"coast 10x2", "step 10"}},
      {false, none, {}},
  };
  int f = 0;
  for (const Frame& frame : frames) {
    SCOPED_TRACE(f++);
    frame.before();
    calls.clear();
    loop.drawsFrames = frame.drawn;
    loop.Frame(0.02f);
    EXPECT_EQ(calls, frame.calls);
  }
  calls.clear();
  a->CatchUp();  // a reader of the controller's state
  a->CatchUp();
  EXPECT_EQ(calls, (std::vector<std::string>{"coast 10x1"}));
  EXPECT_FALSE(a->GetBool("Action"));
  EXPECT_FALSE(a->HasTrigger("Action"));
}

}  // namespace
}  // namespace pel
