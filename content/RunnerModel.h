// The runners of the race scene: the player's and the four bots, each a
// CharMovement with its controller, body and contact volume, and a low-poly
// figure whose limbs RunnerPose moves; plus the runners' animation controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimGraph.h"
#include "platform/core/Node.h"
#include "platform/core/Math.h"

class CharMovement;
class GameManager;
class SkinController;

namespace content {

struct RunnerLook {
  eng::Vec4 shirt;
  eng::Vec4 shorts;
  eng::Vec4 skin;
};

// The runners' tables, from content/data/runners.json: their colours, the
// bots' names and the animation controllers of the runners and bystanders.
struct RunnerTables {
  std::vector<RunnerLook> looks;  // the player's, then one per bot
  eng::Vec4 details{1.0f};        // hair, eyes and shoes
  eng::Vec4 crown{1.0f};          // the leader's crown
  std::vector<std::string> listNameBot;
  std::shared_ptr<const eng::AnimGraph> runnerAnimGraph;
  std::shared_ptr<const eng::AnimGraph> bystanderAnimGraph;

  // Reads and checks `dataDir`/runners.json; throws ContentError.
  static RunnerTables Load(const std::string& dataDir);
  // The shipped tables (content::DataDir()), loaded on first use.
  static const RunnerTables& Shared();
};

// Every state the runner's triggers lead to, with its clip length.
std::shared_ptr<const eng::AnimGraph> RunnerAnimGraph();
// The finish bystanders' controller: "Idle", and "Cheer" on "win".
std::shared_ptr<const eng::AnimGraph> BystanderAnimGraph();

// A runner under `parent`; `bot` selects the steering.
CharMovement& MakeRunner(const std::string& name, eng::Node& parent, GameManager& director, bool bot,
                         const RunnerLook& look, eng::Node& smokeTemplate);

// A figure (Body, Head, arms, legs) under `model`, posed by RunnerPose.
void BuildFigure(eng::Node& model, const RunnerLook& look, float scale = 1.0f);

struct ShopCatalogue;

// The shop preview's controller: "IDLE", "idleTorun" to a run, "backIdle"
// and the five win celebrations, as the runner plays them.
std::shared_ptr<const eng::AnimGraph> PreviewAnimGraph();

// Gives a built figure under `model` every cosmetic item of the catalogue,
// all hidden (the authored look), and a SkinController on `owner` that knows
// them: the body renderer, the face, the hat and glasses holders.
SkinController& DressFigure(eng::Node& owner, eng::Node& model, const ShopCatalogue& catalogue);

// The shop's turning preview: a dressed figure whose controller has inShop
// set; its animated part is the child "Model".
SkinController& MakeShopPreview(const std::string& name, eng::Node* parent, const ShopCatalogue& catalogue);

}  // namespace content
