// The shop screen of the race scene, laid out in content/data/layout/shop.json:
// a SHOP button on the menu, the coin label, six tabs, a grid of item cards
// per tab (the item's icon, a price badge with a coin, a tick while worn),
// the video and close buttons, and the turning preview model standing in
// front of the race camera in the screen's open upper half. The cards are
// copies of the layout's card template, one per item of the catalogue
// (content/data/shop.json).
#pragma once

class GameManager;
class SkinController;

namespace content {

class Screens;
struct ShopCatalogue;

// Wires the shop's controls, makes its cards and the preview model; `player`
// is the player's runner's skin.
void WireShop(const Screens& ui, GameManager& gm, SkinController& player, const ShopCatalogue& catalogue);

}  // namespace content
