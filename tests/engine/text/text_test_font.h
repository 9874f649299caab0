// The font the text tests lay out with: the subset named by PELMORA_FONT when
// set, else the system's full IPA Gothic. Loaded once for the whole binary.
#pragma once
#include <cstdlib>
#include <string>

#include "engine/text/font.h"

namespace pel {

inline Font& TestFont() {
  static Font* font = [] {
    auto* f = new Font;
    const char* env = std::getenv("PELMORA_FONT");
    std::string path = env && *env ? env : "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    f->LoadFile(path);
    return f;
  }();
  return *font;
}

}  // namespace pel
