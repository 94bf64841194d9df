// The game's side of the ads SDK. Everything goes through the engine's ad
// network; the app identifier lives there too, so each engine (each test)
// starts uninitialised.
#include "platform/ads/RewardVideo.h"

#include "platform/ads/SimulatedAdNetwork.h"

namespace eng::ads {

void RewardVideoSdk::Initialize(const std::string& appIdentifier) {
  SimulatedAdNetwork::Get().Initialize(appIdentifier);
}

bool RewardVideoSdk::initialized() {
  Engine* engine = Engine::Current();
  const auto* network = engine ? engine->FindSystem<SimulatedAdNetwork>() : nullptr;
  return network && network->initialized();
}

const std::string& RewardVideoSdk::appIdentifier() {
  static const std::string none;
  Engine* engine = Engine::Current();
  const auto* network = engine ? engine->FindSystem<SimulatedAdNetwork>() : nullptr;
  return network ? network->appIdentifier() : none;
}

RewardVideo::RewardVideo(std::string unitIdentifier)
    : unit_(std::move(unitIdentifier)), alive_(std::make_shared<bool>(true)) {}

// The network holds only the token, so nothing reaches this ad afterwards.
RewardVideo::~RewardVideo() { *alive_ = false; }

void RewardVideo::Fetch(const VideoRequest& request) {
  (void)request;  // the simulation serves every request alike
  if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) return;
  state_ = State::Loading;
  SimulatedAdNetwork::Get().RequestLoad(*this);
}

bool RewardVideo::IsReady() const { return state_ == State::Loaded; }

void RewardVideo::Show() { SimulatedAdNetwork::Get().RequestShow(*this); }

}  // namespace eng::ads
