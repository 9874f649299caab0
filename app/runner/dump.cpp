#include "app/runner/dump.h"

#include <cstdint>
#include <vector>

#include "app/runner/json.h"
#include "engine/core/log.h"
#include "engine/loop/clock.h"
#include "engine/text/label.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "scene/game_world.h"

namespace pel::app {

namespace {
void IntArray(Json& j, const std::vector<int32_t>& v) {
  j.BeginArray();
  for (int32_t x : v) j.Int(x);
  j.EndArray();
}
}  // namespace

std::string Dump(scene::GameWorld& w) {
  Json j;
  j.BeginObject();
  j.Key("timeScale").Number(Time::timeScale());
  j.Key("meat").Int(w.manager->intMeat);
  j.Key("meatLabel").String(w.manager->NumMeat ? w.manager->NumMeat->Text() : "");
  j.Key("buildings");
  IntArray(j, w.csvSys->ArrayBuildFlag);
  j.Key("tutorial").BeginObject();
  j.Key("flags");
  IntArray(j, w.csvSys->ArrayTutorialFlag);
  j.EndObject();
  j.Key("log").BeginArray();
  for (const std::string& line : DrainLog()) j.String(line);
  j.EndArray();
  j.EndObject();
  return j.str();
}

}  // namespace pel::app
