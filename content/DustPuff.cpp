/*
 * Throws three soft particles up and outwards once, before the node's first frame; the node only
 * supplies the spot, and the particle system moves and fades them from there.
 */
#include "content/DustPuff.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Particles.h"

namespace content {

void DustPuff::OnBeforeFirstFrame() {
  auto& fx = eng::Engine::Get().GetSystem<eng::ParticleSystem>();
  auto& dust = fx.Join("dust", eng::SparkLook::Soft);
  dust.drag = 3.0f;
  dust.grow = 2.2f;
  // Points upwards, so the dust drifts up instead of falling.
  dust.gravity = {0, 0.4f, 0};
  const eng::Vec3 at = node().position();
  for (int k = 0; k < 3; ++k) {
    eng::Particle p;
    p.at = at + eng::Vec3(fx.Between(-0.06f, 0.06f), 0.05f, fx.Between(-0.06f, 0.06f));
    p.velocity = eng::Vec3(fx.Between(-0.4f, 0.4f), fx.Between(0.2f, 0.5f), fx.Between(-0.4f, 0.4f));
    // Alpha 0.5 → 0 over its life of 0.4 s.
    p.color = {0.85f, 0.8f, 0.7f, 0.5f};
    p.size = fx.Between(0.07f, 0.1f);
    p.life = 0.4f;
    fx.Add(dust, p);
  }
}

}  // namespace content
