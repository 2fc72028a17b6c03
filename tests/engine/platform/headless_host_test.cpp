/*
 * Drives an application through HeadlessHost with no display: the test itself sends touches, keys,
 * background notices and the passing of time. LoggingApp writes what reaches it into a log owned
 * by the test, and comparing the whole log checks order as well as content. Other tests look at
 * the clock, the frame written as a PNG and seeded random numbers. The last two nest hosts to
 * check which engine currentEngine() returns while they come and go.
 */
#include "engine/platform/headless/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/base/random.h"
#include "engine/render/png_codec.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace stage {
namespace {

using Log = std::vector<std::string>;

// An app that notes the host's calls and, on launch, runs a scene whose layer logs touches and keys.
class LoggingApp : public Application {
 public:
  explicit LoggingApp(Log& log) : log_(log) {}

  bool applicationDidFinishLaunching() override {
    Engine& engine = currentEngine();
    // Has to be read before the next line, after which windowSize() gives the design resolution
    // instead of the screen's size.
    window = engine.director().windowSize();
    engine.director().setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    if (!engine.host()->hasSurface()) engine.host()->createSurface("Logging");
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer);
    RefPtr<TouchListener> touches = TouchListener::create();
    touches->onBegan = [this](const Touch& t) {
      // The cast drops the fraction, so x = 10 is logged as "began 10"; to_string of the float
      // would give "began 10.000000".
      log_.push_back("began " + std::to_string(int(t.location.x)));
      return true;
    };
    touches->onEnded = [this](const Touch&) { log_.push_back("ended"); };
    RefPtr<KeyListener> keys = KeyListener::create();
    keys->onReleased = [this](KeyCode) { log_.push_back("key"); };
    engine.director().eventDispatcher().addTouchListener(touches, layer.get());
    engine.director().eventDispatcher().addKeyListener(keys, layer.get());
    engine.director().runWithScene(scene);
    log_.push_back("launched");
    return true;
  }
  void applicationDidEnterBackground() override {
    log_.push_back("background");
    currentEngine().director().pause();
  }
  void applicationWillEnterForeground() override {
    log_.push_back("foreground");
    currentEngine().director().resume();
  }

  Size window;

 private:
  // Not owned. The tests declare the log before the app, so it outlives the app.
  Log& log_;
};

TEST(HeadlessHost, LaunchesWithTheScreenAsWindowSize) {
  Log log;
  LoggingApp app(log);
  // Differs from the design resolution in width and height, so the sizes before and after launch
  // cannot be confused.
  HeadlessHost host({1280, 1024});
  EXPECT_FALSE(host.hasSurface());
  EXPECT_EQ(host.run(app), 0);
  EXPECT_EQ(app.window, Size(1280, 1024));
  EXPECT_TRUE(host.hasSurface());
  EXPECT_EQ(host.director().windowSize(), Size(1024, 768));
  EXPECT_EQ(log, (Log{"launched"}));
}

TEST(HeadlessHost, DropsInputWhileInTheBackgroundAndEndsAFingerThatWasDown) {
  Log log;
  LoggingApp app(log);
  HeadlessHost host;
  host.launch(app);
  host.touchDown({10, 10});
  // The finger from the line above is still down. Its "ended" stands before "background" in the
  // log, so touches are closed before the app hears that it is leaving.
  host.enterBackground();
  host.enterBackground();  // a second notice changes nothing
  host.tap({20, 20});
  host.keyRelease(KeyCode::Back);
  EXPECT_TRUE(host.director().isPaused());
  host.enterForeground();
  host.touchUp({10, 10});  // the finger already ended when the app left
  host.tap({30, 30});
  host.keyRelease(KeyCode::Back);
  EXPECT_EQ(log,
            (Log{"launched", "began 10", "ended", "background", "foreground", "began 30", "ended", "key"}));
}

TEST(HeadlessHost, TheClockRunsWhilePausedButActionsDoNot) {
  Log log;
  LoggingApp app(log);
  HeadlessHost host;
  host.launch(app);
  int fired = 0;
  // Due after 0.5 s of running time. A full second in the background does not fire it, and the 0.5
  // s after the return does.
  host.director().runningScene()->scheduleOnce([&] { ++fired; }, 0.5);
  host.enterBackground();
  host.advance(1);
  EXPECT_NEAR(host.time(), 1, 1e-9);
  EXPECT_EQ(fired, 0);
  host.enterForeground();
  host.advance(0.5);
  EXPECT_EQ(fired, 1);
  host.advanceFrames(3, 0.1);
  // 1 + 0.5 + 3 * 0.1 = 1.8, the paused second included. The comparison is loose because 0.1 has
  // no exact binary form.
  EXPECT_NEAR(host.time(), 1.8, 1e-9);
}

