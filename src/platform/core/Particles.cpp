/*
 * Runs the effect particles: once a frame AfterRoutines hands game and real time to Advance, which
 * steps each burst, then adds the children of the particles that died. The count in live_ is
 * weighted, two for a particle with a halo, and Add, Step and Clear keep it matched to the arrays.
 * Bursts left empty move from bursts_ to spare_, where Fresh takes them for reuse, so a started
 * burst must be filled before the next Advance.
 */
#include "platform/core/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace eng {

// Gives a copy; changing it does not change the stored particle.
Particle ParticleArrays::operator[](size_t i) const {
  Particle p;
  p.at = At(i);
  p.velocity = Velocity(i);
  p.color = color[i];
  p.size = halfSide[i];
  p.age = age[i];
  p.life = life[i];
  p.spin = spin[i];
  p.spinRate = spinRate[i];
  p.burstInto = burstInto[i];
  p.burstSpeed = burstSpeed[i];
  p.burstLife = burstLife[i];
  return p;
}

// All the arrays must grow together, since size() looks at age alone and one index reads them all.
void ParticleArrays::push_back(const Particle& p) {
  x.push_back(p.at.x);
  y.push_back(p.at.y);
  z.push_back(p.at.z);
  vx.push_back(p.velocity.x);
  vy.push_back(p.velocity.y);
  vz.push_back(p.velocity.z);
  color.push_back(p.color);
  halfSide.push_back(p.size);
  age.push_back(p.age);
  life.push_back(p.life);
  spin.push_back(p.spin);
  spinRate.push_back(p.spinRate);
  burstInto.push_back(p.burstInto);
  burstSpeed.push_back(p.burstSpeed);
  burstLife.push_back(p.burstLife);
}

void ParticleArrays::clear() {
  for (auto* v : {&x, &y, &z, &vx, &vy, &vz, &halfSide, &age, &life, &spin, &spinRate, &burstSpeed, &burstLife})
    v->clear();
  color.clear();
  burstInto.clear();
}

ParticleBurst& ParticleSystem::Fresh() {
  if (spare_.empty()) {
    bursts_.push_back(std::make_unique<ParticleBurst>());
    return *bursts_.back();
  }
  bursts_.push_back(std::move(spare_.back()));
  spare_.pop_back();
  // A setting added to ParticleBurst needs its reset here too, or a reused burst keeps the old
  // value. The kind is left to Start.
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
  // A joined burst shares its settings, so changing gravity or drag on it also affects the
  // particles already there.
  for (auto& b : bursts_)
    if (b->look == look && b->kind == kind) return *b;
  return Start(kind, look);
}

void ParticleSystem::Add(ParticleBurst& burst, const Particle& p) {
  const size_t weight = Weight(burst);
  // At 3999 live, a particle with a halo is refused while a plain one still fits. The halo must be
  // switched on or off before the first Add, because Step gives back the weight the burst has at
  // that time.
  if (live_ + weight > kMaxParticles) return;
  burst.particles.push_back(p);
  live_ += weight;
}

void ParticleSystem::Clear() {
  for (auto& b : bursts_) {
    b->particles.clear();
    // Moving leaves null pointers behind, so the list has to be emptied right after the loop.
    spare_.push_back(std::move(b));
  }
  bursts_.clear();
  live_ = 0;
}

float ParticleSystem::Between(float lo, float hi) { return lo + (hi - lo) * DrawUnit(random_); }

Vec3 ParticleSystem::Direction() {
  // Equal bands of height on a sphere have equal area, so an even height and an even angle give an
  // even direction. A height of 0.6 gives a ring of radius 0.8; the max guards the root against
  // rounding below zero.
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
// arrays; how many have come to the end of their lives.
size_t Move(size_t n, float dt, float keep, Vec3 fall, float* __restrict x, float* __restrict y, float* __restrict z,
            float* __restrict vx, float* __restrict vy, float* __restrict vz, float* __restrict age,
            const float* __restrict life, float* __restrict spin, const float* __restrict spinRate) {
  size_t dying = 0;
  for (size_t i = 0; i < n; ++i) {
    age[i] += dt;
    // Velocity changes before position, so this frame's gravity and drag already count in this
    // frame's movement.
    vx[i] = vx[i] * keep + fall.x;
    vy[i] = vy[i] * keep + fall.y;
    vz[i] = vz[i] * keep + fall.z;
    x[i] += vx[i] * dt;
    y[i] += vy[i] * dt;
    z[i] += vz[i] * dt;
    spin[i] += spinRate[i] * dt;
    dying += age[i] >= life[i] ? 1 : 0;
  }
  return dying;
}

}  // namespace

