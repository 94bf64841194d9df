// Particles age on the frame loop, a dying rocket opens into its sparks, a
// burst goes once empty, and drawing them never draws from the run's random
// numbers: the same seed gives the same race with or without effects.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Particles.h"
#include "platform/core/Random.h"
#include "support/Harness.h"

namespace {

TEST(ParticlesTest, RocketsOpenIntoSparksAndBurstsEndWithTheirLastParticle) {
  test::Harness h;
  auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  auto& shell = fx.Start("fireworks", eng::SparkLook::Streak);
  shell.gravity = {0, -2, 0};
  eng::Particle rocket;
  rocket.velocity = {0, 5, 0};
  rocket.life = 0.5f;
  rocket.burstInto = 30;
  rocket.burstSpeed = 3;
  rocket.burstLife = 1.0f;
  fx.Add(shell, rocket);
  EXPECT_EQ(&fx.Join("fireworks", eng::SparkLook::Streak), &shell);

  h.Frames(20);  // 0.33 s: still climbing, slowed by gravity
  ASSERT_EQ(fx.bursts().size(), 1u);
  ASSERT_EQ(shell.particles.size(), 1u);
  EXPECT_GT(shell.particles[0].at.y, 1.0f);
  EXPECT_LT(shell.particles[0].velocity.y, 5.0f);

  h.Frames(12);  // past 0.5 s: the sparks, where the rocket was
  EXPECT_EQ(shell.particles.size(), 30u);
  EXPECT_EQ(fx.liveParticles(), 30u);
  h.Frames(61);  // their lives are 0.7 … 1 s
  EXPECT_TRUE(fx.bursts().empty());
  EXPECT_EQ(fx.liveParticles(), 0u);
}

TEST(ParticlesTest, EffectsLeaveTheRunsRandomNumbersAlone) {
  auto drawsAfter = [](bool withEffects) {
    test::Harness h;
    auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
    if (withEffects) {
      auto& b = fx.Start("hit", eng::SparkLook::Star);
      for (int k = 0; k < 50; ++k) fx.Add(b, {fx.Direction(), fx.Direction(), {1, 1, 1, 1}, fx.Between(0.1f, 0.2f)});
    }
    h.Frames(10);
    return std::vector<int>{eng::RandomBetween(0, 1000000), eng::RandomBetween(0, 1000000)};
  };
  EXPECT_EQ(drawsAfter(true), drawsAfter(false));
}

TEST(ParticlesTest, AFullSystemTakesNoMore) {
  test::Harness h;
  auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  auto& b = fx.Start("confetti", eng::SparkLook::Flake);
  for (size_t k = 0; k < eng::ParticleSystem::kMaxParticles + 10; ++k) fx.Add(b, {});
  EXPECT_EQ(b.particles.size(), eng::ParticleSystem::kMaxParticles);
}

// A glow drawn round each spark is a particle to the budget: it takes room
// as its spark comes and gives it back as its spark goes.
TEST(ParticlesTest, HalosCountAsParticlesOfTheirOwn) {
  test::Harness h;
  auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  auto& plain = fx.Start("confetti", eng::SparkLook::Flake);
  for (size_t k = 0; k + 3 < eng::ParticleSystem::kMaxParticles; ++k) fx.Add(plain, {});
  auto& sparks = fx.Start("fireworks", eng::SparkLook::Streak);
  sparks.halo = {true, 1.8f, 0.3f, 1.3f};
  eng::Particle quick;
  quick.life = 0.05f;
  fx.Add(sparks, quick);
  fx.Add(sparks, quick);  // one place left: no room for a spark and its glow
  EXPECT_EQ(sparks.particles.size(), 1u);
  EXPECT_EQ(fx.liveParticles(), eng::ParticleSystem::kMaxParticles - 1);
  h.Frames(4);
  EXPECT_EQ(fx.liveParticles(), eng::ParticleSystem::kMaxParticles - 3);
}

}  // namespace
