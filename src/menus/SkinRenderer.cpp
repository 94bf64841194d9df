/*
 * Shows one material at a time by recolouring registered parts and switching detail groups.
 */
#include "menus/SkinRenderer.h"

// Register a part before SetMaterial recolours its shape, or the wrong colour is kept as authored.
void SkinRenderer::AddPart(const std::string& role, eng::Visual& shape) {
  parts.push_back({role, &shape, shape.color});
}

void SkinRenderer::AddDetail(const std::string& material, eng::Node& group) { details.push_back({material, &group}); }

void SkinRenderer::SetMaterial(std::shared_ptr<const SkinMaterial> m) {
  material_ = std::move(m);
  for (Part& p : parts) {
    if (!p.shape) continue;
    // Starting from the authored colour keeps the previous material from showing through.
    eng::Vec4 c = p.authored;
    if (material_)
      for (const auto& [role, colour] : material_->colors)
        if (role == p.role) c = colour;
    p.shape->color = c;
  }
  for (Detail& d : details) {
    if (!d.group) continue;
    const bool shown = material_ && d.material == material_->name;
    if (d.group->isOn() != shown) d.group->SetOn(shown);
  }
}
