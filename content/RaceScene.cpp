#include "content/RaceScene.h"

#include "platform/core/Engine.h"

namespace content {

void RegisterScenes(eng::Engine& engine, const Settings& settings) {
  engine.app.SetIdentifier(settings.applicationIdentifier);
  engine.RegisterScene(kRaceScene, [] {
    auto& camera = eng::NewObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPosition({0.0f, 10.5f, 0.0f});
  });
}

}  // namespace content
