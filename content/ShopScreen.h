// The shop screen of the race scene: a SHOP button on the menu, the coin
// label, six tabs, a grid of item cards per tab (the item's icon, a price
// badge with a coin, a tick while worn), the video and close buttons, and the
// turning preview model standing in front of the race camera in the screen's
// open upper half. Built from the catalogue (content/data/shop.json).
#pragma once

namespace eng {
class Node;
}
class GameManager;
class SkinController;

namespace content {

struct ShopCatalogue;

// Builds the screen under `canvas` (hidden until BtnShop is pressed) and the
// preview model; `player` is the player's runner's skin.
void BuildShop(eng::Node& canvas, GameManager& gm, SkinController& player, const ShopCatalogue& catalogue);

}  // namespace content
