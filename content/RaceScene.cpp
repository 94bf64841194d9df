#include "content/RaceScene.h"

#include "ads/AdService.h"
#include "content/KeyboardRun.h"
#include "content/RunnerModel.h"
#include "content/Shapes.h"
#include "content/ShopCatalogue.h"
#include "content/ShopScreen.h"
#include "content/Sounds.h"
#include "content/TrackScene.h"
#include "content/UiKit.h"
#include "menus/SkinController.h"
#include "menus/SoundController.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "platform/path/PathHolder.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "race/GameManager.h"
#include "runners/AnimationController.h"
#include "runners/ButtonControll.h"
#include "runners/CameraFollow.h"
#include "runners/WaypointPathBuilder.h"
#include "track/LevelController.h"

namespace content {

using eng::Vec2;
using namespace ui;
namespace pal = ui::palette;

void SetExecutionOrder() {
  eng::ExecutionOrder::Set<TimePlay>(-110);
  eng::ExecutionOrder::Set<GameData>(-100);
  eng::ExecutionOrder::Set<LevelController>(-50);
  eng::ExecutionOrder::Set<GameManager>(-40);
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
    if (sound) sound->SetValueQuietly(GameData::Instance->GetSound());
    if (music) music->SetValueQuietly(GameData::Instance->GetMusic());
  }
};

eng::Node& Backdrop(const std::string& name, eng::Node& parent) {
  auto& o = Fill(name, parent);
  Paint(o, RoundRect(pal::kBackdrop, 0));
  return o;
}

// The menu: title, play, how to play, settings, coins.
void BuildMenu(eng::Node& canvas, GameManager& gm, eng::Node& settings) {
  auto& menu = Fill("PanelStartGame", canvas);
  gm.panelStartGame = &menu;
  auto& titleBand = Rect("TitleBand", menu, {0.5f, 0.82f}, {0, 0}, {980, 330});
  Paint(titleBand, RoundRect(eng::Color::Hex(0x1B2433, 0.72f), 60), false);
  Label("Title", titleBand, {0.5f, 0.62f}, {0, 0}, {940, 170}, "CROSSING RUSH", 118, pal::kGold);
  Label("Subtitle", titleBand, {0.5f, 0.22f}, {0, 0}, {940, 90}, "Hold to run. Release to stop.", 54, pal::kWhite);

  auto& start = MakeButton("BtnStart", menu, {0.5f, 0.3f}, {0, 0}, {640, 210}, "PLAY", pal::kPrimary,
                           [&gm] { gm.LoadNext(); }, "play", 96);
  gm.btnStart = &start.node();
  MakeButton("BtnHowToPlay", menu, {0.5f, 0.185f}, {0, 0}, {560, 140}, "HOW TO PLAY", pal::kSecondary,
             [&gm] {
               gm.CheckShowTut(true);
               if (gm.panelHowToPlay) gm.panelHowToPlay->SetOn(true);
             });
  eng::Ref<eng::Node> settingsRef(&settings);
  MakeButton("BtnSettings", menu, {0.0f, 1.0f}, {110, -110}, {150, 150}, "", pal::kSecondary,
             [&gm, settingsRef] {
               gm.CheckIsEnd(true);
               gm.PauseGame(true);
               if (settingsRef) settingsRef->SetOn(true);
             },
             "gear");
  auto& coins = Rect("CoinBadge", menu, {1.0f, 1.0f}, {-200, -110}, {320, 120});
  Paint(coins, RoundRect(eng::Color::Hex(0x1B2433, 0.72f), 60), false);
  Paint(Rect("CoinIcon", coins, {0.0f, 0.5f}, {62, 0}, {76, 76}), RoundRect(eng::Color{0, 0, 0, 0}, 0, "coin", pal::kGold), false);
  auto& coinText = Label("TxtMenuCoin", coins, {0.5f, 0.5f}, {40, 0}, {200, 100}, "0", 64, pal::kWhite);
  menu.AddComponent<CoinCounter>().label = &coinText;
}

