/*
 * Sets the game up at launch and pauses it while it is in the background. Launch first sets the
 * scale and offset globals from the window size, makes a drawing surface if the host has none,
 * configures the director and the asset folders, and only then builds the main screen. The
 * background and foreground handlers mirror each other over the director, the music and the
 * effects.
 */
#include "game/app/game_app.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/engine.h"
#include "engine/platform/host.h"
#include "game/app/globals.h"
#include "game/menus/main_screen.h"

namespace game {
namespace {

constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;
constexpr const char* kTitle = "Sprinkle";
constexpr stage::ContextAttributes kSurface{
    .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
constexpr int kFirstSeededItem = 1;
constexpr int kLastSeededItem = 20;

GameApp* currentApp = nullptr;

const std::vector<std::string>& assetFolders() {
  static const std::vector<std::string> folders = {
      "Resources",     "Common",  "DressupView", "MainScreen",    "MakeupView",  "CandyDecoration",
      "VanDecoration", "FaceSpa", "EatingView",  "TruckCleaning", "CandyMaking",
  };
  return folders;
}

// The screen's aspect ratio over 4:3, capped at 1: screens narrower than 4:3 squeeze the layers
// vertically.
float fitValue(stage::Size screen) {
  // A 1280 x 800 screen gives 1.2 and is capped to 1; a square one gives 768 / 1024 = 0.75.
  const float r = (kDesignHeight * screen.width) / (kDesignWidth * screen.height);
  return r > 1 ? 1.0f : r;
}

}  // namespace

GameApp::GameApp() { currentApp = this; }

GameApp::~GameApp() {
  // An older instance that dies after a newer one was made must not clear the newer one's
  // registration.
  if (currentApp == this) currentApp = nullptr;
}

GameApp* GameApp::current() { return currentApp; }

stage::ContextAttributes GameApp::contextAttributes() { return kSurface; }

bool GameApp::applicationDidFinishLaunching() {
  stage::Engine& engine = stage::currentEngine();
  stage::Director& director = engine.director();

  iSy = fitValue(director.windowSize());
  iDiffX = 130;
  iSx = 0.8f;
  iDiffBtnX = 130;
  // With iSx at 0.8 a backdrop ends up 0.8 * 1.25390625 = 1.003125 times its picture's width, just
  // over full.
  bgS = 1.25390625f;

  if (stage::Host* host = engine.host(); host && !host->hasSurface()) host->createSurface(kTitle);
  director.setDisplayStats(false);
  director.setFrameInterval(1.0 / 60);
  director.setDesignResolution(kDesignWidth, kDesignHeight, stage::ResolutionPolicy::ExactFit);
  engine.files().addSearchFolders(assetFolders());
  // The end of the range is exclusive, hence the + 1: entries 1 to 20 become 1, the others keep
  // their value.
  std::fill(SetItem + kFirstSeededItem, SetItem + kLastSeededItem + 1, 1);

  director.runWithScene(MainScreen::createScene());
  return true;
}

void GameApp::applicationDidEnterBackground() {
  stage::Engine& engine = stage::currentEngine();
  engine.director().pause();
  engine.audio().pauseMusic();
  engine.audio().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
  stage::Engine& engine = stage::currentEngine();
  engine.director().resume();
  engine.audio().resumeMusic();
  engine.audio().resumeAllEffects();
}

}  // namespace game
