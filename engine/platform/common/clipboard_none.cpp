// A build without a window: the clipboard stays the one in memory.
#include "engine/platform/clipboard.h"

namespace pel {

#ifndef PELMORA_GRAPHICS
void InstallWindowClipboard() {}
void RemoveWindowClipboard() {}
#endif

}  // namespace pel