// The race HUD: level label, mini-map, pause, the hold-to-run button.
void BuildHud(eng::Node& canvas, GameManager& gm, eng::Node& settings) {
  auto& hud = Fill("PanelInGame", canvas);
  gm.panelInGame = &hud;
  gm.txtLV = &Label("TxtLevel", hud, {0.5f, 1.0f}, {0, -90}, {600, 110}, "Level1", 76, pal::kWhite);

  auto& bar = Rect("MiniMap", hud, {0.5f, 1.0f}, {0, -190}, {880, 40});
  Paint(bar, RoundRect(eng::Color::Hex(0xFFFFFF, 0.65f), 20), false);
  auto& from = Rect("PosStart", bar, {0.5f, 0.5f}, {-420, 0}, {36, 80});
  Paint(from, RoundRect(pal::kInk, 10), false);
  auto& to = Rect("PosEnd", bar, {0.5f, 0.5f}, {420, 0}, {60, 80});
  Paint(to, RoundRect(pal::kGold, 10, "star", pal::kInk), false);
  gm.posStart = &from;
  gm.posEnd = &to;
  const eng::Color markerColors[] = {eng::Color::Hex(0x2E8BEA), eng::Color::Hex(0xE5484D),
                                     eng::Color::Hex(0x2FB84F), eng::Color::Hex(0x9B5DE5),
                                     eng::Color::Hex(0xF2A33A)};
  // The bots' markers first, so the player's is drawn on top of them.
  gm.listPlayerMiniMap.resize(5);
  for (int k : {1, 2, 3, 4, 0}) {
    const float side = k == 0 ? 64.0f : 52.0f;
    auto& marker = Rect("Marker" + std::to_string(k), bar, {0.5f, 0.5f}, {-420, 0}, {side, side});
    Paint(marker, RoundRect(markerColors[k], 32), false);
    marker.SetOn(false);
    gm.listPlayerMiniMap[static_cast<size_t>(k)] = &marker;
  }

  eng::Ref<eng::Node> settingsRef(&settings);
  MakeButton("BtnPause", hud, {1.0f, 1.0f}, {-100, -90}, {130, 130}, "", pal::kSecondary,
             [&gm, settingsRef] {
               gm.PauseGame(true);
               if (settingsRef) settingsRef->SetOn(true);
             },
             "pause");

  auto& hold = MakeButton("BtnControll", hud, {0.5f, 0.0f}, {0, 260}, {380, 380}, "HOLD", pal::kPrimary, {},
                          "", 88);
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
  hold.node().SetOn(false);
  gm.btnControll = &hold.node();
  hud.SetOn(false);
}

void BuildCountDown(eng::Node& canvas, GameManager& gm) {
  auto& panel = Fill("PanelCountDown", canvas);
  Paint(panel, RoundRect(eng::Color::Hex(0x000000, 0.0f), 0), false);
  gm.txtCountDown = &Label("TxtCountDown", panel, {0.5f, 0.6f}, {0, 0}, {600, 500}, "3", 420, pal::kGold);
  gm.panelCountDown = &panel;
  panel.SetOn(false);
}

void BuildTutorial(eng::Node& canvas, GameManager& gm) {
  auto& panel = Backdrop("PanelHowToPlay", canvas);
  auto& card = Card("CardHowToPlay", panel, {920, 1180}, "HOW TO PLAY");
  card.SetOn(true);
  const char* lines[] = {"Hold the button to run.", "Let go to stop.", "Cars knock you down:",
                         "wait for a gap!", "Ride the raft over water.", "First to the flag wins!"};
  for (int i = 0; i < 6; ++i)
    Label("Line" + std::to_string(i), card, {0.5f, 1.0f}, {0, -250.0f - 120.0f * i}, {840, 110}, lines[i], 60);
  MakeButton("BtnCloseTut", card, {0.5f, 0.0f}, {0, 130}, {520, 150}, "GOT IT", pal::kPrimary, [&gm] {
    if (gm.panelHowToPlay) gm.panelHowToPlay->SetOn(false);
    gm.ShowPanelName();
  });
  gm.panelHowToPlay = &panel;
  panel.SetOn(false);
}

void BuildNameEntry(eng::Node& canvas, GameManager& gm) {
  auto& panel = Backdrop("PanelName", canvas);
  auto& card = Card("CardName", panel, {920, 720}, "YOUR NAME");
  card.SetOn(true);
  auto& input = MakeTextInput("InputName", card, {0.5f, 0.55f}, {0, 0}, {780, 140}, "Type your name");
  gm.txtNamePlayer = input.textLabel;
  MakeButton("BtnConfirmName", card, {0.5f, 0.0f}, {0, 130}, {520, 150}, "OK", pal::kPrimary,
             [&gm] { gm.SetNamePlayer(); });
  gm.panelName = &panel;
  panel.SetOn(false);
}

