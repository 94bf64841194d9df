#include "content/RaceScene.h"

#include "ads/AdService.h"
#include "content/CountdownPunch.h"
#include "content/CrownOnHead.h"
#include "content/DustPuff.h"
#include "content/HideWhileShown.h"
#include "content/FinishBanner.h"
#include "content/FinishedScenery.h"
#include "content/GoSign.h"
#include "content/KeyboardRun.h"
#include "content/MiniMapFill.h"
#include "content/MiniMapSpread.h"
#include "content/ScreenMotion.h"
#include "content/LevelScreen.h"
#include "content/PlayerRing.h"
#include "content/RankSwatches.h"
#include "content/RaceEffects.h"
#include "content/RunnerModel.h"
#include "content/ScreenText.h"
#include "content/SettingSwitches.h"
#include "content/SettingsCaption.h"
#include "content/Shapes.h"
#include "content/ShopCatalogue.h"
#include "content/ShopScreen.h"
#include "content/Sounds.h"
#include "content/TrackScene.h"
#include "content/UiKit.h"
#include "menus/SkinController.h"
#include "menus/SoundController.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SightKeeper.h"
#include "platform/core/Visual.h"
#include "platform/path/PathHolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "race/BestTimes.h"
#include "race/GameManager.h"
#include "race/GhostRunner.h"
#include "race/RaceClock.h"
#include "runners/AnimationController.h"
#include "runners/ButtonControll.h"
#include "runners/CameraFollow.h"
#include "runners/WaypointPathBuilder.h"
#include "track/LevelController.h"

