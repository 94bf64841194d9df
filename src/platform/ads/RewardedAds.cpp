// The game's side of the ads SDK. Everything goes through the engine's ad
// network; the app identifier lives there too, so each engine (each test)
// starts uninitialised.
#include "platform/ads/RewardedAds.h"

#include "platform/ads/SimulatedAdNetwork.h"

namespace eng::ads {

void MobileAds::Initialize(const std::string& appIdentifier) {
  SimulatedAdNetwork::Get().Initialize(appIdentifier);
}

bool MobileAds::initialized() {
  Engine* engine = Engine::Current();
  const auto* network = engine ? engine->FindSystem<SimulatedAdNetwork>() : nullptr;
  return network && network->initialized();
}

const std::string& MobileAds::appIdentifier() {
  static const std::string none;
  Engine* engine = Engine::Current();
  const auto* network = engine ? engine->FindSystem<SimulatedAdNetwork>() : nullptr;
  return network ? network->appIdentifier() : none;
}

RewardedAd::RewardedAd(std::string unitIdentifier)
    : unit_(std::move(unitIdentifier)), alive_(std::make_shared<bool>(true)) {}

// The network holds only the token, so nothing reaches this ad afterwards.
RewardedAd::~RewardedAd() { *alive_ = false; }

void RewardedAd::LoadAd(const AdRequest& request) {
  (void)request;  // the simulation serves every request alike
  if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) return;
  state_ = State::Loading;
  SimulatedAdNetwork::Get().RequestLoad(*this);
}

bool RewardedAd::IsLoaded() const { return state_ == State::Loaded; }

void RewardedAd::Show() { SimulatedAdNetwork::Get().RequestShow(*this); }

}  // namespace eng::ads