void BuildResult(eng::Node& canvas, GameManager& gm) {
  auto& panel = Backdrop("PanelEnd", canvas);
  gm.objWin = &Label("ObjWin", panel, {0.5f, 0.88f}, {0, 0}, {1000, 200}, "YOU WIN!", 150, pal::kGold).node();
  gm.objLose = &Label("ObjLose", panel, {0.5f, 0.88f}, {0, 0}, {1000, 200}, "YOU LOSE", 150, pal::kDanger).node();
  gm.objWin->SetOn(false);
  gm.objLose->SetOn(false);

  auto& board = Rect("LeaderBoard", panel, {0.5f, 0.56f}, {0, 0}, {877, 904});
  Paint(board, RoundRect(pal::kPanel, 48));
  gm.leaderBoard = board.GetComponent<eng::UIRect>();
  for (int k = 0; k < 5; ++k) {
    auto& row = Rect("Rank" + std::to_string(k), board, {0.5f, 1.0f}, {0, -100.0f - 170.0f * k}, {800, 150});
    auto& highlight = Fill("Highlight", row);
    Paint(highlight, RoundRect(eng::Color::Hex(0xFFE58A), 30), false);
    highlight.SetOn(false);
    auto& text = Label("Label", row, {0.5f, 0.5f}, {0, 0}, {740, 130}, "", 70, pal::kInk, eng::TextAlign::Left);
    (void)text;
    row.SetOn(false);
    gm.listRank.emplace_back(&row);
  }

  gm.txtBonusCoin = &Label("TxtBonusCoin", panel, {0.5f, 0.255f}, {0, 0}, {500, 100}, "+100", 80, pal::kGold).node();
  gm.txtBonusCoin->SetOn(false);
  auto& coins = Rect("CoinRow", panel, {0.5f, 0.2f}, {0, 0}, {420, 110});
  Paint(coins, RoundRect(eng::Color::Hex(0x1B2433, 0.8f), 55), false);
  Paint(Rect("CoinIcon", coins, {0.0f, 0.5f}, {60, 0}, {72, 72}), RoundRect(eng::Color{0, 0, 0, 0}, 0, "coin", pal::kGold), false);
  gm.txtCoin = &Label("TxtCoin", coins, {0.5f, 0.5f}, {40, 0}, {300, 100}, "0", 68, pal::kWhite);

  gm.btnNext = &MakeButton("BtnNext", panel, {0.5f, 0.0f}, {180, 200}, {400, 160}, "NEXT", pal::kPrimary,
                           [&gm] { gm.NextRace(); }, "next").node();
  gm.btnReplay = &MakeButton("BtnReplay", panel, {0.5f, 0.0f}, {180, 200}, {400, 160}, "REPLAY", pal::kWarning,
                             [&gm] { gm.Replay(); }, "replay").node();
  gm.btnNext->SetOn(false);
  gm.btnReplay->SetOn(false);
  gm.btnWatchAdd = &MakeButton("BtnWatchAdd", panel, {0.5f, 0.0f}, {-180, 200}, {400, 160}, "+300", pal::kSecondary,
                               [&gm] { gm.WatchVideoAds(); }, "video").node();
  MakeButton("BtnHome", panel, {0.0f, 1.0f}, {110, -110}, {150, 150}, "", pal::kSecondary, [&gm] { gm.GoHome(); },
             "home");
  gm.panelEnd = &panel;
  panel.SetOn(false);
}

