/*
 * Feeds SDL events to a DesktopHost and checks what the app on it logs, how far the engine's clock
 * moves and which pixels the window shows. The fixture's start makes the host, launches the
 * logging app and runs a first frame, so it has to come before the other helpers. After that, send
 * queues events, runs one frame and takes the log that the app's listeners filled, while shown
 * reads a pixel back from the renderer. Window y counts down and design y counts up, so the
 * expected heights are flipped.
 */
#include "engine/platform/desktop/desktop_host.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace stage {
namespace {

using Log = std::vector<std::string>;

// %g prints whole coordinates without a decimal point, so 512 and 384 give "began 512,384" and the
// tests can compare plain strings. A longer line would be cut to fit the buffer.
std::string at(const char* what, const Touch& t) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %g,%g", what, t.location.x, t.location.y);
  return line;
}

// Paints the bottom-left quarter of the design area red, so a frame shows where the canvas went.
class Quarter : public Node {
 public:
  // The transform is not used: the rectangle is given in canvas units and covers half of the 1024
  // by 768 design area each way.
  void draw(Canvas& canvas, const AffineTransform&) override {
    canvas.fillRect(Rect(0, 0, 512, 384), Color4B(255, 0, 0, 255));
  }
};

// An app that on launch opens its window and runs a scene whose layer logs touches and keys; it pauses
// the engine in the background as a real app does.
class LoggingApp : public Application {
 public:
  explicit LoggingApp(Log& log, bool cancellable) : log_(log), cancellable_(cancellable) {}

  bool applicationDidFinishLaunching() override {
    Director& director = currentEngine().director();
    // ExactFit scales each axis on its own, which is what the cases with wide and narrow windows
    // count on.
    director.setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    currentEngine().host()->createSurface("Logging");
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer);
    layer->addChild(makeRef<Quarter>());
    RefPtr<TouchListener> touches = TouchListener::create();
    // Returning true takes the touch, so that its moves and its end are logged too.
    touches->onBegan = [this](const Touch& t) {
      log_.push_back(at("began", t));
      return true;
    };
    touches->onMoved = [this](const Touch& t) { log_.push_back(at("moved", t)); };
    touches->onEnded = [this](const Touch& t) { log_.push_back(at("ended", t)); };
    // Set only on request, because the two cases differ: when focus is lost with a finger down,
    // the app logs "ended" without this handler and "cancelled" with it.
    if (cancellable_) touches->onCancelled = [this](const Touch& t) { log_.push_back(at("cancelled", t)); };
    RefPtr<KeyListener> keys = KeyListener::create();
    // Only releases are logged, so the key press in the "keys" case must leave no entry.
    keys->onReleased = [this](KeyCode key) { log_.push_back(key == KeyCode::Back ? "back" : "other key"); };
    director.eventDispatcher().addTouchListener(touches, layer.get());
    director.eventDispatcher().addKeyListener(keys, layer.get());
    director.runWithScene(scene);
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

 private:
  Log& log_;
  bool cancellable_;
};

// x and y are window pixels counted from the top left corner, as SDL reports them.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event down(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event up(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event keyUp(SDL_Keycode sym) { return key(SDL_KEYUP, sym); }
SDL_Event windowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// A desktop host under SDL's dummy video and audio drivers with the logging app launched on it.
class DesktopHostTest : public ::testing::Test {
 protected:
  // The hints are set before any host exists, since SDL reads them when it starts its video and
  // audio. Override priority makes them win over environment variables, so the tests need neither
  // a display nor a sound device.
  static void SetUpTestSuite() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }

  // May be called again within a test: the host is replaced before the app, so the old app is
  // still there while its host is torn down.
  void start(Size window, bool cancellable = false) {
    host = std::make_unique<DesktopHost>(DesktopHost::Options{window});
    app = std::make_unique<LoggingApp>(log, cancellable);
    ASSERT_TRUE(host->launch(*app));
    ASSERT_TRUE(host->hasSurface());
    // Drops events left over from opening the window, so that the app sees only those a test
    // sends.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // This first frame at time 0 is the one later steps are measured from: a next frame at 0.016
    // steps the clock by 0.016.
    ASSERT_TRUE(host->runFrame(0));
  }

  // Queues the events and lets one frame handle them; returns what the app saw.
  Log send(const std::vector<SDL_Event>& events, double now = 1) {
    // SDL copies the event into its queue, so pushing the address of a loop variable is fine.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    host->runFrame(now);
    // Hands over the entries and leaves the log empty, so each call returns only what its own
    // frame caused.
    return std::exchange(log, {});
  }

  // The shown pixel at window point (x, y), as 0xRRGGBB.
  uint32_t shown(int x, int y) {
    uint32_t pixel = 0;
    SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(host->renderer(), &one, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0)
        << SDL_GetError();
    // RGB888 pixels take four bytes with the top one unused, so the mask drops it before the
    // comparison.
    return pixel & 0xFFFFFF;
  }

  // Declared before the app, which holds a reference to it, and so destroyed after it. The host,
  // declared last, goes first.
  Log log;
  std::unique_ptr<LoggingApp> app;
  std::unique_ptr<DesktopHost> host;
};

