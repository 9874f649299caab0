// The page's entry point while the shared one (app/main.cpp) still runs its
// start-up headless when no --headless is given: the same start-up, then the
// game in the page.
#include <chrono>

#include "app/runner/windowed.h"
#include "engine/core/random.h"
#include "engine/store/data_dir.h"
#include "engine/store/pref_store.h"
#include "engine/store/resources.h"

int main() {
  pel::SetAssetRoot("/assets");  // where the bundle's data file unpacks
  pel::SetDataDir(pel::DefaultDataDir());  // in memory: captures on their way to the share sheet
  pel::EnsureDir(pel::DataDir());
  pel::Prefs().Open(pel::WebPrefBackend());  // the progress lives in the browser's local storage
  pel::Random::Seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return pel::app::RunWindowed(pel::app::Options{});
}
