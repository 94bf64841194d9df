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

// Ended bursts are used again for new ones: a new burst starts from the
// defaults whatever the last one was, and joining never finds an ended one.
TEST(ParticlesTest, ANewBurstStartsFreshAfterOthersEnded) {
  test::Harness h;
  auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  auto& old = fx.Join("dust", eng::SparkLook::Soft);
  old.glow = old.realTime = true;
  old.gravity = {0, -3, 0};
  old.drag = old.fadeFrom = old.stretch = 0.5f;
  old.grow = 2.0f;
  old.halo = {true, 1.8f, 0.3f, 1.3f};
  old.burstColors = {{1, 0, 0, 1}};
  eng::Particle quick;
  quick.life = 0.01f;
  fx.Add(old, quick);
  h.Frames(2);
  ASSERT_TRUE(fx.bursts().empty());

  auto& fresh = fx.Join("dust", eng::SparkLook::Soft);
  EXPECT_TRUE(fresh.particles.empty());
  EXPECT_FALSE(fresh.glow || fresh.realTime || fresh.halo.on);
  EXPECT_EQ(fresh.gravity, eng::Vec3(0.0f));
  EXPECT_EQ(fresh.drag + fresh.fadeFrom + fresh.stretch, 0.0f);
  EXPECT_EQ(fresh.grow, 1.0f);
  EXPECT_TRUE(fresh.burstColors.empty());
  EXPECT_EQ(fx.liveParticles(), 0u);
}

// The living keep the order they came in when others die among them: it is
// the order the picture draws them in.
TEST(ParticlesTest, TheLivingKeepTheirOrderWhenOthersDie) {
  test::Harness h;
  auto& fx = h.engine().GetSystem<eng::ParticleSystem>();
  auto& b = fx.Start("hit", eng::SparkLook::Star);
  const float lives[] = {1.0f, 0.05f, 2.0f, 0.05f, 0.05f, 3.0f, 0.05f};
  for (int k = 0; k < 7; ++k) {
    eng::Particle p;
    p.at = {static_cast<float>(k), 0, 0};
    p.velocity = {0, static_cast<float>(k), 0};
    p.spinRate = static_cast<float>(k);
    p.size = 0.1f * static_cast<float>(k + 1);
    p.life = lives[k];
    fx.Add(b, p);
  }
  h.Frames(6);
  ASSERT_EQ(b.particles.size(), 3u);
  std::vector<float> order;
  for (const eng::Particle& p : b.particles) {
    order.push_back(p.at.x);
    EXPECT_FLOAT_EQ(p.velocity.y, p.at.x) << "each field moves with its particle";
    EXPECT_FLOAT_EQ(p.size, 0.1f * (p.at.x + 1.0f));
    EXPECT_FLOAT_EQ(p.life, lives[static_cast<int>(p.at.x)]);
  }
  EXPECT_EQ(order, (std::vector<float>{0, 2, 5}));
  EXPECT_EQ(fx.liveParticles(), 3u);
}

}  // namespace
