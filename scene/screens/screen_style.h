// The interface's look, shared by every screen: a warm stone-age palette
// (earth, bone, ochre, leaf, fire), the canvases' reference size and their
// draw order, and the type sizes that stay readable on a phone.
//
// Canvas units: screens are laid out for a 1080 x 1920 portrait phone, and
// every canvas scales so that a 1080 x 1400 area always fits the screen: the
// width decides on every phone in portrait (720 x 1280 shows 1080 x 1920
// units), the height in a landscape window (1280 x 720 shows 2633 x 1400).
// Anchors do the rest: bars keep to the top, footers to the bottom, panels
// to the middle, and the tables stretch with the height they are given. So
// a 42-unit label is 28 px on a 720 x 1280 phone and 22 px in a 1280 x 720
// window.
#pragma once
#include "engine/core/math.h"

namespace scene::style {

using pel::Color;
using pel::Vec2;

inline constexpr Vec2 kReference{1080, 1400};  // the least area every layout needs

// Draw order of the canvases: higher is drawn later, over lower ones, and
// takes a tap first.
inline constexpr int kSortScreens = 10;   // village and hunt screens (world widgets first inside)
inline constexpr int kSortHud = 20;       // meat counter and share: shown in both modes
inline constexpr int kSortTable = 30;     // the common table with its shade
inline constexpr int kSortResult = 40;    // the result banner
inline constexpr int kSortDev = 50;       // developer controls
inline constexpr int kSortTutorial = 100; // the tutorial page over everything

// --- palette ---
inline constexpr Color kInk = Color::Rgb(0x3b2618);        // text on light surfaces
inline constexpr Color kInkSoft = Color::Rgb(0x6e4c31);    // secondary text
inline constexpr Color kBark = Color::Rgb(0x5a3a24);       // dark wood panels
inline constexpr Color kBarkDeep = Color::Rgb(0x3e2717);   // outlines, lips, deep shade
inline constexpr Color kBone = Color::Rgb(0xf7ecd4);       // light panels, text on dark
inline constexpr Color kParchment = Color::Rgb(0xe8d2a6);  // the villager table's bed
inline constexpr Color kHide = Color::Rgb(0xd9b97f);       // row outlines on parchment
inline constexpr Color kOchre = Color::Rgb(0xd98e2b);
inline constexpr Color kOchreDeep = Color::Rgb(0xa2631a);
inline constexpr Color kLeaf = Color::Rgb(0x5b8a35);
inline constexpr Color kLeafDeep = Color::Rgb(0x3d6221);
inline constexpr Color kRust = Color::Rgb(0xb24a28);
inline constexpr Color kRustDeep = Color::Rgb(0x7f3118);
inline constexpr Color kStone = Color::Rgb(0x7d7468);      // neutral controls
inline constexpr Color kStoneDeep = Color::Rgb(0x554e45);
inline constexpr Color kFire = Color::Rgb(0xe0522a);       // notices, the separator line
inline constexpr Color kSun = Color::Rgb(0xffd04a);        // highlights, floating texts
inline constexpr Color kGaugeRun = Color::Rgb(0x9ad14b);   // the running gauge
inline constexpr Color kGaugeLimit = Color::Rgb(0xf2c777, 0.6f);  // the limit band under it
inline constexpr Color kTrough = Color::Rgb(0x24170e);     // empty gauge and icon bed
// The used points of the animal widget's icon rows (the hunt's ColorGaugeFill).
inline constexpr Color kColorGaugeFill = Color::Rgb(0xe0522a);
inline constexpr Color kShadow{0, 0, 0, 0.28f};
inline constexpr Color kShade{0.08f, 0.05f, 0.02f, 0.58f};  // behind modal panels

// --- type sizes, canvas units ---
inline constexpr float kTextHuge = 78;   // the meat counter
inline constexpr float kTextTitle = 60;  // titles
inline constexpr float kTextLarge = 48;  // button labels, banner
inline constexpr float kTextBody = 42;   // descriptions, rank names
inline constexpr float kTextSmall = 36;  // evaluations, row buttons
inline constexpr float kTextTiny = 30;   // captions on widgets: 20 px on a 720-wide phone
// The smallest label whose text shrinks to 75 % and still reads at 20 px on a
// 720-wide phone (the canvas scale there is 720 / 1080).
inline constexpr float kTextShrinking = 40;

// --- shapes ---
inline constexpr float kRadiusPanel = 36;
inline constexpr float kRadiusButton = 30;
inline constexpr float kRadiusRow = 22;
inline constexpr float kBorder = 8;      // panel outlines
inline constexpr float kLip = 10;        // the darker edge under a button's face
inline constexpr float kShadowDrop = 12; // how far a panel's shadow falls

}  // namespace scene::style
