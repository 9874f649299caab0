#include "engine/gfx/particles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pel {

namespace {

// Equal bits, so that a kept result is exactly the one a fresh computation gives
// (0 and -0, or two NaNs, are not the same input).
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

float ParticleSystem::Range(float a, float b) {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return a + (b - a) * ((rng_ & 0xffffff) / static_cast<float>(0xffffff));
}

void ParticleSystem::Play() {
  emitting_ = true;
  cycleTime_ = 0;
  owed_ = 0;
  nextBurst_ = 0;
  for (auto& c : children) c.Play();
}

void ParticleSystem::Stop() {
  emitting_ = false;
  for (auto& c : children) c.Stop();
}

void ParticleSystem::Clear() {
  particles_.clear();
  for (auto& c : children) c.Clear();
}

bool ParticleSystem::AnyChildAlive() const {
  for (const auto& c : children)
    if (c.IsAlive()) return true;
  return false;
}

void ParticleSystem::Emit(int count) {
  for (int k = 0; k < count; ++k) Spawn();
}

const ParticleSystem::Cone& ParticleSystem::EmissionCone() {
  const ParticleSettings& s = settings;
  if (cone_.valid && SameBits(cone_.direction, s.direction) && SameBits(cone_.spreadDegrees, s.spreadDegrees))
    return cone_;
  Vec3 axis = s.direction.Normalized();
  if (axis.SqrMagnitude() < 0.5f) axis = Vec3::Up();
  cone_.direction = s.direction;
  cone_.spreadDegrees = s.spreadDegrees;
  cone_.cosMax = std::cos(Clamp(s.spreadDegrees, 0.0f, 180.0f) * kDeg2Rad);
  cone_.toWorld = LookRotation(axis);
  cone_.valid = true;
  return cone_;
}

const Mat4& ParticleSystem::PlacementMatrix() {
  if (!placement_.valid || !SameBits(placement_.position, localPosition) ||
      !SameBits(placement_.rotation, localRotation)) {
    placement_.position = localPosition;
    placement_.rotation = localRotation;
    placement_.matrix = Mat4::TRS(localPosition, localRotation, Vec3::One());
    placement_.valid = true;
  }
  return placement_.matrix;
}

void ParticleSystem::Spawn() {
  const ParticleSettings& s = settings;
  if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
  // Room for a small emitter's whole crowd at once; the store is kept when particles die.
  if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::clamp(s.maxParticles, 1, 64)));
  // A direction inside the cone around settings.direction.
  const Cone& cone = EmissionCone();
  float cz = Range(cone.cosMax, 1.0f), phi = Range(0.0f, 2.0f * kPi);
  float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
  Vec3 local{sz * std::cos(phi), sz * std::sin(phi), cz};
  Vec3 dir = cone.toWorld * local;
  Vec3 offset{};
  if (s.radius > 0) {
    Vec3 r{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
    offset = r.Normalized() * (s.radius * std::cbrt(Range(0, 1)));
  }
  Particle p;
  p.position = emitter_.MultiplyPoint3x4(offset);
  p.velocity = emitter_.MultiplyVector(dir).Normalized() * Range(s.speedMin, s.speedMax);
  p.lifetime = std::max(1e-3f, Range(s.lifetimeMin, s.lifetimeMax));
  p.size = Range(s.sizeMin, s.sizeMax);
  particles_.push_back(p);
}

void ParticleSystem::Update(float dt, const Mat4& emitter) {
  emitter_ = emitter;
  dt = std::max(0.0f, dt);
  // Age and move the living first, so particles born this step start fresh.
  size_t keep = 0;
  const float dragK = std::max(0.0f, 1.0f - settings.drag * dt);
  const Vec3 pull = settings.gravity * dt;  // the same for every particle of the step
  for (size_t i = 0, n = particles_.size(); i < n; ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + pull) * dragK;
    p.position += p.velocity * dt;
    if (keep != i) particles_[keep] = p;
    ++keep;
  }
  particles_.resize(keep);

  if (emitting_) {
    float remaining = dt;
    // Step through cycle ends so bursts and the end of a one-shot fall where they should.
    while (remaining > 0 && emitting_) {
      float cycle = std::max(1e-3f, settings.duration);
      float step = std::min(remaining, cycle - cycleTime_);
      float from = cycleTime_, to = cycleTime_ + step;
      owed_ += settings.rate * step;
      int n = static_cast<int>(owed_);
      owed_ -= n;
      Emit(n);
      while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= to) {
        if (settings.bursts[nextBurst_].time >= from) Emit(settings.bursts[nextBurst_].count);
        ++nextBurst_;
      }
      cycleTime_ = to;
      remaining -= step;
      if (cycleTime_ >= cycle - 1e-6f) {
        if (settings.looping) {
          cycleTime_ = 0;
          nextBurst_ = 0;
        } else {
          emitting_ = false;
        }
      }
    }
  }
  for (auto& c : children) {
    // An idle child has nothing to move and nothing to place: its place is
    // taken again on the first update after it plays.
    if (c.IsIdle()) continue;
    c.Update(dt, emitter * c.PlacementMatrix());
  }
}

Color ParticleSystem::ColorAt(float t) const {
  const auto& keys = settings.colorOverLife;
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().color;
  for (size_t k = 1; k < keys.size(); ++k) {
    if (t <= keys[k].time) {
      const ColorKey &a = keys[k - 1], &b = keys[k];
      float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
      return {Lerp(a.color.r, b.color.r, u), Lerp(a.color.g, b.color.g, u), Lerp(a.color.b, b.color.b, u),
              Lerp(a.color.a, b.color.a, u)};
    }
  }
  return keys.back().color;
}

float ParticleSystem::SizeAt(const Particle& p) const {
  return p.size * Lerp(1.0f, settings.sizeAtEnd, Clamp01(p.age / p.lifetime));
}

}  // namespace pel