// Events in window pixels and what the app saw, in design units, for a window size.
struct InputCase {
  const char* name;
  Size window;
  std::vector<SDL_Event> events;
  Log expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// print the raw bytes of the case.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class Input : public DesktopHostTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(Input, ReachesTheEngineInDesignUnits) {
  start(GetParam().window);
  EXPECT_EQ(send(GetParam().events), GetParam().expected);
}

// In a 2048 by 384 window x is halved and y is flipped and doubled: (1024, 96) becomes 512 and
// (384 - 96) * 2 = 576. A second press is ignored until the first is released. Losing focus ends
// the touch at its last place, 256,384, before the app hears of the background, and input up to
// the return is dropped, so the later release of (1, 1) has no touch to end. Minimizing and losing
// focus together count as one departure, and the two events of the return as one return.
INSTANTIATE_TEST_SUITE_P(
    Events, Input,
    ::testing::Values(
        InputCase{"design-sized window",
                  {1024, 768},
                  {down(512, 384), motion(0, 0), up(1024, 768)},
                  {"began 512,384", "moved 0,768", "ended 1024,0"}},
        InputCase{"window twice as large",
                  {2048, 1536},
                  {down(1024, 768), motion(2048, 0), up(0, 1536)},
                  {"began 512,384", "moved 1024,768", "ended 0,0"}},
        InputCase{"wide window stretched per axis",
                  {2048, 384},
                  {down(1024, 96), up(512, 384)},
                  {"began 512,576", "ended 256,0"}},
        InputCase{"moves and releases with no finger down", {1024, 768}, {motion(10, 10), up(10, 10)}, {}},
        InputCase{"other mouse buttons",
                  {1024, 768},
                  {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                   mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
                  {}},
        InputCase{"a second press while one is down",
                  {1024, 768},
                  {down(0, 768), down(100, 668), up(0, 768)},
                  {"began 0,0", "ended 0,0"}},
        InputCase{"keys",
                  {1024, 768},
                  {keyUp(SDLK_ESCAPE), keyUp(SDLK_BACKSPACE), keyUp(SDLK_a), keyUp(SDLK_RETURN),
                   key(SDL_KEYDOWN, SDLK_ESCAPE)},
                  {"back", "back", "other key", "other key"}},
        InputCase{
            "focus lost with a finger down",
            {1024, 768},
            {down(0, 768), motion(256, 384), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), motion(512, 384),
             up(512, 384), keyUp(SDLK_ESCAPE), down(1, 1), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
             up(1, 1), down(1024, 0)},
            {"began 0,0", "moved 256,384", "ended 256,384", "background", "foreground", "began 1024,768"}},
        InputCase{"minimized and restored",
                  {1024, 768},
                  {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                   windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                  {"background", "foreground"}}));

// The cancel carries the last place the finger moved to, window (10, 758) or design 10,10, and
// comes before "background", so the listener hears of it before the app pauses the engine.
TEST_F(DesktopHostTest, CancelsAButtonStillDownWhenTheAppLeavesTheForeground) {
  start({1024, 768}, true);
  EXPECT_EQ(send({down(0, 768), motion(10, 758), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}),
            (Log{"began 0,0", "moved 10,10", "cancelled 10,10", "background"}));
}

// The frame that handles the loss of focus still adds its 0.05 s. The return at 60 adds nothing
// but becomes the new starting point, so the frame at 60.02 adds 0.02 and the clock reads 0.186.
TEST_F(DesktopHostTest, StepsAreCappedAndZeroAfterReturningToTheForeground) {
  start({1024, 768});
  struct Frame {
    std::vector<SDL_Event> events;
    double now;
    double time;  // the engine's clock after the frame
  };
  const Frame frames[] = {
      {{}, 0.016, 0.016},
      {{}, 5, 0.116},  // a stall of seconds runs 0.1 s
      {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, 5.05, 0.166},
      {{windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, 60, 0.166},
      {{}, 60.02, 0.186},
  };
  for (const Frame& frame : frames) {
    send(frame.events, frame.now);
    EXPECT_NEAR(host->director().time(), frame.time, 1e-9) << "at " << frame.now;
  }
}

TEST_F(DesktopHostTest, EndsWhenTheWindowClosesOrTheAppEnds) {
  start({1024, 768});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(host->runFrame(1));

  start({1024, 768});
  // Shows that the new host would go on running, so the false below comes from end().
  EXPECT_TRUE(host->runFrame(1));
  host->director().end();
  EXPECT_FALSE(host->runFrame(2));
}

// A window size and the shown pixel inside and outside the red quarter, in window pixels.
struct StretchCase {
  Size window;
  int redX, redY, blackX, blackY;
};

class Stretch : public DesktopHostTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(Stretch, ShowsTheWholeFrameOverTheWindow) {
  const StretchCase& c = GetParam();
  start(c.window);
  EXPECT_EQ(shown(c.redX, c.redY), 0xFF0000u);
  EXPECT_EQ(shown(c.blackX, c.blackY), 0u);
}

// The edges of the red quarter lie at half the window's width and height. At 300 by 900 the side
// edge is at x = 150, so 145 is red and 155 black. At 2048 by 384 the upper edge is at y = 192, so
// 380 is red and 180 black.
INSTANTIATE_TEST_SUITE_P(Windows, Stretch,
                         ::testing::Values(StretchCase{{1024, 768}, 10, 758, 10, 300},
                                           StretchCase{{1024, 768}, 500, 390, 524, 390},
                                           StretchCase{{512, 384}, 250, 200, 262, 200},
                                           StretchCase{{2048, 384}, 1000, 380, 1000, 180},
                                           StretchCase{{300, 900}, 145, 899, 155, 899}));

// The new size has to apply to touches in the very next frame: in a 512 by 192 window (256, 96) is
// 256 * 2 = 512 and (192 - 96) * 4 = 384. The red quarter then ends at x = 256 and y = 96, and the
// three pixels lie inside it, to its right and above it.
TEST_F(DesktopHostTest, FollowsAResizedWindowForTouchesAndTheFrame) {
  start({1024, 768});
  SDL_SetWindowSize(host->window(), 512, 192);
  EXPECT_EQ(send({down(256, 96), up(512, 0)}), (Log{"began 512,384", "ended 1024,768"}));
  EXPECT_EQ(host->director().screenSize(), Size(512, 192));
  EXPECT_EQ(shown(250, 100), 0xFF0000u);
  EXPECT_EQ(shown(262, 100), 0u);
  EXPECT_EQ(shown(250, 90), 0u);
}

TEST_F(DesktopHostTest, ShowsFrameStatisticsOnlyWhenSwitchedOn) {
  start({1024, 768});
  // Looks through the bottom 28 rows at the left, where the scene is plain red, so a pure white
  // pixel there can only come from the statistics.
  auto whiteInCorner = [&] {
    for (int y = 740; y < 768; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (shown(x, y) == 0xFFFFFFu) return true;
      }
    }
    return false;
  };
  // Forty frames of 1/60 s last longer than the half second the statistics are averaged over, so a
  // single frame after switching them on is enough to show a line.
  for (int i = 1; i <= 40; ++i) host->runFrame(i / 60.0);
  EXPECT_FALSE(whiteInCorner());
  host->director().setDisplayStats(true);
  host->runFrame(41 / 60.0);
  EXPECT_TRUE(whiteInCorner());
}

}  // namespace
}  // namespace stage