void ParticleSystem::Step(ParticleBurst& burst, float dt) {
  ParticleArrays& a = burst.particles;
  const size_t n = a.size();
  // A drag of 0.5 over 0.1 s keeps 0.95 of the speed. Without the floor at 0, a drag of 20 over
  // the same step would give -1 and throw the particle backwards.
  const float keep = std::max(0.0f, 1.0f - burst.drag * dt);
  const Vec3 fall = burst.gravity * dt;
  float* x = a.x.data();
  float* y = a.y.data();
  float* z = a.z.data();
  float* vx = a.vx.data();
  float* vy = a.vy.data();
  float* vz = a.vz.data();
  float* age = a.age.data();
  const float* life = a.life.data();
  float* spin = a.spin.data();
  const size_t dying = Move(n, dt, keep, fall, x, y, z, vx, vy, vz, age, life, spin, a.spinRate.data());
  if (dying == 0) return;

  // Some died: their children are drawn in the particles' order, then the
  // living close up in theirs, so the picture's back-to-front order holds.
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (age[i] < life[i]) {
      // kept never passes i, so a copy down overwrites only slots already dealt with, and a dying
      // particle's values are still intact when its children read them.
      if (kept != i) {
        x[kept] = x[i];
        y[kept] = y[i];
        z[kept] = z[i];
        vx[kept] = vx[i];
        vy[kept] = vy[i];
        vz[kept] = vz[i];
        a.color[kept] = a.color[i];
        a.halfSide[kept] = a.halfSide[i];
        age[kept] = age[i];
        a.life[kept] = a.life[i];
        spin[kept] = spin[i];
        a.spinRate[kept] = a.spinRate[i];
        a.burstInto[kept] = a.burstInto[i];
        a.burstSpeed[kept] = a.burstSpeed[i];
        a.burstLife[kept] = a.burstLife[i];
      }
      ++kept;
      continue;
    }
    const int into = a.burstInto[i];
    if (into <= 0) continue;
    for (int k = 0; k < into; ++k) {
      Particle c;
      c.at = Vec3(x[i], y[i], z[i]);
      c.velocity = Direction() * (a.burstSpeed[i] * Between(0.55f, 1.0f));
      // The colours are dealt in turn: with three of them, the fourth child takes the first again.
      // Without any, children keep the parent's colour.
      c.color = burst.burstColors.empty() ? a.color[i]
                                          : burst.burstColors[static_cast<size_t>(k) % burst.burstColors.size()];
      c.size = a.halfSide[i] * Between(0.6f, 1.0f);
      c.life = a.burstLife[i] * Between(0.7f, 1.0f);
      // Children wait in born_ because growing the arrays here could move them and leave the
      // pointers above dangling. Their burstInto stays 0, so they do not open again.
      born_.push_back(c);
    }
  }
  for (auto* v : {&a.x, &a.y, &a.z, &a.vx, &a.vy, &a.vz, &a.halfSide, &a.age, &a.life, &a.spin, &a.spinRate,
                  &a.burstSpeed, &a.burstLife})
    v->resize(kept);
  a.color.resize(kept);
  a.burstInto.resize(kept);
  // Ten particles with halos of which seven live give back 6. This comes before Advance adds the
  // children, so the room freed is theirs to use.
  live_ -= (n - kept) * Weight(burst);
}

void ParticleSystem::Advance(float gameSeconds, float realSeconds) {
  for (auto& burst : bursts_) {
    const float dt = burst->realTime ? realSeconds : gameSeconds;
    // A paused game gives no game time, so its bursts stand still while those on real time go on.
    if (dt <= 0.0f) continue;
    born_.clear();
    Step(*burst, dt);
    for (const Particle& c : born_) Add(*burst, c);
  }
  // Ended bursts keep their room for the next ones.
  auto ended = std::stable_partition(bursts_.begin(), bursts_.end(),
                                     [](const std::unique_ptr<ParticleBurst>& b) { return !b->particles.empty(); });
  // The partition keeps the living in order and the ended whole behind them, so they can be moved
  // to spare_ before the erase drops the emptied pointers.
  for (auto it = ended; it != bursts_.end(); ++it) spare_.push_back(std::move(*it));
  bursts_.erase(ended, bursts_.end());
}

}  // namespace eng
