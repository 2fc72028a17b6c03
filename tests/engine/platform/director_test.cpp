/*
 * Checks when a replacement scene takes over, how a fade looks and where touches and keys go
 * meanwhile. makeScene builds scenes whose listeners write to a log the test owns; the tests then
 * ask the director for a replacement, step a headless stage and look at the running scene, the log
 * or a pixel. A request takes effect only at the next frame, so tests step one frame before they
 * rely on the new scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/render/canvas.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using Log = std::vector<std::string>;

// A scene whose touch and key listeners note what they get, with a backdrop to see the fade by.
struct LoggingScene {
  // The test's own reference keeps the scene alive after the director has let it go, so isRunning
  // can still be asked.
  RefPtr<Scene> scene;
  RefPtr<TouchListener> touches;
  RefPtr<KeyListener> keys;
};

// The log is captured by reference and must outlive the use of the listeners, while the name is
// copied because the argument may be a temporary.
LoggingScene makeScene(HeadlessStage& stage, const std::string& name, Log& log,
                       Color4B backdropColor = {255, 255, 255, 255}) {
  LoggingScene s{Scene::create(), TouchListener::create(), KeyListener::create()};
  // Filled with one colour at the size of the design area and centred on it, so the pixel read in
  // the middle is the backdrop's colour darkened by the fade.
  Canvas picture(1024, 768);
  picture.clear(backdropColor);
  RefPtr<Sprite> backdrop = Sprite::createWithTexture(picture.texture());
  backdrop->setPosition(512, 384);
  s.scene->addChild(backdrop);
  s.touches->onBegan = [&log, name](const Touch&) {
    log.push_back(name + " began");
    return true;
  };
  s.touches->onEnded = [&log, name](const Touch&) { log.push_back(name + " ended"); };
  s.keys->onReleased = [&log, name](KeyCode) { log.push_back(name + " key"); };
  stage.director().eventDispatcher().addTouchListener(s.touches, s.scene.get());
  stage.director().eventDispatcher().addKeyListener(s.keys, s.scene.get());
  return s;
}

// Both requests are made before a frame runs, so the second replaces the first and scene a never
// starts.
TEST(SceneReplacement, TakesEffectAtTheStartOfTheNextFrameAndTheLastRequestWins) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log), b = makeScene(stage, "b", log);
  Scene* before = stage.director().runningScene();
  stage.director().replaceScene(a.scene);
  stage.director().replaceScene(b.scene);
  EXPECT_EQ(stage.director().runningScene(), before);
  EXPECT_FALSE(a.scene->isRunning());
  stage.advanceFrames(1);
  EXPECT_EQ(stage.director().runningScene(), b.scene.get());
  EXPECT_TRUE(b.scene->isRunning());
  EXPECT_FALSE(a.scene->isRunning());
  EXPECT_FALSE(stage.scene().isRunning());
}

// Requests are made on both sides of end(), the earlier one with a fade, and neither may bring a
// scene up. The tap afterwards finds no scene to take it.
TEST(SceneReplacement, EndingWinsOverAnyReplacement) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log);
  stage.director().replaceScene(a.scene, 1);
  stage.director().end();
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  EXPECT_TRUE(stage.director().isEnded());
  EXPECT_EQ(stage.director().runningScene(), nullptr);
  EXPECT_FALSE(a.scene->isRunning());
  stage.tap({1, 1});
  EXPECT_TRUE(log.empty());
}

// The callback is scheduled at time 0. Had its delay run from then, it would have fired at 0.5,
// long before the scene is shown.
TEST(SceneReplacement, NewSceneActionsStartWhenItShowsNotWhenItIsMade) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log);
  std::vector<double> fired;
  a.scene->scheduleOnce([&] { fired.push_back(stage.time()); }, 0.5);
  stage.advance(1);
  stage.director().replaceScene(a.scene);
  stage.advance(1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 1.5, 1e-6);  // shown at the start of the frame ending at 1 + 1/60
}

// The finger that went down in a moves and lifts after the switch, and neither scene hears of it,
// so the log has no "a ended". The fresh tap at (7, 7) then reaches b in full.
TEST(SceneReplacement, ATouchBegunBeforeASwitchNeverReachesTheNewScene) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log), b = makeScene(stage, "b", log);
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  stage.down({5, 5});
  stage.director().replaceScene(b.scene);
  stage.advanceFrames(1);
  stage.move({6, 6});
  stage.up({6, 6});
  stage.tap({7, 7});
  EXPECT_EQ(log, (Log{"a began", "b began", "b ended"}));
}

struct FadeFrame {
  double at;        // seconds after the request
  uint8_t shade;    // how much of the backdrop shows through the black veil
  bool newShowing;  // whether the incoming scene is the one drawn
};

// A fade of 1 s from a white scene to a yellow one: the white one darkens to black for 0.5 s, then the
// yellow one lifts out of black.
TEST(Fade, DarkensTheOldSceneThenRevealsTheNewOne) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log), b = makeScene(stage, "b", log, {255, 255, 0, 255});
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  stage.director().replaceScene(b.scene, 1.0);
  // Each half of the fade lasts 0.5 s. At 0.1 s the old scene keeps 1 - 0.1 / 0.5 = 0.8 of its
  // light, 204 of 255; at 0.95 s the new one has reached 0.45 / 0.5 = 0.9, about 230.
  constexpr FadeFrame kFrames[] = {{0.1, 204, false}, {0.25, 128, false}, {0.5, 0, true},
                                   {0.75, 128, true}, {0.95, 230, true},  {1.2, 255, true}};
  double elapsed = 0;
  for (const FadeFrame& f : kFrames) {
    SCOPED_TRACE(f.at);
    // The table gives times since the request, so only the difference from the row before is
    // stepped.
    stage.advance(f.at - elapsed, 0.05);
    elapsed = f.at;
    const Color4B p = stage.pixel(512, 384);
    // Both backdrops have full red, so red measures the veil alone. Blue is found only in the
    // white scene, so it tells which of the two is drawn.
    EXPECT_NEAR(p.r, f.shade, 2);
    EXPECT_NEAR(p.b, f.newShowing ? 0 : f.shade, 2);
    // The incoming scene counts as the running one from the first frame of the fade, even while
    // the old one is still drawn, and the old one keeps running until the fade is over.
    EXPECT_EQ(stage.director().runningScene(), b.scene.get());
    EXPECT_EQ(stage.director().inTransition(), f.at < 1.0);
    EXPECT_EQ(a.scene->isRunning(), f.at < 1.0);
  }
}

// The steps of 0.3 s and 0.2 s stay inside the 0.6 s fade and add up to five ticks of 0.1 s for
// each scene. The last 0.2 s goes past its end, and from there on b gets touches and keys again.
TEST(Fade, BothScenesRunTheirActionsAndEveryTouchAndKeyIsDropped) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log), b = makeScene(stage, "b", log);
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  int aTicks = 0, bTicks = 0;
  a.scene->runAction(repeatForever(sequence({wait(0.1), callback([&] { ++aTicks; })})));
  b.scene->runAction(repeatForever(sequence({wait(0.1), callback([&] { ++bTicks; })})));
  stage.director().replaceScene(b.scene, 0.6);
  stage.advance(0.3, 0.05);
  stage.tap({1, 1});
  stage.down({1, 1});
  stage.host().keyRelease(KeyCode::Back);
  stage.advance(0.2, 0.05);
  stage.up({1, 1});
  EXPECT_EQ(aTicks, 5);
  EXPECT_EQ(bTicks, 5);
  EXPECT_TRUE(log.empty());
  stage.advance(0.2, 0.05);
  EXPECT_FALSE(stage.director().inTransition());
  stage.tap({1, 1});  // the finger lifted during the fade does not block the next one
  stage.host().keyRelease(KeyCode::Back);
  EXPECT_EQ(log, (Log{"b began", "b ended", "b key"}));
}

// The cut comes a quarter of the way into the fade, when both a and b are running, so both have to
// be stopped as c takes over.
TEST(Fade, ALaterRequestCutsAFadeShort) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log), b = makeScene(stage, "b", log), c = makeScene(stage, "c", log);
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  stage.director().replaceScene(b.scene, 1);
  stage.advance(0.25);
  stage.director().replaceScene(c.scene);
  stage.advanceFrames(1);
  EXPECT_FALSE(stage.director().inTransition());
  EXPECT_EQ(stage.director().runningScene(), c.scene.get());
  EXPECT_FALSE(a.scene->isRunning());
  EXPECT_FALSE(b.scene->isRunning());
}

// A finger down when the fade starts and still down when the app leaves is over: it does not swallow
// the first tap after the return.
TEST(Fade, AFingerInterruptedDuringTheFadeDoesNotHoldUpTheNext) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log), b = makeScene(stage, "b", log);
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  stage.down({1, 1});
  stage.director().replaceScene(b.scene, 0.6);
  stage.advance(0.2);
  // The test never sends a release for this finger, so leaving the foreground has to end it. The
  // scene it began in gets no "ended" either.
  stage.host().enterBackground();
  stage.host().enterForeground();
  // With the 0.2 s before the interruption this makes 0.8 s, past the end of the 0.6 s fade.
  stage.advance(0.6);
  ASSERT_FALSE(stage.director().inTransition());
  stage.tap({1, 1});
  EXPECT_EQ(log, (Log{"a began", "b began", "b ended"}));
}

TEST(SceneReplacement, ReplacingASceneByItselfKeepsItRunning) {
  HeadlessStage stage;
  Log log;
  LoggingScene a = makeScene(stage, "a", log);
  stage.director().replaceScene(a.scene);
  stage.advanceFrames(1);
  // Tries it both at once and with a fade. Stepping 2 s outlasts the 1 s fade, and the single tap
  // at the end shows that input is not left switched off.
  for (double fade : {0.0, 1.0}) {
    stage.director().replaceScene(a.scene, fade);
    stage.advance(2);
    EXPECT_TRUE(a.scene->isRunning());
    EXPECT_EQ(stage.director().runningScene(), a.scene.get());
  }
  stage.tap({1, 1});
  EXPECT_EQ(log, (Log{"a began", "a ended"}));
}

TEST(WindowSize, IsTheScreenUntilTheDesignResolutionIsSet) {
  HeadlessHost host({1920, 1080});
  EXPECT_EQ(host.director().windowSize(), Size(1920, 1080));
  host.director().setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
  EXPECT_EQ(host.director().windowSize(), Size(1024, 768));
  EXPECT_EQ(host.director().screenSize(), Size(1920, 1080));
  // Frames are drawn at the design size and not at the 1920 of the screen.
  EXPECT_EQ(host.drawFrame().width(), 1024);
}

}  // namespace
}  // namespace stage
