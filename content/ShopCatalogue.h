// The shop's catalogue, read from content/data/shop.json: every cosmetic item
// of the six categories with its id, name, price and look (format in
// content/data/README.md). The ids stand in profile order, so an item's
// position is its index in the shop, the skins and the profile. Loading
// refuses a broken file with a message naming the file, the entry and the
// rule; no price lives in code.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menus/SkinMaterial.h"
#include "platform/core/Math.h"
#include "platform/core/Visual.h"

namespace content {

// A shape of an item's look. Clothes name the figure part it sits on (Body,
// Head, ArmL, ArmR, LegL, LegR); faces sit on the head, hats and glasses in
// their holder at the head's centre.
struct CosmeticShape {
  std::string on;
  eng::Shape shape = eng::Shape::Box;
  eng::Vec3 at{0.0f};
  eng::Vec3 size{1.0f};
  eng::Quat rotation = eng::IdentityQuat();
  eng::Vec4 color{1.0f};   // linear, for the 3D look
  eng::Vec4 swatch{1.0f};  // as written, for the shop's cards
};

struct CosmeticItem {
  std::string id;
  std::string name;
  int price = 0;
  // Clothes, colours and faces: what the body or face renderer shows.
  std::shared_ptr<const SkinMaterial> material;
  std::vector<CosmeticShape> shapes;
  // The item's main colours as written (card icons): shirt and trousers,
  // the body colour, or the first shapes' colours.
  std::vector<eng::Vec4> swatches;
};

struct ShopCatalogue {
  std::vector<CosmeticItem> clothes, colors, faces, hats, glasses, celebrations;

  static const ShopCatalogue& Shared();
  // Reads and checks `dataDir`/shop.json; throws ContentError.
  static ShopCatalogue Load(const std::string& dataDir);
  // Checks a catalogue given as JSON text, `file` naming it in messages.
  static ShopCatalogue Parse(const std::string& text, const std::string& file = "shop.json");

  static std::vector<std::shared_ptr<const SkinMaterial>> Materials(const std::vector<CosmeticItem>& items);

  // The list of a category by its key in shop.json ("clothes", "glasses", …;
  // the shop's table names them).
  const std::vector<CosmeticItem>& Items(const std::string& key) const;
  std::vector<CosmeticItem>& Items(const std::string& key);
};

}  // namespace content
