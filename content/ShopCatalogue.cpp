/*
 * Turns shop.json into lists of cosmetic items, one list per category, and stops at the first
 * broken rule with the file and entry named. Parse goes through ShopController::kCategories and
 * hands each entry to ReadItem with its position and the price before it, because ids and prices
 * are checked against the order of the list. ReadItem fills in the material, card swatches and
 * shapes its category calls for, with ReadShapes doing the geometry. Shared keeps one parsed
 * catalogue for the whole run.
 */
#include "content/ShopCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "content/Settings.h"
#include "content/track/Json.h"
#include "content/track/JsonFields.h"
#include "content/TrackLibrary.h"
#include "menus/ShopController.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Raise.h"

namespace content {

namespace {

using eng::Vec3;
using eng::Vec4;
using track::Json;

using track::CheckKeys;
using track::ColourOf;
using track::Fail;
using track::Linear;
using track::Quoted;

using Category = ShopController::Category;

const char* const kRoles[] = {"shirt", "sleeves", "shorts", "legs", "shoes"};
// "Arms" and "Legs" are accepted in the file but never stored: ReadShapes splits them into the L
// and R parts.
const char* const kParts[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Arms", "Legs"};

Vec3 Vector(const Json& obj, const char* key, const std::string& file, const std::string& what, Vec3 fallback,
            track::Range range = {}) {
  // The fallback is returned without a range check; only a value from the file is held to the
  // range.
  if (!obj.has(key)) return fallback;
  track::CheckValue(obj[key], {key, track::Kind::Point, range}, file, track::In(what, key));
  return track::PointOf(obj[key]);
}

eng::Shape ShapeKind(const Json& obj, const std::string& file, const std::string& what) {
  static const std::pair<const char*, eng::Shape> kinds[] = {
      {"box", eng::Shape::Box},     {"cylinder", eng::Shape::Cylinder}, {"sphere", eng::Shape::Sphere},
      {"plane", eng::Shape::Plane}, {"cone", eng::Shape::Cone},         {"wedge", eng::Shape::Wedge},
      {"bevel", eng::Shape::Bevel}, {"capsule", eng::Shape::Capsule}};
  if (!obj.has("shape")) return eng::Shape::Box;
  // A "shape" that is not text becomes an empty name, which matches no kind and so ends in the
  // failure below.
  const std::string name = obj["shape"].isText() ? obj["shape"].text() : std::string();
  for (const auto& [n, kind] : kinds)
    if (name == n) return kind;
  Fail(file, what + ": unknown shape " + Quoted(name) + " (box, cylinder, sphere, plane, cone or wedge)");
}

// Angles are in degrees. The rightmost factor acts first: the turn about z, then x, then the yaw.
// The mirroring in ReadShapes relies on each component being a turn about its own axis.
eng::Quat Euler(const Vec3& d) {
  return eng::YawQuat(d.y * eng::kDeg2Rad) * glm::angleAxis(d.x * eng::kDeg2Rad, Vec3(1, 0, 0)) *
         glm::angleAxis(d.z * eng::kDeg2Rad, Vec3(0, 0, 1));
}

// Shapes of a look; "Arms" and "Legs" place a shape on both sides, mirrored.
void ReadShapes(const Json& list, bool onParts, const std::string& file, const std::string& what, CosmeticItem& item) {
  if (!list.isList()) Fail(file, what + " \"shapes\" must be a list");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    const std::string entry = what + " shape " + std::to_string(i + 1);
    // Only shapes worn on body parts may say "on"; elsewhere the key is refused as unknown rather
    // than ignored.
    if (onParts)
      CheckKeys(s, {"on", "shape", "at", "size", "rot", "color"}, file, entry);
    else
      CheckKeys(s, {"shape", "at", "size", "rot", "color"}, file, entry);
    CosmeticShape piece;
    piece.shape = ShapeKind(s, file, entry);
    piece.at = Vector(s, "at", file, entry, Vec3(0.0f));
    piece.size = Vector(s, "size", file, entry, Vec3(0.1f), track::Above(0));
    // Kept as angles, not just as a quaternion, because the left-hand copy below is built by
    // changing their signs.
    const Vec3 rot = Vector(s, "rot", file, entry, Vec3(0.0f));
    piece.rotation = Euler(rot);
    if (!s.has("color")) Fail(file, entry + " \"color\" is missing");
    // The swatch keeps the colour as ColourOf read it, for the shop card; the shape itself gets
    // the Linear version.
    piece.swatch = ColourOf(s["color"], file, entry + " \"color\"");
    piece.color = Linear(piece.swatch);
    if (!onParts) {
      item.shapes.push_back(piece);
      continue;
    }
    if (!s.has("on") || !s["on"].isText())
      Fail(file, entry + " \"on\" must name a part (Body, Head, ArmL, ArmR, LegL, LegR, Arms or Legs)");
    const std::string on = s["on"].text();
    if (std::none_of(std::begin(kParts), std::end(kParts), [&](const char* p) { return on == p; }))
      Fail(file, entry + ": unknown part " + Quoted(on) + " (Body, Head, ArmL, ArmR, LegL, LegR, Arms or Legs)");
    if (on == "Arms" || on == "Legs") {
      const std::string stem = on == "Arms" ? "Arm" : "Leg";
      // The file describes the right side. Mirroring across x flips the x offset and the turns
      // about y and z, while the turn about x stays: at x 0.1 with rot (10, 20, 30), the left copy
      // sits at x -0.1 with rot (10, -20, -30).
      CosmeticShape right = piece, left = piece;
      right.on = stem + "R";
      left.on = stem + "L";
      left.at.x = -left.at.x;
      left.rotation = Euler({rot.x, -rot.y, -rot.z});
      item.shapes.push_back(left);
      item.shapes.push_back(right);
    } else {
      piece.on = on;
      item.shapes.push_back(piece);
    }
  }
}

// Reads one entry in a fixed order: allowed keys, then id, name and price, then what the category
// adds. The index counts from 0 but ids and messages count from 1. previousPrice is 0 for the
// first item of a list.
CosmeticItem ReadItem(const Json& e, const Category& cat, size_t index, int previousPrice, const std::string& file) {
  const std::string key = cat.catalogueKey;
  const std::string what = key + " " + std::to_string(index + 1);
  if (key == "clothes")
    CheckKeys(e, {"id", "name", "price", "colors", "shapes"}, file, what);
  else if (key == "colors")
    CheckKeys(e, {"id", "name", "price", "color"}, file, what);
  else if (key == "celebrations")
    CheckKeys(e, {"id", "name", "price"}, file, what);
  else
    CheckKeys(e, {"id", "name", "price", "shapes"}, file, what);

  CosmeticItem item;
  // The id follows from the position: index 2 must carry the prefix and "3". Putting an item in
  // the middle therefore renumbers those after it, and their old ids then name other items.
  const std::string expected = cat.idPrefix + std::to_string(index + 1);
  if (!e.has("id") || !e["id"].isText() || e["id"].text() != expected)
    Fail(file, what + " \"id\" must be " + Quoted(expected) + " (the items stand in profile order)");
  item.id = expected;
  // A name is shown on one line of a card.
  if (!e.has("name") || !e["name"].isText() || e["name"].text().empty() ||
      track::Characters(e["name"].text()) > track::kMaxNameLength)
    Fail(file, what + " \"name\" must be a non-empty text of at most " + std::to_string(track::kMaxNameLength) +
                   " characters");
  item.name = e["name"].text();
  if (!e.has("price")) Fail(file, what + " has no \"price\"");
  track::CheckValue(e["price"],
                    {"price", track::Kind::Whole, track::Between(0, 1000000), track::Need::Required, "coins"}, file,
                    track::In(what, "price"));
  // CheckValue has already held the price to a whole number from 0 to 1000000, so the cast loses
  // nothing.
  item.price = static_cast<int>(e["price"].number());
  // Equal prices pass; only a drop is refused.
  if (item.price < previousPrice)
    Fail(file, what + " \"price\" " + std::to_string(item.price) + " is below the item before it (" +
                   std::to_string(previousPrice) + "): prices rise within a category");

  // Made for every item, but handed over at the end only for clothes, colors and faces.
  auto material = std::make_shared<SkinMaterial>();
  material->name = item.id;
  if (key == "clothes") {
    if (!e.has("colors") || !e["colors"].isObject() || !e["colors"].has("shirt"))
      Fail(file, what + " \"colors\" must give at least the \"shirt\" colour");
    for (const auto& [role, value] : e["colors"].members()) {
      if (std::none_of(std::begin(kRoles), std::end(kRoles), [&name = role](const char* r) { return name == r; }))
        Fail(file, what + " \"colors\": unknown part " + Quoted(role) + " (shirt, sleeves, shorts, legs or shoes)");
      material->colors.emplace_back(role, Linear(ColourOf(value, file, what + " \"colors\" " + Quoted(role))));
    }
    // The card's little figure: shirt, trousers (or shorts), sleeves.
    auto swatchOf = [&](std::initializer_list<const char*> roles) {
      // Takes the first role the item has, else the shirt, the one colour that must be there. An
      // outfit with only "shirt" and "shorts" gets its shorts colour for the legs and its shirt
      // colour for the sleeves.
      for (const char* role : roles)
        if (e["colors"].has(role)) return ColourOf(e["colors"][role], file, what);
      return ColourOf(e["colors"]["shirt"], file, what);
    };
    item.swatches = {swatchOf({"shirt"}), swatchOf({"legs", "shorts"}), swatchOf({"sleeves"})};
    if (e.has("shapes")) ReadShapes(e["shapes"], true, file, what, item);
    // A fourth swatch appears only when the outfit has shapes, so readers must not count on more
    // than three.
    if (!item.shapes.empty()) item.swatches.push_back(item.shapes.front().swatch);
  } else if (key == "colors") {
    if (!e.has("color")) Fail(file, what + " \"color\" is missing");
    const Vec4 c = ColourOf(e["color"], file, what + " \"color\"");
    // The shorts are a darker tone of the same colour, scaled before Linear is applied: a channel
    // of 0.8 becomes 0.44. Alpha is left as it is.
    const Vec4 shade{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
    material->colors = {{"shirt", Linear(c)}, {"sleeves", Linear(c)}, {"shorts", Linear(shade)}};
    item.swatches = {c};
  } else if (key != "celebrations") {
    if (e.has("shapes")) ReadShapes(e["shapes"], false, file, what, item);
    // The first face is the plain look (the face hidden); every other item
    // must show something.
    const bool plain = key == "faces" && index == 0;
    // Judged by the shapes read, not by the key, so an empty "shapes" list counts as having none.
    if (plain && !item.shapes.empty())
      Fail(file, what + " is the plain face, shown by hiding the face: it takes no \"shapes\"");
    if (!plain && item.shapes.empty()) Fail(file, what + " needs at least one entry in \"shapes\" (its look)");
    // Takes the colours of the first two shapes at most; the plain face ends up with no swatches.
    for (const auto& s : item.shapes)
      if (item.swatches.size() < 2) item.swatches.push_back(s.swatch);
  }
  // Hats, glasses and celebrations keep a null material. A face's material carries a name but no
  // colours.
  if (key == "clothes" || key == "colors" || key == "faces") item.material = material;
  return item;
}

}  // namespace

ShopCatalogue ShopCatalogue::Parse(const std::string& text, const std::string& file) {
  Json j = track::ParseJson(text, file);
  CheckKeys(j, {"clothes", "colors", "faces", "hats", "glasses", "celebrations"}, file, "the catalogue");
  ShopCatalogue out;
  // Each category of the controller must be in the file with at least one item. A new category
  // also needs its key in the CheckKeys list above and in Items, and its rules in ReadItem.
  for (const Category& cat : ShopController::kCategories) {
    const char* key = cat.catalogueKey;
    if (!j.has(key) || !j[key].isList()) Fail(file, Quoted(key) + " must be a list of items");
    const Json& list = j[key];
    if (list.empty() || list.size() > cat.most)
      Fail(file, Quoted(key) + " has " + std::to_string(list.size()) + " items; it takes 1 … " +
                     std::to_string(cat.most) +
                     (std::string(key) == "celebrations" ? " (one per win animation of the runner)"
                                                         : " (the ids the profile keeps)"));
    auto& items = out.Items(key);
    // The list grows as it is read, so its last element is always the item just before this one.
    for (size_t i = 0; i < list.size(); ++i)
      items.push_back(ReadItem(list[i], cat, i, items.empty() ? 0 : items.back().price, file));
  }
  return out;
}

const std::vector<CosmeticItem>& ShopCatalogue::Items(const std::string& key) const {
  if (key == "clothes") return clothes;
  if (key == "colors") return colors;
  if (key == "faces") return faces;
  if (key == "hats") return hats;
  if (key == "glasses") return glasses;
  if (key == "celebrations") return celebrations;
  eng::Raise(ContentError("shop.json: no category " + Quoted(key)));
}

std::vector<CosmeticItem>& ShopCatalogue::Items(const std::string& key) {
  // Reuses the const lookup; casting const away is allowed because this overload runs only on a
  // catalogue that is not const.
  return const_cast<std::vector<CosmeticItem>&>(std::as_const(*this).Items(key));
}

ShopCatalogue ShopCatalogue::Load(const std::string& dataDir) {
  const std::optional<std::string> text = eng::ReadFileBytes(dataDir + "/shop.json");
  if (!text) Fail("shop.json", "cannot be opened");
  return Parse(*text, "shop.json");
}

const ShopCatalogue& ShopCatalogue::Shared() {
  // Loaded on the first call and then fixed, so the data folder must be chosen before that; a
  // later UseDataDir does not change it. If loading throws, the next call tries again.
  static const ShopCatalogue catalogue = Load(DataDir());
  return catalogue;
}

std::vector<std::shared_ptr<const SkinMaterial>> ShopCatalogue::Materials(const std::vector<CosmeticItem>& items) {
  std::vector<std::shared_ptr<const SkinMaterial>> out;
  // Null materials are kept, so position i here is still item i. The pointers share ownership with
  // the items.
  for (const auto& item : items) out.push_back(item.material);
  return out;
}

}  // namespace content
