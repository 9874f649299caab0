// ParticleSystem: a CPU-simulated emitter drawn as camera-facing quads.
// Play starts emitting; Stop stops emitting and lets the live particles finish;
// IsAlive holds while it emits or any particle lives. Children follow their
// parent in all three. Particles draw their own random numbers, so effects never
// shift the game's seeded sequence.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace pel {

struct ColorKey {
  float time;  // 0..1 of a particle's life
  Color color;
};

struct ParticleSettings {
  float duration = 1.0f;  // seconds of one emission cycle
  bool looping = true;
  float rate = 10.0f;  // particles per second while emitting
  struct Burst {
    float time;  // seconds into the cycle
    int count;
  };
  std::vector<Burst> bursts;
  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // seconds
  float speedMin = 1.0f, speedMax = 1.0f;        // units per second
  float sizeMin = 0.2f, sizeMax = 0.2f;          // units across
  float sizeAtEnd = 1.0f;                        // size multiplier at the end of life
  std::vector<ColorKey> colorOverLife{{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  Vec3 gravity{0, 0, 0};          // units per second squared, world space
  float drag = 0.0f;              // fraction of velocity lost per second
  Vec3 direction{0, 1, 0};        // emitter space
  float spreadDegrees = 25.0f;    // half-angle of the emission cone
  float radius = 0.0f;            // spawn points fill a sphere this big
  int maxParticles = 256;
};

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float age = 0, lifetime = 1, size = 1;
};

class ParticleSystem {
  // First, beside the children: the idle test reads nothing else.
  std::vector<Particle> particles_;
  bool emitting_ = false;

 public:
  std::vector<ParticleSystem> children;
  ParticleSettings settings;
  // Placement of a child relative to its parent's emitter.
  Vec3 localPosition;
  Quat localRotation;

  explicit ParticleSystem(uint32_t seed = 0x9e3779b9u) : rng_(seed ? seed : 1) {}

  void Play();
  void Stop();
  void Clear();
  bool IsEmitting() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty() || AnyChildAlive(); }
  // Spawns count particles at once, at the emitter's last known place.
  void Emit(int count);
  // Nothing to do: not emitting, and no particle lives here or below.
  bool IsIdle() const { return !IsAlive(); }
  // Advances by dt seconds with the emitter at `emitter` (world transform).
  void Update(float dt, const Mat4& emitter);

  const std::vector<Particle>& Particles() const { return particles_; }
  Color ColorAt(float life01) const;
  float SizeAt(const Particle& p) const;

 private:
  // The emission cone, worked out from the settings they were taken from;
  // the same bits in give the same bits out, so it is kept between spawns.
  struct Cone {
    Vec3 direction{0, 0, 0};
    float spreadDegrees = 0;
    bool valid = false;
    float cosMax = 1;
    Quat toWorld;  // turns the cone's z axis onto the direction
  };
  // A child's placement as a matrix, kept while its local values stay.
  struct Placement {
    Vec3 position;
    Quat rotation;
    bool valid = false;
    Mat4 matrix;
  };
  void Spawn();
  float Range(float a, float b);
  const Cone& EmissionCone();
  const Mat4& PlacementMatrix();

  bool AnyChildAlive() const;

  Mat4 emitter_;
  float cycleTime_ = 0;
  float owed_ = 0;  // fractional particles carried between steps
  size_t nextBurst_ = 0;
  uint32_t rng_;
  Cone cone_;
  Placement placement_;
};

}  // namespace pel
