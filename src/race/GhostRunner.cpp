/*
 * Replays a stored run, driven by frame time. The start step parses the profile's text into run_
 * and sets loaded_; without that the frame step does nothing. Each frame then turns the summed
 * seconds into a tick and the tick into a position.
 */
#include "race/GhostRunner.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "profile/GameData.h"
#include "race/RaceClock.h"
#include "track/LevelController.h"

void GhostRunner::OnBeforeFirstFrame() {
  // Hidden first, so each early return below leaves the ghost out of sight.
  node().SetOn(false);
  GameData* data = GameData::Instance.get();
  const LevelController* catalogue = LevelController::instance.get();
  if (!data || !catalogue || !data->GetGhost()) return;
  const int level = catalogue->RacedLevel();
  const std::string text = data->GetBestRun(level);
  if (text.empty()) return;
  std::string why;
  std::optional<RunTimeline> run = RunTimeline::Parse(text, &why);
  if (!run) {
    eng::Log("best run of level " + std::to_string(level + 1) + " dropped: " + why);
    data->EraseBestRun(level);
    return;
  }
  run_ = std::move(*run);
  loaded_ = true;
  node().SetPosition(run_.At(0));
  node().SetOn(true);
}

void GhostRunner::Face(const eng::Vec3& from, const eng::Vec3& to) {
  const eng::Vec3 d = to - from;
  if (d.x * d.x + d.z * d.z < 1e-8f) return;
  node().SetRotation(glm::angleAxis(std::atan2(d.x, d.z), eng::Vec3(0, 1, 0)));
}

void GhostRunner::OnFrame() {
  if (!loaded_ || !clock || !clock->started() || finished()) return;
  const float dt = eng::FrameSeconds();
  if (dt <= 0.0f) return;
  seconds_ += dt;
  // Rounding the running total, not each frame's step, keeps rounding errors from adding up.
  tick_ = std::min(run_.endTick(), static_cast<int>(std::lround(seconds_ * RunTimeline::kTicksPerSecond)));
  const eng::Vec3 from = node().position();
  const eng::Vec3 to = run_.At(tick_);
  // On the last tick finished() is already true, so moving turns false and the idle trigger can
  // fire.
  const bool moving = eng::Distance(from, to) > 1e-4f && !finished();
  Face(from, to);
  node().SetPosition(to);
  if (moving != moving_ && animator) animator->FireTrigger(moving ? "idleTorun" : "backIdle");
  moving_ = moving;
}
