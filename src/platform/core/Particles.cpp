#include "platform/core/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace eng {

Particle ParticleArrays::operator[](size_t i) const {
  Particle p;
  p.at = At(i);
  p.velocity = Velocity(i);
  const Traits& t = traits[i];
  p.color = t.color;
  p.size = t.size;
  p.age = age[i];
  p.life = life[i];
  p.spin = spin[i];
  p.spinRate = spinRate[i];
  p.burstInto = t.burstInto;
  p.burstSpeed = t.burstSpeed;
  p.burstLife = t.burstLife;
  return p;
}

void ParticleArrays::push_back(const Particle& p) {
  x.push_back(p.at.x);
  y.push_back(p.at.y);
  z.push_back(p.at.z);
  vx.push_back(p.velocity.x);
  vy.push_back(p.velocity.y);
  vz.push_back(p.velocity.z);
  age.push_back(p.age);
  life.push_back(p.life);
  spin.push_back(p.spin);
  spinRate.push_back(p.spinRate);
  traits.push_back({p.color, p.size, p.burstInto, p.burstSpeed, p.burstLife});
  turns = turns || p.spinRate != 0.0f;
}

void ParticleArrays::clear() {
  for (auto* v : {&x, &y, &z, &vx, &vy, &vz, &age, &life, &spin, &spinRate}) v->clear();
  traits.clear();
  turns = false;
}

ParticleBurst& ParticleSystem::Fresh() {
  if (spare_.empty()) {
    bursts_.push_back(std::make_unique<ParticleBurst>());
    return *bursts_.back();
  }
  bursts_.push_back(std::move(spare_.back()));
  spare_.pop_back();
  ParticleBurst& b = *bursts_.back();
  // Its arrays were emptied as it ended; only the settings go back.
  b.look = SparkLook::Soft;
  b.glow = false;
  b.realTime = false;
  b.gravity = Vec3(0.0f);
  b.drag = 0.0f;
  b.grow = 1.0f;
  b.fadeFrom = 0.0f;
  b.stretch = 0.0f;
  b.halo = Halo{};
  b.burstColors.clear();
  return b;
}

ParticleBurst& ParticleSystem::Start(std::string kind, SparkLook look) {
  ParticleBurst& burst = Fresh();
  burst.kind = std::move(kind);
  burst.look = look;
  return burst;
}

ParticleBurst& ParticleSystem::Join(const std::string& kind, SparkLook look) {
  if (joined_ && joined_->look == look && joined_->kind == kind) return *joined_;
  for (auto& b : bursts_)
    if (b->look == look && b->kind == kind) return *(joined_ = b.get());
  return *(joined_ = &Start(kind, look));
}

void ParticleSystem::Add(ParticleBurst& burst, const Particle& p) {
  const size_t weight = Weight(burst);
  if (live_ + weight > kMaxParticles) return;
  burst.particles.push_back(p);
  live_ += weight;
}

void ParticleSystem::Clear() {
  for (auto& b : bursts_) {
    b->particles.clear();
    spare_.push_back(std::move(b));
  }
  bursts_.clear();
  joined_ = nullptr;
  live_ = 0;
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

namespace {

// The frame's step of every particle of a burst, in one loop over flat
// arrays; whether any came to the end of its life.
bool Move(size_t n, float dt, float keep, Vec3 fall, float* __restrict x, float* __restrict y, float* __restrict z,
          float* __restrict vx, float* __restrict vy, float* __restrict vz, float* __restrict age,
          const float* __restrict life) {
  int dying = 0;
  for (size_t i = 0; i < n; ++i) {
    age[i] += dt;
    vx[i] = vx[i] * keep + fall.x;
    vy[i] = vy[i] * keep + fall.y;
    vz[i] = vz[i] * keep + fall.z;
    x[i] += vx[i] * dt;
    y[i] += vy[i] * dt;
    z[i] += vz[i] * dt;
    dying |= age[i] >= life[i] ? 1 : 0;
  }
  return dying != 0;
}

void Turn(size_t n, float dt, float* __restrict spin, const float* __restrict spinRate) {
  for (size_t i = 0; i < n; ++i) spin[i] += spinRate[i] * dt;
}

}  // namespace

void ParticleSystem::Step(ParticleBurst& burst, float dt) {
  ParticleArrays& a = burst.particles;
  const size_t n = a.size();
  const float keep = std::max(0.0f, 1.0f - burst.drag * dt);
  const Vec3 fall = burst.gravity * dt;
  float* x = a.x.data();
  float* y = a.y.data();
  float* z = a.z.data();
  float* vx = a.vx.data();
  float* vy = a.vy.data();
  float* vz = a.vz.data();
  float* age = a.age.data();
  float* life = a.life.data();
  float* spin = a.spin.data();
  float* spinRate = a.spinRate.data();
  ParticleArrays::Traits* traits = a.traits.data();
  // Sparks and dust never turn: most bursts skip it.
  if (a.turns) Turn(n, dt, spin, spinRate);
  if (!Move(n, dt, keep, fall, x, y, z, vx, vy, vz, age, life)) return;

  // Some died: their children are drawn in the particles' order, then the
  // living close up in theirs, so the picture's back-to-front order holds.
  size_t kept = 0;
  while (kept < n && age[kept] < life[kept]) ++kept;
  for (size_t i = kept; i < n; ++i) {
    if (age[i] < life[i]) {
      x[kept] = x[i];
      y[kept] = y[i];
      z[kept] = z[i];
      vx[kept] = vx[i];
      vy[kept] = vy[i];
      vz[kept] = vz[i];
      age[kept] = age[i];
      life[kept] = life[i];
      spin[kept] = spin[i];
      spinRate[kept] = spinRate[i];
      traits[kept] = traits[i];
      ++kept;
      continue;
    }
    const ParticleArrays::Traits& t = traits[i];
    for (int k = 0; k < t.burstInto; ++k) {
      Particle c;
      c.at = Vec3(x[i], y[i], z[i]);
      c.velocity = Direction() * (t.burstSpeed * Between(0.55f, 1.0f));
      c.color = burst.burstColors.empty() ? t.color
                                          : burst.burstColors[static_cast<size_t>(k) % burst.burstColors.size()];
      c.size = t.size * Between(0.6f, 1.0f);
      c.life = t.burstLife * Between(0.7f, 1.0f);
      born_.push_back(c);
    }
  }
  for (auto* v : {&a.x, &a.y, &a.z, &a.vx, &a.vy, &a.vz, &a.age, &a.life, &a.spin, &a.spinRate}) v->resize(kept);
  a.traits.resize(kept);
  live_ -= (n - kept) * Weight(burst);
}

void ParticleSystem::Advance(float gameSeconds, float realSeconds) {
  for (auto& burst : bursts_) {
    const float dt = burst->realTime ? realSeconds : gameSeconds;
    if (dt <= 0.0f) continue;
    born_.clear();
    Step(*burst, dt);
    for (const Particle& c : born_) Add(*burst, c);
  }
  // Ended bursts keep their room for the next ones.
  auto ended = std::stable_partition(bursts_.begin(), bursts_.end(),
                                     [](const std::unique_ptr<ParticleBurst>& b) { return !b->particles.empty(); });
  for (auto it = ended; it != bursts_.end(); ++it) {
    if (it->get() == joined_) joined_ = nullptr;
    spare_.push_back(std::move(*it));
  }
  bursts_.erase(ended, bursts_.end());
}

}  // namespace eng
