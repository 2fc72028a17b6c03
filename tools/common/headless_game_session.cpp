#include "tools/common/headless_game_session.h"

#include "game/app/globals.h"

namespace tools {

HeadlessGameSession::HeadlessGameSession(const Options& options)
    : audio_([this] { return host_.time(); }), ads_([this] { return host_.time(); }), host_(options.screen) {
  game::resetGlobals();
  host_.engine().files().setRoots({options.assetRoot.empty() ? defaultAssetRoot() : options.assetRoot});
  host_.engine().setAudio(&audio_);
  host_.engine().setAds(&ads_);
  host_.setRandomSeed(options.seed);
  app_ = std::make_unique<game::GameApp>();
  launched_ = host_.launch(*app_);
}

HeadlessGameSession::~HeadlessGameSession() = default;

std::string HeadlessGameSession::defaultAssetRoot() { return SPRINKLE_ASSET_PACK_DIR; }

}  // namespace tools
