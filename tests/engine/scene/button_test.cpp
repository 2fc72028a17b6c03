/*
 * Drives a button with scripted finger events on a headless stage and compares the events it
 * reports. The fixture adds its pictures, builds the stage over them, puts a black background and
 * the button on the layer, and records touch events in events_. A second listener on the layer
 * sets layerGotTouch_, which tells whether the button kept a touch to itself. Further tests cover
 * zooming, hit boxes, picture changes and a button removed by its own callback.
 */
#include "engine/scene/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;
using Event = Button::TouchEventType;

// One finger event of a scripted touch.
struct Step {
  enum Phase { Down, Move, Up, Interrupt } phase;
  Vec2 at;
};

// The button's box is x 250..350, y 270..330.
constexpr Vec2 kCentre{300, 300};
constexpr Vec2 kInside{340, 320};
// The box's far corner, 300 + 100 / 2 and 300 + 60 / 2. A tap here counts, so the box includes its
// edges.
constexpr Vec2 kCorner{350, 330};
constexpr Vec2 kOutside{500, 500};

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    auto background = Sprite::create("black.png");
    background->setPosition(512, 384);
    stage_.layer().addChild(background);
    button_ = Button::create("btn.png");
    button_->setPosition(kCentre);
    button_->addTouchEventListener([this](Button* sender, Event type) {
      EXPECT_EQ(sender, button_.get());
      events_.push_back(type);
    });
    stage_.layer().addChild(button_);

    // A listener on the layer below the button sees what the button lets through.
    auto below = TouchListener::create();
    below->onBegan = [this](const Touch&) { return layerGotTouch_ = true; };
    stage_.director().eventDispatcher().addTouchListener(below, &stage_.layer());
  }

  const std::string& makeAssets() {
    assets_.addPicture("black.png", 1024, 768, {0, 0, 0, 255});
    assets_.addPicture("btn.png", 100, 60, {255, 255, 255, 255});
    assets_.addPicture("wide.png", 300, 40, {255, 255, 255, 255});
    return assets_.dir();
  }

  void play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.phase) {
        case Step::Down:
          stage_.down(s.at);
          break;
        case Step::Move:
          stage_.move(s.at);
          break;
        case Step::Up:
          stage_.up(s.at);
          break;
        case Step::Interrupt:
          stage_.director().interruptTouch();
          break;
      }
    }
  }

  TempAssets assets_;
  // Declared after assets_ because its initializer calls makeAssets(), which fills assets_ before
  // the stage is built. Swapping the two members would use assets_ before it is constructed.
  HeadlessStage stage_{Size{1024, 768}, makeAssets()};
  RefPtr<Button> button_;
  std::vector<Event> events_;
  bool layerGotTouch_ = false;
};

struct TouchCase {
  const char* name;
  bool swallow;
  bool enabled;
  bool visible;
  std::vector<Step> steps;
  std::vector<Event> expected;
  bool layerGetsTouch;
};

class ButtonTouches : public ButtonTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ButtonTouches, ReportsWhatTheFingerDid) {
  const TouchCase& c = GetParam();
  button_->setSwallowTouches(c.swallow);
  button_->setTouchEnabled(c.enabled);
  button_->setVisible(c.visible);
  play(c.steps);
  EXPECT_EQ(events_, c.expected);
  EXPECT_EQ(layerGotTouch_, c.layerGetsTouch);
  EXPECT_FALSE(button_->isPressed());
}

