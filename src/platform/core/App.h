// Application services: frame rate, quit, the application's identifier, and
// opening an address in the system's browser or store (never through a shell).
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace eng {

class AppServices {
 public:
  void SetFrameRateGoal(int fps) { frameRateGoal_ = fps; }
  int frameRateGoal() const { return frameRateGoal_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  const std::string& identifier() const { return identifier_; }
  void SetIdentifier(std::string id) { identifier_ = std::move(id); }

  // Headless runs only log the address; windowed runs hand it to the opener
  // program as one argument, without a shell, and return at once: the frame
  // never waits for a browser. One log line when it cannot be started.
  void OpenAddress(const std::string& address);
  // Collects the openers that have ended, with one log line for each that
  // failed; the engine calls it once a frame. Returns how many still run.
  size_t ReapOpeners();
  void SetHeadless(bool headless) { headless_ = headless; }
  bool headless() const { return headless_; }
  void SetOpener(std::string program) { opener_ = std::move(program); }
  const std::string& lastOpened() const { return lastOpened_; }
  // In a browser a new tab opens only close after the player's tap: an
  // address it refused waits here for the next one.
  std::string TakeWaitingAddress() { return std::exchange(waitingAddress_, std::string()); }
  // Whether the game may offer to quit (a web page cannot close itself).
  bool canQuit() const { return canQuit_; }
  void SetCanQuit(bool can) { canQuit_ = can; }

  // A short buzz of the device, where it has one (a phone's browser): the
  // backend that can buzz installs itself here. `what` names the pulse for
  // the scripts' state lines; without a vibrator nothing is played or kept.
  void SetVibrator(std::function<void(int milliseconds)> vibrator) { vibrator_ = std::move(vibrator); }
  bool canVibrate() const { return static_cast<bool>(vibrator_); }
  void Vibrate(const std::string& what, int milliseconds) {
    if (!vibrator_) return;
    vibrator_(milliseconds);
    pulses_.push_back(what);
  }
  // The pulses played since the last call.
  std::vector<std::string> TakePulses() { return std::exchange(pulses_, {}); }

  // The language the system asks for ("de", "fr-CA", "es_ES.UTF-8" as the
  // system says it), where a windowed or browser run knows it; "" otherwise,
  // so that headless runs never depend on the machine's locale.
  const std::string& systemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }

 private:
  int frameRateGoal_ = -1;
  std::function<void(int)> vibrator_;
  std::vector<std::string> pulses_;
  std::string systemLanguage_;
  bool quitRequested_ = false;
  bool headless_ = true;
  std::string identifier_ = "com.crossingrush.game";
  std::string opener_ = "xdg-open";
  std::string lastOpened_;
  struct Opener {
    pid_t pid;
    std::string program, address;
  };
  std::vector<Opener> openers_;
  std::string waitingAddress_;
  bool canQuit_ = true;
};

// Spawns `program` with `argument` as its only argument and returns at once.
// Returns the child's process id, or -1 when it could not be started.
pid_t SpawnWithArgument(const std::string& program, const std::string& argument);

}  // namespace eng