TEST(HeadlessHost, WritesTheFrameAsAPng) {
  Log log;
  LoggingApp app(log);
  HeadlessHost host;
  host.launch(app);
  Canvas picture(10, 10);
  picture.clear({0, 200, 0, 255});
  // The square is centred on its position, so at (5, 5) it covers 0 to 10 both ways.
  RefPtr<Sprite> sprite = Sprite::createWithTexture(picture.texture());
  sprite->setPosition(5, 5);  // the bottom-left corner of the window
  host.director().runningScene()->addChild(sprite);
  const auto path =
      std::filesystem::temp_directory_path() / ("stage-headless-frame-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(host.writeFrame(path.string()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RefPtr<Texture> read = decodePng(bytes);
  // The checks below dereference the picture, so a failed decode must end the test here.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width(), 1024);
  EXPECT_EQ(read->height(), 768);
  // Scene heights count from the bottom: file row 765 of 768 is 767 - 765 = 2 rows above the
  // lowest one, inside the green square. Row 2 is near the top, where nothing was drawn.
  EXPECT_EQ(read->pixel(2, 765), (Color4B{0, 200, 0, 255}));  // rows count from the top in the file
  EXPECT_EQ(read->pixel(2, 2), (Color4B{0, 0, 0, 255}));
  std::filesystem::remove(path);
  EXPECT_FALSE(host.writeFrame("/nonexistent-folder/frame.png"));
}

TEST(HeadlessHost, ASeedMakesRandomNumbersRepeatable) {
  std::vector<uint32_t> first, second;
  for (auto* out : {&first, &second}) {
    HeadlessHost host;
    // Each pass has a fresh host and seeds it before the first draw, so both lists start from the
    // same state.
    host.setRandomSeed(42);
    for (int i = 0; i < 4; ++i) out->push_back(random32());
  }
  EXPECT_EQ(first, second);
  SeededRandom reference(42);
  // The comparison above would also hold for a generator that ignores the seed and always starts
  // alike; this ties the first number to seed 42.
  EXPECT_EQ(first[0], reference.next());
}

TEST(EngineContext, TheNewestLiveEngineIsCurrent) {
  HeadlessHost outer;
  EXPECT_EQ(&currentEngine(), &outer.engine());
  {
    HeadlessHost inner;
    EXPECT_EQ(&currentEngine(), &inner.engine());
    EXPECT_EQ(currentEngine().host(), &inner);
  }
  EXPECT_EQ(&currentEngine(), &outer.engine());
  // With nothing installed, sound and ads do nothing but answer sensibly.
  EXPECT_NE(currentEngine().audio().playEffect("x.mp3", false, 1, 0, 1), 0u);
  EXPECT_EQ(currentEngine().ads().callString("bannerHeight"), std::nullopt);
}

TEST(EngineContext, StaysCurrentWhileItsScenesAreTornDown) {
  // Notes which engine is current when it leaves the scene.
  class Leaving : public Node {
   public:
    // The result goes into a variable of the test, because the node is gone by the time it is
    // checked.
    explicit Leaving(Engine** seen) : seen_(seen) {}
    void onExit() override {
      *seen_ = &currentEngine();
      Node::onExit();
    }

   private:
    Engine** seen_;
  };
  HeadlessHost outer;
  // Stays null if onExit is never called, which then fails the comparison with the inner engine.
  Engine* seen = nullptr;
  Engine* inner = nullptr;
  {
    HeadlessHost host;
    inner = &host.engine();
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(makeRef<Leaving>(&seen));
    // The scene is still running at the closing brace. The local reference is released first, then
    // the host is destroyed, and that makes the node leave the scene.
    host.director().runWithScene(scene);
  }
  // Compares addresses only: the inner engine no longer exists here and must not be dereferenced.
  EXPECT_EQ(seen, inner);
  EXPECT_EQ(&currentEngine(), &outer.engine());
}

}  // namespace
}  // namespace stage