// ReleasedOutside has no Move, so the position of the Up alone turns Ended into Canceled. Moves
// are reported outside the box too, as long as the touch began inside. BeganOutside stays silent
// even when the finger later enters, because the button did not take that touch. Disabled and
// Hidden ask for swallowing yet let the touch reach the layer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTouches,
    ::testing::Values(
        TouchCase{"TapSwallowed",
                  true,
                  true,
                  true,
                  {{Step::Down, kCentre}, {Step::Up, kCentre}},
                  {Event::Began, Event::Ended},
                  false},
        TouchCase{"TapPassedOn",
                  false,
                  true,
                  true,
                  {{Step::Down, kCentre}, {Step::Up, kCentre}},
                  {Event::Began, Event::Ended},
                  true},
        TouchCase{"TapOnTheCorner",
                  true,
                  true,
                  true,
                  {{Step::Down, kCorner}, {Step::Up, kCorner}},
                  {Event::Began, Event::Ended},
                  false},
        TouchCase{"ReleasedOutside",
                  true,
                  true,
                  true,
                  {{Step::Down, kCentre}, {Step::Up, kOutside}},
                  {Event::Began, Event::Canceled},
                  false},
        TouchCase{"DraggedOutAndBackIn",
                  true,
                  true,
                  true,
                  {{Step::Down, kCentre}, {Step::Move, kOutside}, {Step::Move, kInside}, {Step::Up, kInside}},
                  {Event::Began, Event::Moved, Event::Moved, Event::Ended},
                  false},
        TouchCase{"DraggedOut",
                  false,
                  true,
                  true,
                  {{Step::Down, kCentre}, {Step::Move, kOutside}, {Step::Up, kOutside}},
                  {Event::Began, Event::Moved, Event::Canceled},
                  true},
        TouchCase{"InterruptedByThePlatform",
                  true,
                  true,
                  true,
                  {{Step::Down, kCentre}, {Step::Interrupt, {}}},
                  {Event::Began, Event::Canceled},
                  false},
        TouchCase{"BeganOutside",
                  true,
                  true,
                  true,
                  {{Step::Down, kOutside}, {Step::Move, kCentre}, {Step::Up, kCentre}},
                  {},
                  true},
        TouchCase{"Disabled", true, false, true, {{Step::Down, kCentre}, {Step::Up, kCentre}}, {}, true},
        TouchCase{"Hidden", true, true, false, {{Step::Down, kCentre}, {Step::Up, kCentre}}, {}, true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// The pressed scale is the resting one times 1 + zoom: 0.5 * (1 + 0.1) gives 0.55, where adding
// the zoom would give 0.6. A zoom of 0 leaves the size unchanged.
struct ZoomCase {
  float zoom;
  float restScale;
  float pressedScale;
};

class ButtonZoom : public ButtonTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ButtonZoom, GrowsWhilePressedInsideAndComesBack) {
  const ZoomCase& c = GetParam();
  button_->setZoomScale(c.zoom);
  button_->setScale(c.restScale);
  stage_.down(kCentre);
  EXPECT_FLOAT_EQ(button_->scaleX(), c.pressedScale);
  EXPECT_FLOAT_EQ(button_->scaleY(), c.pressedScale);
  // Leaving the box ends the enlargement but not the touch: coming back without a new Down must
  // enlarge the button again, from the resting scale and not from an already enlarged one.
  stage_.move(kOutside);
  EXPECT_FLOAT_EQ(button_->scaleX(), c.restScale);
  stage_.move(kCentre);
  EXPECT_FLOAT_EQ(button_->scaleX(), c.pressedScale);
  stage_.up(kCentre);
  EXPECT_FLOAT_EQ(button_->scaleX(), c.restScale);
  EXPECT_FLOAT_EQ(button_->scaleY(), c.restScale);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ButtonZoom,
                         ::testing::Values(ZoomCase{0, 1, 1}, ZoomCase{0.1f, 1, 1.1f},
                                           ZoomCase{0.1f, 0.5f, 0.55f}));

TEST_F(ButtonTest, HitTestsItsWorldBox) {
  // Scaled by half about the window centre, the button shows at x 381..431.
  stage_.layer().setScale(0.5f, 1);
  // Taps are in window coordinates. The layer point x 300 now shows at 512 + 0.5 * (300 - 512) =
  // 406, so a tap at 300 falls left of the box.
  stage_.tap(kCentre);
  EXPECT_TRUE(events_.empty());
  stage_.tap({406, 300});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Ended}));
}

TEST_F(ButtonTest, ASetSizeIsTheHitBoxAndThePictureStaysCentredInIt) {
  button_->setContentSize({200, 100});
  button_->setColor({0, 255, 0});
  button_->setOpacity(128);

  const Canvas& frame = stage_.host().drawFrame();
  // White tinted green at opacity 128 over black gives 255 * 128 / 255 = 128 in the green channel;
  // the opaque background keeps alpha at 255.
  EXPECT_EQ(frame.pixelAt(300, 300), Color4B(0, 128, 0, 255));
  EXPECT_EQ(frame.pixelAt(300, 340), Color4B(0, 0, 0, 255));  // inside the box, above the picture
  EXPECT_EQ(frame.pixelAt(390, 300), Color4B(0, 0, 0, 255));  // inside the box, beside the picture

  // The box spans x 200..400 and y 250..350, the picture only 250..350 by 270..330, so this tap
  // misses the picture and still counts.
  stage_.tap({390, 340});
  EXPECT_EQ(events_, (std::vector<Event>{Event::Began, Event::Ended}));

  button_->loadTextureNormal("wide.png");
  EXPECT_EQ(button_->contentSize(), Size(200, 100));
  EXPECT_EQ(button_->pictureName(), "wide.png");
}

TEST_F(ButtonTest, ContentSizeFollowsAReplacedPicture) {
  button_->loadTextureNormal("wide.png");
  EXPECT_EQ(button_->contentSize(), Size(300, 40));
  button_->loadTextureNormal("missing.png");
  EXPECT_EQ(button_->contentSize(), Size(0, 0));
  // The empty box sits exactly at this point. Although box edges count as inside, a box without
  // area must not be hit.
  stage_.tap(kCentre);
  EXPECT_TRUE(events_.empty());
}

TEST_F(ButtonTest, ACallbackMayRemoveItsOwnButton) {
  Button* raw = button_.get();
  // Has to take over from the fixture's listener, whose comparison with button_ would fail after
  // the reset below.
  raw->addTouchEventListener([](Button* sender, Event type) {
    if (type == Event::Ended) sender->removeFromParent();
  });
  // Drops the fixture's reference, so it does not keep the button alive when removeFromParent()
  // runs in the middle of reporting the touch.
  button_.reset();
  stage_.tap(kCentre);
  EXPECT_EQ(stage_.layer().children().size(), 1u);  // the background alone
  stage_.tap(kCentre);
  EXPECT_TRUE(layerGotTouch_);
}

}  // namespace
}  // namespace stage
