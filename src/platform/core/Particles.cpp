#include "platform/core/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace eng {

ParticleBurst& ParticleSystem::Start(std::string kind, SparkLook look) {
  auto burst = std::make_unique<ParticleBurst>();
  burst->kind = std::move(kind);
  burst->look = look;
  bursts_.push_back(std::move(burst));
  return *bursts_.back();
}

ParticleBurst& ParticleSystem::Join(const std::string& kind, SparkLook look) {
  for (auto& b : bursts_)
    if (b->kind == kind && b->look == look) return *b;
  return Start(kind, look);
}

void ParticleSystem::Add(ParticleBurst& burst, const Particle& p) {
  const size_t weight = Weight(burst);
  if (live_ + weight > kMaxParticles) return;
  burst.particles.push_back(p);
  live_ += weight;
}

float ParticleSystem::Between(float lo, float hi) { return lo + (hi - lo) * DrawUnit(random_); }

Vec3 ParticleSystem::Direction() {
  const float z = Between(-1.0f, 1.0f);
  const float a = Between(0.0f, 2.0f * kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

void ParticleSystem::AfterRoutines() {
  const FrameClock& clock = Engine::Get().clock;
  Advance(clock.frameSeconds(), clock.realFrameSeconds());
}

void ParticleSystem::Advance(float gameSeconds, float realSeconds) {
  std::vector<Particle> born;
  for (auto& burst : bursts_) {
    const float dt = burst->realTime ? realSeconds : gameSeconds;
    if (dt <= 0.0f) continue;
    const float keep = std::max(0.0f, 1.0f - burst->drag * dt);
    born.clear();
    for (Particle& p : burst->particles) {
      p.age += dt;
      p.velocity = p.velocity * keep + burst->gravity * dt;
      p.at += p.velocity * dt;
      p.spin += p.spinRate * dt;
      if (p.age < p.life || p.burstInto <= 0) continue;
      for (int k = 0; k < p.burstInto; ++k) {
        Particle c;
        c.at = p.at;
        c.velocity = Direction() * (p.burstSpeed * Between(0.55f, 1.0f));
        c.color = burst->burstColors.empty() ? p.color
                                             : burst->burstColors[static_cast<size_t>(k) % burst->burstColors.size()];
        c.size = p.size * Between(0.6f, 1.0f);
        c.life = p.burstLife * Between(0.7f, 1.0f);
        born.push_back(c);
      }
    }
    const size_t before = burst->particles.size();
    std::erase_if(burst->particles, [](const Particle& p) { return p.age >= p.life; });
    live_ -= (before - burst->particles.size()) * Weight(*burst);
    for (const Particle& c : born) Add(*burst, c);
  }
  std::erase_if(bursts_, [](const std::unique_ptr<ParticleBurst>& b) { return b->particles.empty(); });
}

}  // namespace eng
