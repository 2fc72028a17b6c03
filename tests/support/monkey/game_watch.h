#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/recording/recording_audio.h"
#include "tests/support/game_fixture.h"

// Watches the whole game as a parent and the platform would, frame by frame: the sounds and ad calls it
// makes, and what its screens show, failing the test at the first thing that goes wrong.
namespace game::testing {

class GameWatch {
 public:
  // `context` is added to every failure (the last events, say).
  GameWatch(GameFixture& game, std::function<std::string()> context);

  // Lets `frames` frames pass, reading the audio and ad logs after each.
  void passFrames(int frames);
  // Reads what has happened since the last frame (a touch handler's sounds and ads, say).
  void absorb();
  // Checks what the screen shows now; false once anything is wrong (the failure is already added).
  bool check();
  // Steps finished on the screen shown so far: completion bursts heard ("PARTICLE1.mp3").
  int stepsOver() const { return stepsOver_; }
  // The screen's class, or "" once the app has ended.
  std::string screen();

 private:
  struct Loop {
    std::string name;
    uint64_t visit;
    int step;
  };

  bool ended();
  int popupCount();
  bool nextShows();
  void followVisit();
  void readAds();
  void readAudio();
  void checkBanner();
  void checkLoops();

  GameFixture& game_;
  std::function<std::string()> context_;
  // One visit of a screen: its layer's serial; a fresh visit starts its counts anew.
  uint64_t visit_ = 0;
  int stepsOver_ = 0;
  int cheers_ = 0;
  int nextAppearances_ = 0;
  bool nextShown_ = false;
  double shownFor_ = 0;
  double fadeFor_ = 0;
  // Effects playing in a loop, and when each step of the visit ended (by its number from 1).
  std::map<stage::EffectId, Loop> loops_;
  std::map<int, double> stepEnds_;
  bool rectangleShown_ = false;
  int bannerAloneFrames_ = 0;
  // When a popup was first seen with no rectangle banner, or a negative time.
  double popupWithoutBannerSince_ = -1;
  std::set<stage::AudioOp> paused_;
};

}  // namespace game::testing
