/*
 * Runs an app with no window or clock: the caller steps the director's main loop, and touches and
 * keys go straight to it. launch() keeps the app's address for the background and foreground
 * steps, so the app must stay alive while those are used; before a launch they call no hook.
 */
#include "engine/platform/headless/headless_host.h"

#include <cmath>
#include <cstdio>

#include "engine/render/png_codec.h"

namespace stage {

HeadlessHost::HeadlessHost(Size screen) : screen_(screen), engine_(std::make_unique<Engine>(screen)) {
  engine_->setHost(this);
}

HeadlessHost::~HeadlessHost() {
  // Reset by hand so that the engine goes while this host and the seeded random source are still
  // in place.
  engine_.reset();
  if (seeded_) setRandomSource({});
}

void HeadlessHost::createSurface(std::string_view) { surface_ = true; }

int HeadlessHost::run(Application& app) { return launch(app) ? 0 : 1; }

bool HeadlessHost::launch(Application& app) {
  app_ = &app;
  app.contextAttributes();
  return app.applicationDidFinishLaunching();
}

void HeadlessHost::advanceFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) director().mainLoop(dt);
}

void HeadlessHost::advance(double seconds, double dt) {
  // The negated tests also turn away NaN, which compares false with everything.
  if (!(dt > 0) || !(seconds > 0)) return;
  // With dt 1/60, 0.02 s is 1.2 frames and runs one; 0.005 s is 0.3 and runs none.
  advanceFrames(int(std::lround(seconds / dt)), dt);
}

void HeadlessHost::touchDown(Vec2 location) {
  if (!inBackground()) director().touchBegan(0, location);
}

void HeadlessHost::touchMove(Vec2 location) {
  if (!inBackground()) director().touchMoved(0, location);
}

void HeadlessHost::touchUp(Vec2 location) {
  if (!inBackground()) director().touchEnded(0, location);
}

void HeadlessHost::tap(Vec2 location) {
  touchDown(location);
  touchUp(location);
}

void HeadlessHost::keyRelease(KeyCode key) {
  if (!inBackground()) director().keyReleased(key);
}

void HeadlessHost::enterBackground() { foreground_.enterBackground(director(), app_); }

void HeadlessHost::enterForeground() { foreground_.enterForeground(app_); }

const Canvas& HeadlessHost::drawFrame() { return director().renderFrame(); }

bool HeadlessHost::writeFrame(const std::string& path) { return writePng(*drawFrame().texture(), path); }

void HeadlessHost::setRandomSeed(uint64_t seed) {
  auto generator = std::make_shared<SeededRandom>(seed);
  // The function shares ownership of the generator, which therefore outlives this call.
  setRandomSource([generator] { return generator->next(); });
  seeded_ = true;
}

}  // namespace stage
