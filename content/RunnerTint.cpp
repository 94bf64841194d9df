#include "content/RunnerTint.h"

#include <cmath>
#include <memory>

#include "menus/SkinRenderer.h"
#include "platform/core/Node.h"
#include "runners/CharMovement.h"

namespace content {

eng::Vec4 RunnerColour(const eng::Node& runner) {
  const eng::Node* model = runner.FindDescendant("Model");
  if (!model) return eng::Vec4(1.0f);
  if (const auto* body = model->GetComponent<SkinRenderer>())
    for (const SkinRenderer::Part& part : body->parts)
      if (part.role == "shirt" && part.shape) return eng::Vec4(eng::Vec3(part.shape->color), 1.0f);
  // A figure nobody dresses: its torso's first shape is the shirt.
  if (const eng::Node* torso = model->FindDescendant("Body"))
    if (const auto* shirt = torso->GetComponent<eng::Visual>()) return eng::Vec4(eng::Vec3(shirt->color), 1.0f);
  return eng::Vec4(1.0f);
}

eng::Color ScreenColour(const eng::Vec4& linear) {
  // The inverse of the content files' sRGB to linear (a 2.2 power).
  auto channel = [](float v) { return std::pow(std::max(v, 0.0f), 1.0f / 2.2f); };
  return {channel(linear.r), channel(linear.g), channel(linear.b), 1.0f};
}

void RunnerTint::OnAfterFrame() {
  const eng::Vec4 colour = RunnerColour(node());
  if (colour != painted_) Paint(colour);
}

void RunnerTint::Paint(const eng::Vec4& colour) {
  if (!collected_) {
    // Once, before any cosmetic is worn: the shapes the figure was built with
    // are the ones with a rim.
    std::vector<eng::Visual*> shapes;
    if (eng::Node* model = node().FindDescendant("Model")) model->GetComponentsBelow(shapes);
    for (eng::Visual* v : shapes)
      if (v->rim != eng::Vec3(0.0f)) rimmed_.emplace_back(v);
    collected_ = true;
  }
  for (auto& v : rimmed_)
    if (v) v->rim = eng::Vec3(colour);
  const auto* runner = node().GetComponent<CharMovement>();
  if (runner && runner->playerMiniMap)
    if (auto* image = runner->playerMiniMap->GetComponent<eng::Image>(); image && image->sprite) {
      auto sprite = std::make_shared<eng::Sprite>(*image->sprite);
      sprite->color = ScreenColour(colour);
      image->sprite = std::move(sprite);
    }
  painted_ = colour;
}

}  // namespace content
