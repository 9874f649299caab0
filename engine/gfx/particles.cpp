#include "engine/gfx/particles.h"

#include <cmath>

namespace pel {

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

bool ParticleSystem::IsAlive() const {
  if (emitting_ || !particles_.empty()) return true;
  for (const auto& c : children)
    if (c.IsAlive()) return true;
  return false;
}

void ParticleSystem::Emit(int count) {
  for (int k = 0; k < count; ++k) Spawn();
}

void ParticleSystem::Spawn() {
  const ParticleSettings& s = settings;
  if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
  // A direction inside the cone around settings.direction.
  Vec3 axis = s.direction.Normalized();
  if (axis.SqrMagnitude() < 0.5f) axis = Vec3::Up();
  float cosMax = std::cos(Clamp(s.spreadDegrees, 0.0f, 180.0f) * kDeg2Rad);
  float cz = Range(cosMax, 1.0f), phi = Range(0.0f, 2.0f * kPi);
  float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
  Vec3 local{sz * std::cos(phi), sz * std::sin(phi), cz};
  Vec3 dir = LookRotation(axis) * local;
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
  float dragK = std::max(0.0f, 1.0f - settings.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + settings.gravity * dt) * dragK;
    p.position += p.velocity * dt;
    particles_[keep++] = p;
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
  for (auto& c : children) c.Update(dt, emitter * Mat4::TRS(c.localPosition, c.localRotation, Vec3::One()));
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
