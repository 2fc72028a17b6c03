/*
 * Sets up a game on a headless host in a fixed order: globals are reset first, then assets,
 * recorders and seed are put in place, because the launch comes last.
 */
#include "tools/common/headless_game_session.h"

#include "game/app/globals.h"
#include "tools/common/program_options.h"

namespace tools {

// The recorders' clock callbacks read host_, which is constructed after them, so they must not be
// called before it exists.
HeadlessGameSession::HeadlessGameSession(const Options& options)
    : audio_([this] { return host_.time(); }), ads_([this] { return host_.time(); }), host_(options.screen) {
  game::resetGlobals();
  host_.engine().files().setRoots({options.assetRoot});
  host_.engine().setAudio(&audio_);
  host_.engine().setAds(&ads_);
  host_.setRandomSeed(options.seed);
  app_ = std::make_unique<game::GameApp>();
  launched_ = host_.launch(*app_);
}

HeadlessGameSession::~HeadlessGameSession() = default;

}  // namespace tools