// Volumes, resume and home; opened from the menu (no race to resume) or by
// the HUD's pause button.
eng::Node& BuildSettings(eng::Node& canvas, GameManager& gm) {
  auto& panel = Backdrop("PanelSetting", canvas);
  auto& card = Card("CardSetting", panel, {920, 1000}, "SETTINGS");
  card.SetOn(true);
  Label("LabelSound", card, {0.5f, 1.0f}, {0, -260}, {760, 90}, "Sound", 60, pal::kInk, eng::TextAlign::Left);
  auto& sound = MakeSlider("SliderSound", card, {0.5f, 1.0f}, {0, -350}, {760, 60});
  Label("LabelMusic", card, {0.5f, 1.0f}, {0, -460}, {760, 90}, "Music", 60, pal::kInk, eng::TextAlign::Left);
  auto& music = MakeSlider("SliderMusic", card, {0.5f, 1.0f}, {0, -550}, {760, 60});
  gm.sliderSound = &sound;
  gm.sliderMusic = &music;
  auto& shown = canvas.AddComponent<VolumeSliders>();
  shown.sound = &sound;
  shown.music = &music;
  eng::Ref<eng::Slider> soundRef(&sound), musicRef(&music);
  sound.whenMoved.push_back([&gm, soundRef](float) {
    if (soundRef) gm.ChangeVolumeSound(*soundRef);
  });
  music.whenMoved.push_back([&gm, musicRef](float) {
    if (musicRef) gm.ChangeVolumeMusic(*musicRef);
  });
  eng::Ref<eng::Node> panelRef(&panel);
  MakeButton("BtnResume", card, {0.5f, 0.0f}, {160, 140}, {380, 150}, "RESUME", pal::kPrimary, [&gm, panelRef] {
    if (panelRef) panelRef->SetOn(false);
    gm.PauseGame(false);
    gm.ExitSetting();
  });
  MakeButton("BtnSettingHome", card, {0.5f, 0.0f}, {-220, 140}, {300, 150}, "HOME", pal::kSecondary,
             [&gm] { gm.GoHome(); }, "home", 56);
  panel.SetOn(false);
  return panel;
}

