/*
 * Drives scenes through the frame step, scene changes, fades, input and drawing. Requests to
 * replace a scene or end are only noted, and mainLoop() carries them out at its start through
 * applyPendingSwitch(), before actions and updates run. Scenes taken off by a switch or a finished
 * fade go through leave(), which also frees what the kept frame held of them. renderFrame()
 * compares the new display list with the last one to limit redrawing, while drawScene() draws
 * everything into a canvas supplied by the caller.
 */
#include "engine/platform/director.h"

#include <algorithm>
#include <cmath>

namespace stage {

Director::Director(Size screenSize) : screenSize_(screenSize) {}

Director::~Director() {
  if (outgoing_ && outgoing_->isRunning()) outgoing_->onExit();
  if (running_ && running_->isRunning()) running_->onExit();
}

Size Director::windowSize() const { return hasDesignResolution() ? designSize_ : screenSize_; }

void Director::setDesignResolution(float width, float height, ResolutionPolicy) {
  if (width > 0 && height > 0) designSize_ = {width, height};
}

void Director::runWithScene(const RefPtr<Scene>& scene) {
  if (running_) {
    replaceScene(scene);
    return;
  }
  if (scene && !endRequested_) show(scene);
}

void Director::replaceScene(const RefPtr<Scene>& scene) { replaceScene(scene, 0); }

void Director::replaceScene(const RefPtr<Scene>& scene, double seconds) {
  // A null scene is ignored and leaves an earlier request standing.
  if (!scene) return;
  pending_ = scene;
  // Negative or non-finite times become 0, which makes the change a plain cut.
  pendingFade_ = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
}

void Director::show(const RefPtr<Scene>& scene) {
  running_ = scene;
  running_->onEnter();
}

void Director::applyPendingSwitch() {
  if (endRequested_) {
    // Teardown runs once, in the first frame after end(); later frames only return.
    if (!ended_) {
      ended_ = true;
      pending_.reset();
      finishTransition();
      events_.forgetTouch();
      if (running_) leave(std::move(running_));
    }
    return;
  }
  if (!pending_) return;
  RefPtr<Scene> next = std::move(pending_);
  if (next == running_) return;  // already showing (or fading in)
  // A fade still under way is completed first: otherwise the assignment to outgoing_ below would
  // drop the older scene without its onExit().
  finishTransition();
  events_.forgetTouch();
  if (pendingFade_ > 0 && running_) {
    outgoing_ = std::move(running_);
    fadeDuration_ = pendingFade_;
    fadeElapsed_ = 0;
    show(next);
    return;
  }
  if (running_) leave(std::move(running_));
  show(next);
}

void Director::finishTransition() {
  fadeDuration_ = 0;
  fadeElapsed_ = 0;
  if (outgoing_) leave(std::move(outgoing_));
}

void Director::leave(RefPtr<Scene> scene) {
  scene->onExit();
  // This reference must go before the hook runs, or the hook would still find the scene's
  // resources in use.
  scene.reset();
  // The frame's display list and copies name the old scene's pictures; the next frame is new anyway.
  shown_.reset();
  if (frame_) frame_->dropCaches();
  if (sceneLeftHook_) sceneLeftHook_();
}

void Director::mainLoop(double dt) {
  dt = std::isfinite(dt) ? std::max(dt, 0.0) : 0;
  time_ += dt;
  // Switching first means the new scene already receives this frame's dt, and a fade started here
  // advances by it too. While paused, switches still happen but a fade stands still.
  applyPendingSwitch();
  if (paused_ || ended_) return;
  actions_.update(dt);
  updates_.update(dt);
  if (inTransition()) {
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_ - kTimeTolerance) finishTransition();
  }
}

void Director::drawScene(Canvas& canvas) {
  canvas.clear(Color4B{0, 0, 0, 255});
  drawContent(canvas);
}

void Director::drawContent(Canvas& canvas) {
  if (!inTransition()) {
    if (running_) running_->visit(canvas, AffineTransform::identity());
    return;
  }
  // First half: the old scene under a darkening veil; second half: the new one under a lifting veil.
  const double half = fadeDuration_ / 2;
  const bool firstHalf = fadeElapsed_ < half;
  Scene* shown = firstHalf ? outgoing_.get() : running_.get();
  // In a 1 s fade the veil is 0.5 at 0.25 s (alpha 128), 1 at 0.5 s when the scenes swap, and 0.5
  // again at 0.75 s.
  const double veil = firstHalf ? fadeElapsed_ / half : 1 - (fadeElapsed_ - half) / half;
  if (shown) shown->visit(canvas, AffineTransform::identity());
  const Rect whole{0, 0, float(canvas.width()), float(canvas.height())};
  canvas.fillRect(whole, Color4B{0, 0, 0, uint8_t(std::lround(std::clamp(veil, 0.0, 1.0) * 255))});
}

const Canvas& Director::renderFrame() {
  const Size size = windowSize();
  const int w = std::max(1, int(size.width)), h = std::max(1, int(size.height));
  // A new canvas holds no earlier frame, so shown_ is cleared with it and the full bounds are
  // redrawn.
  if (!frame_ || frame_->width() != w || frame_->height() != h) {
    frame_ = std::make_unique<Canvas>(w, h);
    shown_.reset();
  }
  DisplayList next = DisplayList::record(*frame_, [this](Canvas& canvas) { drawContent(canvas); });
  DamageRegion damage;
  if (shown_)
    damage = next.changesSince(*shown_);
  else
    damage.add(next.bounds());
  frame_->beginFrame();
  next.redraw(*frame_, damage);
  shown_ = std::move(next);
  return *frame_;
}

bool Director::takesInput() const { return running_ && !ended_ && !endRequested_ && !inTransition(); }

void Director::touchBegan(int id, Vec2 location) {
  if (takesInput()) events_.touchBegan(running_.get(), id, location);
}

void Director::touchMoved(int id, Vec2 location) {
  if (takesInput()) events_.touchMoved(id, location);
}

void Director::touchEnded(int id, Vec2 location) {
  // A finger lifted during a fade is delivered to nobody but still frees the dispatcher for the next.
  if (!takesInput()) events_.forgetTouch();
  events_.touchEnded(id, location);
}

void Director::interruptTouch() {
  // During a fade the finger is delivered to nobody, but it is over all the same: the next one counts.
  if (!takesInput()) events_.forgetTouch();
  events_.interruptTouch();
}

void Director::keyReleased(KeyCode key) {
  if (takesInput()) events_.keyReleased(running_.get(), key);
}

}  // namespace stage