namespace content {

void SetExecutionOrder() {
  eng::ExecutionOrder::Set<TimePlay>(-110);
  eng::ExecutionOrder::Set<GameData>(-100);
  eng::ExecutionOrder::Set<LevelController>(-50);
  eng::ExecutionOrder::Set<GameManager>(-40);
  // The leader's cone follows the head once the pose of the frame is set.
  eng::ExecutionOrder::Set<CrownOnHead>(10);
  // After the camera has followed: the ring goes under the posed body, then
  // the camera's sight of the player is tested.
  eng::ExecutionOrder::Set<RingUnderBody>(20);
  eng::ExecutionOrder::Set<eng::SightKeeper>(30);
  // FINISH! is placed on the picture the camera has come to this frame.
  eng::ExecutionOrder::Set<FinishBanner>(25);
  // The race clock notes where the player got to this frame.
  eng::ExecutionOrder::Set<RaceClock>(22);
  // The ghost replays the ticks the clock has counted.
  eng::ExecutionOrder::Set<GhostRunner>(23);
  // The screens' words go into the player's language after every label is set.
  eng::ExecutionOrder::Set<content::ScreenText>(1000);
}

namespace {

// Shows the coin balance of the profile on the menu.
class CoinCounter : public eng::ComponentT<CoinCounter> {
 public:
  eng::Ref<eng::Text> label;
  void OnAfterFrame() override {
    if (label && GameData::Instance) label->text = std::to_string(GameData::Instance->GetCoin());
  }
};

// The volume sliders show the stored volumes when the scene starts.
class VolumeSliders : public eng::ComponentT<VolumeSliders> {
 public:
  eng::Ref<eng::Slider> sound, music;
  void OnBeforeFirstFrame() override {
    if (!GameData::Instance) return;
    if (sound) sound->SetValueQuietly(profile::PlayableVolume(GameData::Instance->GetSound()));
    if (music) music->SetValueQuietly(profile::PlayableVolume(GameData::Instance->GetMusic()));
  }
};

// The menu: play, how to play, settings, coins.
void WireMenu(const Screens& ui, GameManager& gm) {
  gm.panelStartGame = &ui.Get("PanelStartGame", "the menu");
  gm.btnStart = &ui.Get("BtnStart", "the play button");
  ui.Get<eng::Button>("BtnHowToPlay", "the tutorial button").whenClicked.push_back([&gm] {
    gm.CheckShowTut(true);
    if (gm.panelHowToPlay) gm.panelHowToPlay->SetOn(true);
  });
  ui.Get<eng::Button>("BtnStart", "the play button").whenClicked.push_back([&gm] { gm.LoadNext(); });
  eng::Ref<eng::Node> settingsRef(&ui.Get("PanelSetting", "the settings"));
  ui.Get<eng::Button>("BtnSettings", "the settings button").whenClicked.push_back([&gm, settingsRef] {
    gm.CheckIsEnd(true);
    gm.PauseGame(true);
    if (settingsRef) settingsRef->SetOn(true);
  });
  gm.panelStartGame->AddComponent<CoinCounter>().label = &ui.Get<eng::Text>("TxtMenuCoin", "the coin balance");
}

// The race HUD: level label, mini-map, pause, the hold-to-run button.
void WireHud(const Screens& ui, GameManager& gm) {
  gm.panelInGame = &ui.Get("PanelInGame", "the race HUD");
  gm.txtLV = &ui.Get<eng::Text>("TxtLevel", "the level label");
  gm.posStart = &ui.Get("PosStart", "the mini-map's start");
  gm.posEnd = &ui.Get("PosEnd", "the mini-map's finish");
  gm.listPlayerMiniMap.clear();
  for (int k = 0; k < 5; ++k)
    gm.listPlayerMiniMap.emplace_back(&ui.Get("Marker" + std::to_string(k), "a racer's mini-map marker"));

  eng::Ref<eng::Node> settingsRef(&ui.Get("PanelSetting", "the settings"));
  ui.Get<eng::Button>("BtnPause", "the pause button").whenClicked.push_back([&gm, settingsRef] {
    gm.PauseGame(true);
    if (settingsRef) settingsRef->SetOn(true);
  });

  auto& hold = ui.Get<eng::Button>("BtnControll", "the hold-to-run button");
  auto& latch = hold.node().AddComponent<ButtonControll>();
  latch.gameManager = &gm;
  eng::Ref<ButtonControll> latchRef(&latch);
  hold.whenPressed.push_back([latchRef] {
    if (latchRef) latchRef->OnPointerDown();
  });
  hold.whenReleased.push_back([latchRef] {
    if (latchRef) latchRef->OnPointerUp();
  });
  hold.node().AddComponent<KeyboardRun>().button = &latch;
  gm.btnControll = &hold.node();

  gm.panelCountDown = &ui.Get("PanelCountDown", "the countdown");
  gm.txtCountDown = &ui.Get<eng::Text>("TxtCountDown", "the countdown's number");
  auto& go = ui.Get("UI", "the screens' canvas").AddComponent<GoSign>();
  go.countDown = gm.panelCountDown.get();
  go.digits = gm.txtCountDown.get();
  go.sign = &ui.Get("TxtGo", "the GO! sign");
  auto& punch = ui.Get("UI", "the screens' canvas").AddComponent<CountdownPunch>();
  punch.countDown = gm.panelCountDown.get();
  punch.digits = gm.txtCountDown.get();
  punch.go = &ui.Get<eng::Text>("TxtGo", "the GO! sign");
  punch.tick = SoundBank::Shared().tick;
  punch.goSound = SoundBank::Shared().go;
  auto& effects = eng::NewObject("RaceEffects").AddComponent<RaceEffects>();
  effects.goSign = &ui.Get("TxtGo", "the GO! sign");
  ui.Get("UI", "the screens' canvas").AddComponent<FinishBanner>().banner = &ui.Get("TxtFinish", "the finish banner");
}

// The way in: the tutorial and the name entry.
void WireWayIn(const Screens& ui, GameManager& gm) {
  gm.panelHowToPlay = &ui.Get("PanelHowToPlay", "the tutorial");
  ui.Get<eng::Button>("BtnCloseTut", "the tutorial's close button").whenClicked.push_back([&gm] {
    if (gm.panelHowToPlay) gm.panelHowToPlay->SetOn(false);
    gm.ShowPanelName();
  });
  gm.panelName = &ui.Get("PanelName", "the name entry");
  gm.txtNamePlayer = ui.Get<eng::TextInput>("InputName", "the name entry's field").textLabel;
  ui.Get<eng::Button>("BtnConfirmName", "the name entry's button").whenClicked.push_back([&gm] { gm.SetNamePlayer(); });
}

void WireResult(const Screens& ui, GameManager& gm) {
  gm.panelEnd = &ui.Get("PanelEnd", "the result screen");
  gm.panelEnd->AddComponent<HideWhileShown>().hidden = &ui.Get("PanelInGame", "the race HUD");
  gm.objWin = &ui.Get("ObjWin", "the win title");
  gm.objLose = &ui.Get("ObjLose", "the lose title");
  gm.leaderBoard = &ui.Get<eng::UIRect>("LeaderBoard", "the leaderboard");
  // A row for each racer there can be: the player and four bots.
  for (int k = 0; k < 5; ++k) {
    const std::string row = "Rank" + std::to_string(k);
    gm.listRank.push_back({&ui.Get(row, "a leaderboard row"), &ui.Below(row, "Highlight", "the player's row mark"),
                           &ui.Below<eng::Text>(row, "Label", "a leaderboard row's text")});
  }
  auto& swatches = gm.leaderBoard->node().AddComponent<RankSwatches>();
  swatches.board = &gm;
  for (int k = 0; k < 5; ++k)
    swatches.swatches.emplace_back(
        &ui.Below<eng::Image>("Rank" + std::to_string(k), "Swatch", "a leaderboard row's colour dot"));
  gm.txtBonusCoin = &ui.Get("TxtBonusCoin", "the bonus");
  gm.txtCoin = &ui.Get<eng::Text>("TxtCoin", "the coin balance");
  auto click = [&ui](const std::string& name, std::function<void()> action) {
    auto& button = ui.Get<eng::Button>(name, "a result screen button");
    button.whenClicked.push_back(std::move(action));
    return &button.node();
  };
  gm.btnNext = click("BtnNext", [&gm] { gm.NextRace(); });
  gm.btnReplay = click("BtnReplay", [&gm] { gm.Replay(); });
  gm.btnWatchAdd = click("BtnWatchAdd", [&gm] { gm.WatchVideoAds(); });
  auto& best = gm.node().AddComponent<BestTimes>();
  best.txtTime = &ui.Get<eng::Text>("TxtRaceTime", "the race time");
  best.objNewBest = &ui.Get("TxtNewBest", "the new best sign");
  for (const char* star : {"ResultStar1", "ResultStar2", "ResultStar3"})
    best.listStar.emplace_back(&ui.Get<eng::Image>(star, "a result star"));
  gm.bestTimes = &best;
  click("BtnHome", [&gm] { gm.GoHome(); });
}

// Volumes, resume and home; opened from the menu (no race to resume) or by
// the HUD's pause button.
void WireSettings(const Screens& ui, GameManager& gm) {
  auto& sound = ui.Get<eng::Slider>("SliderSound", "the sound volume");
  auto& music = ui.Get<eng::Slider>("SliderMusic", "the music volume");
  gm.sliderSound = &sound;
  gm.sliderMusic = &music;
  auto& shown = ui.Get("UI", "the screens' canvas").AddComponent<VolumeSliders>();
  shown.sound = &sound;
  shown.music = &music;
  eng::Ref<eng::Slider> soundRef(&sound), musicRef(&music);
  sound.whenMoved.push_back([&gm, soundRef](float) {
    if (soundRef) gm.ChangeVolumeSound(*soundRef);
  });
  music.whenMoved.push_back([&gm, musicRef](float) {
    if (musicRef) gm.ChangeVolumeMusic(*musicRef);
  });
  eng::Ref<eng::Node> panelRef(&ui.Get("PanelSetting", "the settings"));
  auto& caption = panelRef->AddComponent<SettingsCaption>();
  caption.title = &ui.Below<eng::Text>("CardSetting", "Caption", "the settings' title");
  caption.closeCaption = &ui.Below<eng::Text>("BtnResume", "Label", "the resume button's caption");
  ui.Get<eng::Button>("BtnResume", "the resume button").whenClicked.push_back([&gm, panelRef] {
    if (panelRef) panelRef->SetOn(false);
    gm.PauseGame(false);
    gm.ExitSetting();
  });
  ui.Get<eng::Button>("BtnSettingHome", "the settings' home button").whenClicked.push_back([&gm] { gm.GoHome(); });
}

void WirePopups(const Screens& ui, GameManager& gm) {
  gm.panelPopUp = &ui.Get("PanelPopUp", "the popups' backdrop");
  auto on = [&ui](const std::string& name, std::function<void()> action) {
    ui.Get<eng::Button>(name, "a popup button").whenClicked.push_back(std::move(action));
  };
  auto close = [&gm](eng::Node& popupNode) {
    eng::Ref<eng::Node> popup(&popupNode);
    return [&gm, popup] {
      if (popup) popup->SetOn(false);
      if (gm.panelPopUp) gm.panelPopUp->SetOn(false);
    };
  };
  gm.popUpQuit = &ui.Get("PopUpQuit", "the quit popup");
  on("BtnQuitYes", [&gm] { gm.Quit(); });
  on("BtnQuitNo", close(*gm.popUpQuit));
  gm.popUpFinish = &ui.Get("PopUpFinish", "the every-level-finished popup");
  gm.popUpFinish->AddComponent<FinishedScenery>();
  on("BtnRestartLevels", [&gm] { gm.ResetDataLevel(); });
  on("BtnStepBack", [&gm] { gm.NoReStore(); });
  gm.popUpRate = &ui.Get("PopUpRate", "the rate popup");
  on("BtnRate", [&gm] { gm.RateApp(); });
  on("BtnRateLater", close(*gm.popUpRate));
  gm.popUpNotCoin = &ui.Get("PopUpNotCoin", "the not-enough-coins popup");
  on("BtnNotCoinOk", close(*gm.popUpNotCoin));
  gm.popUpError = &ui.Get("PopUpError", "the no-video popup");
  on("BtnErrorOk", close(*gm.popUpError));
}

// What the back key closes, topmost first, by pressing the screen's own way
// out as a player would.
void WireBackKey(const Screens& ui, GameManager& gm) {
  static const std::pair<const char*, const char*> kSteps[] = {
      {"PopUpQuit", "BtnQuitNo"},       {"PopUpNotCoin", "BtnNotCoinOk"}, {"PopUpError", "BtnErrorOk"},
      {"PopUpRate", "BtnRateLater"},    {"PopUpFinish", "BtnStepBack"},   {"PanelSetting", "BtnResume"},
      {"PanelLevel", "BtnCloseLevels"}, {"PanelShop", "BtnCloseShop"},    {"PanelHowToPlay", "BtnCloseTut"}};
  for (const auto& [screen, way] : kSteps) {
    eng::Ref<eng::Button> button(&ui.Get<eng::Button>(way, "a way out for the back key"));
    gm.backSteps.push_back({&ui.Get(screen, "a screen the back key closes"), [button] {
                              if (!button || !button->acceptsInput || !button->node().isLive()) return;
                              const auto actions = button->whenClicked;  // they may add or drop handlers
                              for (const auto& action : actions) action();
                            }});
  }
}

void BuildSound() {
  auto& o = eng::NewObject("SoundController");
  o.AddComponent<eng::SoundEmitter>();
  auto& sound = o.AddComponent<SoundController>();
  auto& music = eng::NewObject("Music", &o);
  auto& musicSource = music.AddComponent<eng::SoundEmitter>();
  musicSource.loop = true;
  sound.audioMusic = &musicSource;
  const SoundBank& bank = SoundBank::Shared();
  sound.carbreak = bank.carbreak;
  sound.click = bank.click;
  sound.jump = bank.jump;
  sound.water = bank.water;
  sound.win = bank.win;
  sound.listClipBG = bank.music;
}

void BuildScene(const Settings& settings, const TrackProvider& track) {
  eng::NewObject("TimePlay").AddComponent<TimePlay>();
  eng::NewObject("GameData").AddComponent<GameData>();
  auto& gmObject = eng::NewObject("GameManager");
  auto& gm = gmObject.AddComponent<GameManager>();
  gm.storePagePrefix = settings.storePagePrefix;
  AdService::adsAppIdentifier = settings.adsAppIdentifier;
  AdService::rewardedAdUnitIdentifier = settings.rewardedAdUnitIdentifier;
  eng::NewObject("AdService").AddComponent<AdService>();
  BuildSound();

  // The world.
  auto& ground = eng::NewObject("Ground");
  // Behind the start only: the segments bring their own ground, with the
  // river and the jumps' trenches below this height.
  AddShape(ground, eng::Shape::Box, {0, -0.08f, -58}, {400, 0.1f, 124}, {0.202f, 0.527f, 0.102f, 1});  // #7cc05a

  AddTrack(track ? track() : SourceOf(TrackLibrary::Shared()));

  auto& paths = eng::NewObject("Paths");
  auto& playerPath = eng::NewObject("PathPlayer", &paths);
  auto& playerCreator = playerPath.AddComponent<eng::PathHolder>();
  playerPath.AddComponent<WaypointPathBuilder>().closedLoop = false;
  auto& pathTemplate = eng::NewObject("PathTemplate", &paths);
  pathTemplate.AddComponent<eng::PathHolder>();
  pathTemplate.AddComponent<WaypointPathBuilder>().closedLoop = false;
  gm.pathMoveTemp = &pathTemplate;

  // A dust puff for the run cycle, copied under the runner's model: its
  // particles stay where the foot was.
  auto& smoke = eng::NewObject("Smoke");
  smoke.SetPositionInParent({0, 0, -0.15f});
  smoke.AddComponent<DustPuff>();
  smoke.SetOn(false);

  auto& runners = eng::NewObject("Runners");
  const RunnerTables& runnerTables = RunnerTables::Shared();
  const std::vector<RunnerLook>& looks = runnerTables.looks;
  gm.listNameBot = runnerTables.listNameBot;
  auto& player = MakeRunner("Player", runners, gm, false, looks[0], smoke);
  eng::Node& ring = AddPlayerRing(player.node(), looks[0].shirt);
  player.path = &playerCreator;
  gm.character = &player;
  for (int k = 1; k <= 4; ++k)
    gm.listBot.emplace_back(&MakeRunner("Bot" + std::to_string(k), runners, gm, true, looks[k], smoke));

  auto& camera = eng::NewObject("RaceCamera");
  camera.SetTag("RaceCamera");
  auto& lens = camera.AddComponent<eng::Camera>();
  // A sky from #9fd6ff at the horizon (where the fog melts the far edge into
  // it) up to #5aa9f0.
  lens.fogColor = {0.624f, 0.839f, 1.0f, 1.0f};
  lens.clearColor = lens.fogColor;
  lens.skyColor = {0.353f, 0.663f, 0.941f, 1.0f};
  // The camera looks down on the race, so its picture never reaches the far
  // edge where the sky shows: the haze starts just past the runners and
  // thickens towards the top of the picture, the ground there about 22 units
  // away upright and 13 sideways, which melts the distance into the sky's
  // horizon colour.
  lens.fogStart = 7.0f;
  lens.fogEnd = 26.0f;
  // Under an overpass or behind a bus the player would vanish: what is in the
  // way turns see-through instead, and the player's outline shows meanwhile.
  auto& sight = camera.AddComponent<eng::SightKeeper>();
  sight.subject = &player.node();
  {
    eng::Node& model = *player.node().FindDescendant("Model");
    auto point = [&model](const char* part, eng::Vec3 offset) {
      return eng::SightKeeper::Point{model.FindDescendant(part), offset};
    };
    sight.points = {point("Head", {0, 0, 0}),      point("Body", {0, 0.1f, 0}),   point("Body", {0, -0.2f, 0}),
                    point("LegL", {0, -0.36f, 0}), point("LegR", {0, -0.36f, 0}), {&ring, {0, 0.08f, 0}}};
    sight.groundProbe = model.FindDescendant("Body");
    const eng::Vec4 shirt = looks[0].shirt;
    sight.silhouetteColor = eng::Vec4(glm::min(eng::Vec3(shirt) * 1.4f + 0.15f, eng::Vec3(1.0f)), 0.6f);
  }
  // The bots keep pace with the player: each fades whole, seen coming.
  for (const auto& bot : gm.listBot) sight.movers.emplace_back(&bot->node());
  if (auto* under = ring.GetComponent<RingUnderBody>()) under->ground = &sight;
  // Close behind the start: the racers stand just above the menu's buttons.
  camera.SetPositionInParent(eng::Vec3(0.7f, 5.2f, -1.8f));
  // The race keeps this pitch: the camera follows the player by position alone.
  camera.SetRotationInParent(glm::angleAxis(42.0f * eng::kDeg2Rad, eng::Vec3(1, 0, 0)));
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.character = &player;
  follow.SetEnabled(false);
  gm.raceCamera = &camera;

  // The screens, from the layout files; the behaviour is wired by name.
  const Screens screens = BuildScreens(Layout::Shared(), [&gm, &player](const Screens& ui) {
    WireSettings(ui, gm);
    WireMenu(ui, gm);
    WireHud(ui, gm);
    WireWayIn(ui, gm);
    WireResult(ui, gm);
    WirePopups(ui, gm);
    WireSettingSwitches(ui);
    WireShop(ui, gm, *player.node().GetComponent<SkinController>(), ShopCatalogue::Shared());
  });
  WireLevelScreen(screens);
  // Every language's strings are read (and checked) before the first frame.
  for (const Language& language : kLanguages) ScreenStrings::Shared(language.code);
  eng::NewObject("ScreenText").AddComponent<ScreenText>();
  WireBackKey(screens, gm);
  WireScreenMotion(screens, eng::NewObject("ScreenMotion"));

  player.playerMiniMap = gm.listPlayerMiniMap[0];
  {
    auto& clock = eng::NewObject("RaceClock").AddComponent<RaceClock>();
    clock.runButton = gm.btnControll;
    clock.player = &player;
    // The race is over once the first finisher has disarmed the finish; a
    // director gone with its scene ends nothing.
    clock.raceOver = [director = eng::Ref<GameManager>(&gm)] { return director && !director->FinishArmed(); };
    gm.bestTimes->clock = &clock;
    // The ghost of the best run: the player's figure, see-through and without a shadow.
    auto& ghostObject = eng::NewObject("Ghost", &runners);
    auto& model = eng::NewObject("Model", &ghostObject);
    auto& animator = model.AddComponent<eng::AnimPlayer>();
    animator.controller = PreviewAnimGraph();
    BuildFigure(model, looks[0]);
    std::vector<eng::Visual*> parts;
    model.GetComponentsBelow(parts);
    for (eng::Visual* part : parts) {
      part->color.a = 0.38f;
      part->castShadow = false;
    }
    auto& ghost = ghostObject.AddComponent<GhostRunner>();
    ghost.clock = &clock;
    ghost.animator = &animator;
  }
  {
    auto& fill = screens.Get("MiniMapFill", "the mini-map's fill").AddComponent<MiniMapFill>();
    fill.start = &screens.Get("PosStart", "the mini-map's start");
    fill.marker = gm.listPlayerMiniMap[0];
    screens.Get("MiniMap", "the mini-map").AddComponent<MiniMapSpread>().markers = gm.listPlayerMiniMap;
  }
  for (size_t k = 0; k < 4; ++k) gm.listBot[k]->playerMiniMap = gm.listPlayerMiniMap[k + 1];
  if (auto* events = player.node().GetComponentBelow<AnimationController>())
    events->btnCtrl = gm.btnControll->GetComponent<ButtonControll>();
}

}  // namespace

void RegisterScenes(eng::Engine& engine, const Settings& settings, TrackProvider track) {
  engine.app.SetIdentifier(settings.applicationIdentifier);
  auto& adNetwork = engine.GetSystem<eng::ads::SimulatedAdNetwork>();
  adNetwork.loadSeconds = settings.adLoadSeconds;
  adNetwork.videoSeconds = settings.adVideoSeconds;
  adNetwork.failEveryLoad = settings.adLoadFails;
  SetExecutionOrder();
  engine.RegisterScene(kRaceScene, [settings, track] { BuildScene(settings, track); });
}

}  // namespace content
