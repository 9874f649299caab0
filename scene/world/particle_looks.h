// How the world's particles look: the dust kicked up by running feet and the
// three one-shot effects. Every effect particle lives less than 5 s, so a
// copy destroyed 5 s after it appears has always finished.
#pragma once
#include "engine/gfx/particles.h"

namespace scene {

// Looping dust at the feet; scale grows it for bigger animals.
void DustLook(pel::ParticleSettings& s, float scale);
// One-shot effects; each sets the root emitter and its children.
void EffectUpLook(pel::ParticleSystem& p);     // golden sparkles rising around a villager
void EffectHitLook(pel::ParticleSystem& p);    // a burst of sparks and a puff where a blow lands
void EffectBuildLook(pel::ParticleSystem& p);  // a dust cloud and a shower of festive sparks

}  // namespace scene