void BuildPopups(GameManager& gm) {
  auto& canvas = Canvas("Popups", 10);
  auto& backdrop = Backdrop("PanelPopUp", canvas);
  backdrop.SetOn(false);
  gm.panelPopUp = &backdrop;
  auto close = [&gm](eng::Ref<eng::Node> popup) {
    return [&gm, popup] {
      if (popup) popup->SetOn(false);
      if (gm.panelPopUp) gm.panelPopUp->SetOn(false);
    };
  };
  auto message = [](eng::Node& card, const std::string& text) {
    Label("Message", card, {0.5f, 0.55f}, {0, 0}, {800, 200}, text, 64);
  };

  auto& quit = Card("PopUpQuit", canvas, {900, 640}, "QUIT?");
  message(quit, "Leave Crossing Rush?");
  MakeButton("BtnQuitYes", quit, {0.5f, 0.0f}, {-200, 120}, {340, 140}, "QUIT", pal::kDanger, [&gm] { gm.Quit(); });
  MakeButton("BtnQuitNo", quit, {0.5f, 0.0f}, {200, 120}, {340, 140}, "STAY", pal::kPrimary, close(&quit));
  gm.popUpQuit = &quit;

  auto& finish = Card("PopUpFinish", canvas, {900, 720}, "WELL DONE!");
  message(finish, "You finished every level!");
  MakeButton("BtnRestartLevels", finish, {0.5f, 0.0f}, {-200, 120}, {340, 140}, "RESTART", pal::kPrimary,
             [&gm] { gm.ResetDataLevel(); });
  MakeButton("BtnStepBack", finish, {0.5f, 0.0f}, {200, 120}, {340, 140}, "BACK", pal::kSecondary,
             [&gm] { gm.NoReStore(); });
  gm.popUpFinish = &finish;

  auto& rate = Card("PopUpRate", canvas, {900, 640}, "RATE US");
  message(rate, "Enjoying the race?");
  MakeButton("BtnRate", rate, {0.5f, 0.0f}, {-200, 120}, {340, 140}, "RATE", pal::kPrimary, [&gm] { gm.RateApp(); },
             "star");
  MakeButton("BtnRateLater", rate, {0.5f, 0.0f}, {200, 120}, {340, 140}, "LATER", pal::kSecondary, close(&rate));
  gm.popUpRate = &rate;

  auto& noCoin = Card("PopUpNotCoin", canvas, {900, 600}, "OOPS");
  message(noCoin, "Not enough coins.");
  MakeButton("BtnNotCoinOk", noCoin, {0.5f, 0.0f}, {0, 120}, {340, 140}, "OK", pal::kPrimary, close(&noCoin));
  gm.popUpNotCoin = &noCoin;

  auto& error = Card("PopUpError", canvas, {900, 600}, "NO VIDEO");
  message(error, "No video right now.");
  MakeButton("BtnErrorOk", error, {0.5f, 0.0f}, {0, 120}, {340, 140}, "OK", pal::kPrimary, close(&error));
  gm.popUpError = &error;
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
  AddShape(ground, eng::Shape::Box, {0, -0.08f, -58}, {400, 0.1f, 124}, {0.42f, 0.74f, 0.35f, 1});

  AddTrack(track ? track() : SourceOf(TrackLibrary::Shared()));

  auto& paths = eng::NewObject("Paths");
  auto& playerPath = eng::NewObject("PathPlayer", &paths);
  auto& playerCreator = playerPath.AddComponent<eng::PathHolder>();
  playerPath.AddComponent<WaypointPathBuilder>().closedLoop = false;
  auto& pathTemplate = eng::NewObject("PathTemplate", &paths);
  pathTemplate.AddComponent<eng::PathHolder>();
  pathTemplate.AddComponent<WaypointPathBuilder>().closedLoop = false;
  gm.pathMoveTemp = &pathTemplate;

  // A dust puff for the run cycle, copied under the runner's model.
  auto& smoke = eng::NewObject("Smoke");
  AddShape(smoke, eng::Shape::Sphere, {0, 0.06f, -0.15f}, {0.22f, 0.14f, 0.22f}, {0.86f, 0.82f, 0.74f, 0.8f});
  smoke.SetOn(false);

  auto& runners = eng::NewObject("Runners");
  const RunnerLook looks[] = {
      {{0.18f, 0.5f, 0.95f, 1}, {0.1f, 0.16f, 0.35f, 1}, {0.98f, 0.8f, 0.65f, 1}},
      {{0.92f, 0.26f, 0.27f, 1}, {0.25f, 0.1f, 0.1f, 1}, {0.84f, 0.62f, 0.46f, 1}},
      {{0.2f, 0.74f, 0.33f, 1}, {0.1f, 0.25f, 0.12f, 1}, {0.98f, 0.82f, 0.7f, 1}},
      {{0.6f, 0.37f, 0.9f, 1}, {0.22f, 0.12f, 0.3f, 1}, {0.62f, 0.43f, 0.3f, 1}},
      {{0.96f, 0.62f, 0.2f, 1}, {0.3f, 0.2f, 0.08f, 1}, {0.96f, 0.78f, 0.62f, 1}},
  };
  auto& player = MakeRunner("Player", runners, gm, false, looks[0], smoke);
  player.path = &playerCreator;
  gm.character = &player;
  for (int k = 1; k <= 4; ++k)
    gm.listBot.emplace_back(&MakeRunner("Bot" + std::to_string(k), runners, gm, true, looks[k], smoke));

  auto& camera = eng::NewObject("Main Camera");
  camera.SetTag("RaceCamera");
  camera.AddComponent<eng::Camera>();
  camera.SetPositionInParent(eng::Vec3(0.7f, 5.2f, -3.6f));
  camera.SetRotationInParent(glm::angleAxis(42.0f * eng::kDeg2Rad, eng::Vec3(1, 0, 0)));
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.character = &player;
  follow.SetEnabled(false);
  gm.mainCamera = &camera;

  // The screens.
  auto& canvas = ui::Canvas("UI", 0);
  auto& settingsPanel = BuildSettings(canvas, gm);
  BuildMenu(canvas, gm, settingsPanel);
  BuildHud(canvas, gm, settingsPanel);
  BuildCountDown(canvas, gm);
  BuildTutorial(canvas, gm);
  BuildNameEntry(canvas, gm);
  BuildResult(canvas, gm);
  BuildShop(canvas, gm, *player.node().GetComponent<SkinController>(), ShopCatalogue::Shared());
  // The settings panel sits above the other screens: last among them.
  settingsPanel.SetParent(nullptr, false);
  settingsPanel.SetParent(&canvas, false);
  BuildPopups(gm);

  player.playerMiniMap = gm.listPlayerMiniMap[0];
  for (size_t k = 0; k < 4; ++k) gm.listBot[k]->playerMiniMap = gm.listPlayerMiniMap[k + 1];
  if (auto* events = player.node().GetComponentBelow<AnimationController>())
    events->btnCtrl = gm.btnControll->GetComponent<ButtonControll>();
}

}  // namespace

void RegisterScenes(eng::Engine& engine, const Settings& settings, TrackProvider track) {
  engine.app.SetIdentifier(settings.applicationIdentifier);
  SetExecutionOrder();
  engine.RegisterScene(kRaceScene, [settings, track] { BuildScene(settings, track); });
}

}  // namespace content
