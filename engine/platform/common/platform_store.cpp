#include "engine/platform/platform_store.h"

#include "engine/store/data_dir.h"
#include "engine/store/pref_backend.h"
#include "engine/store/pref_store.h"

namespace pel {

#ifdef PELMORA_WEB
bool OpenPlatformStore(const std::string& dataDir) {
  EnsureDir(dataDir);  // in memory: captures on their way to the share sheet
  Prefs().Open(WebPrefBackend());
  return true;
}
std::string PlatformAssetRoot() { return "/assets"; }
#else
bool OpenPlatformStore(const std::string& dataDir) { return Prefs().OpenDir(dataDir); }
std::string PlatformAssetRoot() { return {}; }
#endif

}  // namespace pel
