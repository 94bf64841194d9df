// The renderer that clothes and colour share on a runner's body, and the one
// that draws the face: a set of coloured parts plus hidden detail shapes, of
// which one material at a time is shown. Setting a material recolours every
// part it names (the others return to their authored colour) and shows only
// the detail groups that carry its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menus/SkinMaterial.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Visual.h"

class SkinRenderer : public eng::ComponentT<SkinRenderer> {
 public:
  struct Part {
    std::string role;
    eng::Ref<eng::Visual> shape;
    eng::Vec4 authored{1.0f};
  };
  struct Detail {
    std::string material;  // the material name that shows it
    eng::Ref<eng::Node> group;
  };
  std::vector<Part> parts;
  std::vector<Detail> details;

  // Registers a part; its present colour is the authored one.
  void AddPart(const std::string& role, eng::Visual& shape);
  void AddDetail(const std::string& material, eng::Node& group);

  void SetMaterial(std::shared_ptr<const SkinMaterial> m);
  // The material shown now, or null while the authored look shows.
  const std::shared_ptr<const SkinMaterial>& material() const { return material_; }

 private:
  std::shared_ptr<const SkinMaterial> material_;
};
