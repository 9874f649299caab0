// The world's colours: a warm afternoon over a stone-age valley. Every colour
// of the scene is named here, so the look can be tuned in one place.
//
// The five temperaments (Compatibility 0..4) pair a hair colour with a skin
// tone. The hair colours climb in lightness (black, blue, orange, yellow,
// white) and sit on the blue-orange axis that colour-blind eyes keep apart;
// the skin tones alternate light and dark, so two neighbours in hair
// lightness always differ in skin as well.
#pragma once
#include "engine/core/math.h"

namespace scene::palette {

using pel::Color;

// --- temperaments: hair and skin by Compatibility ---
inline constexpr Color kHair[5] = {Color::Rgb(0x24212c), Color::Rgb(0x3a6fd8), Color::Rgb(0xe86f24),
                                   Color::Rgb(0xf6cf3a), Color::Rgb(0xf4f1ea)};
inline constexpr Color kSkin[5] = {Color::Rgb(0xf3d0a6), Color::Rgb(0x8a5533), Color::Rgb(0xf0c196),
                                   Color::Rgb(0xa5663c), Color::Rgb(0xd49c6c)};
// --- tunics by Rank: undyed, leaf, river blue, berry, the hero's gold ---
inline constexpr Color kShirt[5] = {Color::Rgb(0xf2ede4), Color::Rgb(0x6aa83c), Color::Rgb(0x2f6fc0),
                                    Color::Rgb(0xa83a5a), Color::Rgb(0xffd04a)};
// What the hair models are authored with before the game recolours them.
inline constexpr Color kHairMarker = Color::Rgb(0x6b4a32);
inline constexpr Color kSkinMarker = Color::Rgb(0xe0b088);

// --- villager's fixed parts ---
inline constexpr Color kShorts = Color::Rgb(0x7b5236);
inline constexpr Color kShortsTrim = Color::Rgb(0x5e3d27);
inline constexpr Color kBoots = Color::Rgb(0x8c6a4a);
inline constexpr Color kEyes = Color::Rgb(0x2a211d);
inline constexpr Color kCheek = Color::Rgb(0xe88a78);
inline constexpr Color kBone = Color::Rgb(0xf1e7cf);
inline constexpr Color kFeather = Color::Rgb(0xd8452f);

// --- ground ---
inline constexpr Color kGrass = Color::Rgb(0x93b95a);
inline constexpr Color kGrassDark = Color::Rgb(0x7ea84d);
inline constexpr Color kGrassTuft = Color::Rgb(0x86b04a);
inline constexpr Color kMeadow = Color::Rgb(0xa7bf5c);
inline constexpr Color kDirt = Color::Rgb(0xd3b07c);
inline constexpr Color kPlaza = Color::Rgb(0xcfa56e);
inline constexpr Color kPlazaEdge = Color::Rgb(0xb98d5a);
inline constexpr Color kWater = Color::Rgb(0x5fa9cf);
inline constexpr Color kWaterEdge = Color::Rgb(0xc9b98d);

// --- scenery ---
inline constexpr Color kTrunk = Color::Rgb(0x7a5234);
inline constexpr Color kLeaf = Color::Rgb(0x5f9a3c);
inline constexpr Color kLeafWarm = Color::Rgb(0x8fae3e);
inline constexpr Color kLeafAutumn = Color::Rgb(0xd99a3a);
inline constexpr Color kPine = Color::Rgb(0x3f7a4a);
inline constexpr Color kBush = Color::Rgb(0x6fa048);
inline constexpr Color kRock = Color::Rgb(0xa39c8e);
inline constexpr Color kRockDark = Color::Rgb(0x877f72);
inline constexpr Color kFlowerA = Color::Rgb(0xf4e27a);
inline constexpr Color kFlowerB = Color::Rgb(0xf2f0f0);
inline constexpr Color kFlowerC = Color::Rgb(0xe27a9a);
inline constexpr Color kMountain = Color::Rgb(0x8e9bb0);
inline constexpr Color kMountainFar = Color::Rgb(0x9eabbd);
inline constexpr Color kSnow = Color::Rgb(0xf5f2ea);
inline constexpr Color kHill = Color::Rgb(0x88ad57);

// --- village ---
inline constexpr Color kThatch = Color::Rgb(0xd9b35f);
inline constexpr Color kThatchDark = Color::Rgb(0xb98e44);
inline constexpr Color kHideWall = Color::Rgb(0xc7a57c);
inline constexpr Color kWood = Color::Rgb(0x9a6b43);
inline constexpr Color kWoodDark = Color::Rgb(0x6e4a2e);
inline constexpr Color kWoodLight = Color::Rgb(0xc08f5c);
inline constexpr Color kDoor = Color::Rgb(0x3b2a20);
inline constexpr Color kStone = Color::Rgb(0xb5ada0);
inline constexpr Color kEmber = Color::Rgb(0xff7a1a);
inline constexpr Color kFlame = Color::Rgb(0xffc640);
inline constexpr Color kBanner = Color::Rgb(0xc8452f);
inline constexpr Color kPaint = Color::Rgb(0xf0e6d0);

// --- animals ---
inline constexpr Color kPronghornCoat = Color::Rgb(0xc98b4b);
inline constexpr Color kPronghornPale = Color::Rgb(0xf3e6cf);
inline constexpr Color kHorn = Color::Rgb(0x2c2420);
inline constexpr Color kRabbitCoat = Color::Rgb(0xb59a7e);
inline constexpr Color kRabbitPale = Color::Rgb(0xf4efe6);
inline constexpr Color kRabbitEar = Color::Rgb(0xe8b4a8);
inline constexpr Color kBisonCoat = Color::Rgb(0x6b4630);
inline constexpr Color kBisonMane = Color::Rgb(0x4a2f22);
inline constexpr Color kBisonHorn = Color::Rgb(0xe9dcc2);
inline constexpr Color kNose = Color::Rgb(0x2e2624);

// --- meat, effects, markers ---
inline constexpr Color kMeat = Color::Rgb(0xc0553b);
inline constexpr Color kMeatCooked = Color::Rgb(0x9a4a2c);
inline constexpr Color kFat = Color::Rgb(0xf4dcc0);
inline constexpr Color kSelect = Color::Rgb(0xffe066);
inline constexpr Color kLockOn = Color::Rgb(0xff5a36);
inline constexpr Color kExclude = Color::Rgb(0x8a8f98);
inline constexpr Color kLine = Color::Rgb(0xfff4d6);
inline constexpr Color kDust = Color::Rgb(0xd8c29a);
inline constexpr Color kSpark = Color::Rgb(0xfff1b0);
inline constexpr Color kGold = Color::Rgb(0xffcf40);

// --- sky ---
inline constexpr Color kSkyZenith = Color::Rgb(0x78b4e0);
inline constexpr Color kSkyHorizon = Color::Rgb(0xfbe2b6);
inline constexpr Color kBelowHorizon = Color::Rgb(0xb8b48a);
inline constexpr Color kCloud = Color::Rgb(0xfffaf2);

}  // namespace scene::palette
