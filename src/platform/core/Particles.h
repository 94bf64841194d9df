// Particles: short-lived textured quads that face the camera, moved on the
// frame loop's own steps so that headless runs have them as windowed ones
// do. A game starts a burst (a named group of particles sharing a look and
// their physics) and fills it; the system ages, moves and fades them, and
// drops a burst once its last particle is gone. A particle may open into
// more when it dies (a rocket into its sparks).
//
// Its random numbers are its own: cosmetic effects never draw from the run's
// generator, so a race with or without them stays the same race.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

// The small generated textures a particle is drawn with.
enum class SparkLook { Soft, Star, Streak, Flake };
inline constexpr int kSparkLooks = 4;

struct Particle {
  Vec3 at{0.0f};
  Vec3 velocity{0.0f};
  Vec4 color{1.0f};
  float size = 0.1f;  // half the quad's side, world units
  float age = 0.0f;
  float life = 1.0f;  // seconds
  float spin = 0.0f;  // turn of the quad, radians; tumbling for flakes
  float spinRate = 0.0f;
  // On dying, opens into this many particles flying out at `burstSpeed`.
  int burstInto = 0;
  float burstSpeed = 0.0f;
  float burstLife = 1.0f;
};

// A soft glow drawn round each particle of a burst, made at draw time from
// the particle's own place, colour and age: it moves as one with its spark
// and costs the update nothing. It counts as a particle of its own.
struct Halo {
  bool on = false;
  float size = 1.0f;   // against the particle's
  float alpha = 1.0f;  // its opacity before the burst's fade
  float grow = 1.0f;   // size at the end of a life, against the start
};

// A burst's particles, one array a field: the frame's step is a few flat
// loops the compiler can run four at a time, and a particle costs no object
// of its own. Read one back whole with `[i]` or by iterating.
class ParticleArrays {
 public:
  size_t size() const { return age.size(); }
  bool empty() const { return age.empty(); }
  Particle operator[](size_t i) const;
  void push_back(const Particle& p);
  void clear();

  Vec3 At(size_t i) const { return {x[i], y[i], z[i]}; }
  Vec3 Velocity(size_t i) const { return {vx[i], vy[i], vz[i]}; }

  class Iterator {
   public:
    Iterator(const ParticleArrays* of, size_t at) : of_(of), at_(at) {}
    Particle operator*() const { return (*of_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    const ParticleArrays* of_;
    size_t at_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  std::vector<float> x, y, z, vx, vy, vz;
  std::vector<Vec4> color;
  std::vector<float> halfSide, age, life, spin, spinRate;  // halfSide: a particle's `size`
  std::vector<int> burstInto;
  std::vector<float> burstSpeed, burstLife;
};

struct ParticleBurst {
  std::string kind;
  SparkLook look = SparkLook::Soft;
  bool glow = false;      // added to what is behind (sparks), else blended
  bool realTime = false;  // ages with real time, also while the game is paused
  Vec3 gravity{0.0f};
  float drag = 0.0f;      // share of the speed lost per second
  float grow = 1.0f;      // size at the end of a life, against the start
  float fadeFrom = 0.0f;  // share of the life after which it fades out
  float stretch = 0.0f;   // streaks: length along the motion, in seconds of it
  Halo halo;              // added, always; drawn soft and unturned
  ParticleArrays particles;
  std::vector<Vec4> burstColors;  // the colours a dying particle's children take
};

class ParticleSystem : public System {
 public:
  // The most particles alive at once; a burst started beyond it gets fewer.
  static constexpr size_t kMaxParticles = 4000;

  ParticleBurst& Start(std::string kind, SparkLook look);
  // The live burst of that kind and look, or a new one: for small effects
  // that come often (footstep dust), one burst holds them all.
  ParticleBurst& Join(const std::string& kind, SparkLook look);
  // Adds `p` to `burst` unless the system is full (a particle with a halo
  // needs room for both).
  void Add(ParticleBurst& burst, const Particle& p);
  // Ages and moves every particle; called once per frame by the loop.
  void Advance(float gameSeconds, float realSeconds);
  void Clear();

  const std::vector<std::unique_ptr<ParticleBurst>>& bursts() const { return bursts_; }
  // Halos included.
  size_t liveParticles() const { return live_; }
  static size_t Weight(const ParticleBurst& burst) { return burst.halo.on ? 2 : 1; }

  // Uniform in [lo, hi], from the effects' own generator.
  float Between(float lo, float hi);
  // A direction drawn evenly over the sphere.
  Vec3 Direction();
  void Seed(uint64_t seed) { random_.seed(seed); }

  void AfterRoutines() override;
  void BeforeSceneSwap() override { Clear(); }

 private:
  // Ages and moves one burst; its children, if any die, go to born_.
  void Step(ParticleBurst& burst, float dt);
  ParticleBurst& Fresh();

  std::vector<std::unique_ptr<ParticleBurst>> bursts_;
  // Bursts that ended, kept with their arrays' room for the next ones: a
  // race starts a burst at every hit and every shell of the finish.
  std::vector<std::unique_ptr<ParticleBurst>> spare_;
  std::vector<Particle> born_;
  size_t live_ = 0;
  std::mt19937_64 random_{0x5eedc0ffeeULL};
};

}  // namespace eng
