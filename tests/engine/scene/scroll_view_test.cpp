/*
 * Checks a vertical scroll view: how its container follows a finger, scrolls to the top on
 * request, clips its content for touches and drawing, and shares touches with the buttons inside.
 * The fixture fills the container with tagged buttons whose listeners log to events_, and the
 * tests drive the stage with presses, moves and frames. They then compare the container's y, which
 * runs from -600 at the top of the content to 0 at the bottom, and the logged events.
 */
#include "engine/scene/scroll_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/scene/button.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;
using Event = Button::TouchEventType;

// A 200 x 300 view at (100, 100) onto a 200 x 900 container holding five 200 x 150 buttons (50 x 50
// pictures) at container heights 100, 300, ..., 900, like a column of thumbnails. At the top the
// container sits at y = -600: button 3 shows at window y 200, button 4 at 400, across the view's top edge.
constexpr float kTopY = -600;

// Both sizes are set before the buttons go in. The container starts with its top edge on the
// view's, at 300 - 900 = -600.
class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    auto background = Sprite::create("black.png");
    background->setPosition(512, 384);
    stage_.layer().addChild(background);
    view_ = ScrollView::create();
    view_->setPosition(100, 100);
    view_->setContentSize({200, 300});
    view_->setInnerContainerSize({200, 900});
    stage_.layer().addChild(view_);
    for (int i = 0; i < 5; ++i) {
      auto button = Button::create("thumb.png");
      button->setContentSize({200, 150});
      button->setPosition(100, 100 + 200 * i);
      button->setTag(i);
      // Lets a press on a button reach the view too; tests that need a swallowing button turn this
      // back on.
      button->setSwallowTouches(false);
      button->addTouchEventListener([this](Button* sender, Event type) {
        events_.push_back({sender->tag(), type});
      });
      view_->addChild(button);
      // Plain pointers: the buttons live on as children of the container.
      buttons_.push_back(button.get());
    }
  }

  const std::string& makeAssets() {
    assets_.addPicture("black.png", 1024, 768, {0, 0, 0, 255});
    assets_.addPicture("thumb.png", 50, 50, {255, 255, 255, 255});
    return assets_.dir();
  }

  float containerY() const { return view_->innerContainer()->position().y; }

  TempAssets assets_;
  HeadlessStage stage_{Size{1024, 768}, makeAssets()};
  RefPtr<ScrollView> view_;
  std::vector<Button*> buttons_;
  std::vector<std::pair<int, Event>> events_;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerTopAligned) {
  EXPECT_EQ(buttons_[0]->parent(), view_->innerContainer());
  EXPECT_EQ(view_->innerContainerSize(), Size(200, 900));
  EXPECT_FLOAT_EQ(containerY(), kTopY);
  EXPECT_EQ(view_->anchorPoint(), Vec2(0, 0));
}

struct DragCase {
  const char* name;
  float layerScaleY;
  bool touchEnabled;
  float fingerDy;
  float expectedY;
};

class ScrollViewDrag : public ScrollViewTest, public ::testing::WithParamInterface<DragCase> {};

// The press at y 300 falls in the gap between button 3, which ends at 275, and button 4, which
// starts at 325. The extra second shows that the content doesn't coast on after the finger lifts.
TEST_P(ScrollViewDrag, ContentFollowsTheFingerClampedAndStopsWhenItLifts) {
  const DragCase& c = GetParam();
  stage_.layer().setScale(1, c.layerScaleY);
  view_->setTouchEnabled(c.touchEnabled);
  stage_.drag({200, 300}, {200, 300 + c.fingerDy}, 10);
  EXPECT_FLOAT_EQ(containerY(), c.expectedY);
  stage_.advance(1);
  EXPECT_FLOAT_EQ(containerY(), c.expectedY);
}

// The result is clamped to -600 to 0, so a drag of 1000 stops at 0. In the half-height layer, 100
// window units are 200 of the container's, which gives -400.
INSTANTIATE_TEST_SUITE_P(Drags, ScrollViewDrag,
                         ::testing::Values(DragCase{"Up", 1, true, 100, kTopY + 100},
                                           DragCase{"DownPastTheTop", 1, true, -50, kTopY},
                                           DragCase{"UpPastTheBottom", 1, true, 1000, 0},
                                           DragCase{"InAHalfHeightLayer", 0.5f, true, 100, kTopY + 200},
                                           DragCase{"Disabled", 1, false, 100, kTopY}),
                         [](const auto& info) { return std::string(info.param.name); });

// Movement counts from the previous finger position, not from the press. At 1300 the container is
// held at 0 and the excess is dropped, so going back 50 gives -50 at once. Measured from the
// press, 1250 would still be past the edge.
TEST_F(ScrollViewTest, FollowsTheFingerBackAndForthWithinOneTouch) {
  constexpr struct {
    float fingerY;
    float containerY;
  } kPath[] = {{300, kTopY}, {500, kTopY + 200}, {1300, 0}, {1250, -50}, {250, kTopY}, {320, kTopY + 70}};
  stage_.down({200, kPath[0].fingerY});
  for (const auto& p : kPath) {
    stage_.move({200, p.fingerY});
    EXPECT_FLOAT_EQ(containerY(), p.containerY) << "finger at " << p.fingerY;
  }
  stage_.up({200, kPath[5].fingerY});
}

// Halfway through 600 units, a linear scroll stands at -300. The attenuated one has covered 525,
// or 1 - 0.5 cubed = 0.875 of the way: fast at first, then slowing.
struct ScrollCase {
  bool attenuated;
  float yHalfway;
};

class ScrollViewToTop : public ScrollViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollViewToTop, PutsTheContainersTopEdgeOnTheViewsTopEdge) {
  stage_.drag({200, 150}, {200, 1150}, 4);
  // The halfway values hold only for a scroll that starts from the very bottom.
  ASSERT_FLOAT_EQ(containerY(), 0);
  view_->scrollToTop(0.5, GetParam().attenuated);
  stage_.advance(0.25);
  EXPECT_NEAR(containerY(), GetParam().yHalfway, 0.5);
  stage_.advance(0.25);
  EXPECT_FLOAT_EQ(containerY(), kTopY);
  EXPECT_FLOAT_EQ(ScrollView::worldBox(*view_->innerContainer()).maxY(), ScrollView::worldBox(*view_).maxY());
}

INSTANTIATE_TEST_SUITE_P(Easing, ScrollViewToTop,
                         ::testing::Values(ScrollCase{false, -300}, ScrollCase{true, -525}));

// 0.005 s is shorter than one frame, so the first step must land on the end and not run past it.
TEST_F(ScrollViewTest, AShortScrollToTopIsDoneInOneFrame) {
  stage_.drag({200, 150}, {200, 450}, 3);
  view_->scrollToTop(0.005, false);
  stage_.advanceFrames(1);
  EXPECT_FLOAT_EQ(containerY(), kTopY);
}

// The press alone stops the scroll, without a move. Half of the linear second is done by then,
// hence -300, and the following second must not resume it.
TEST_F(ScrollViewTest, ADragStopsAScrollUnderWay) {
  stage_.drag({200, 150}, {200, 1150}, 4);
  view_->scrollToTop(1, false);
  stage_.advance(0.5);
  stage_.down({200, 200});
  stage_.advance(1);
  EXPECT_NEAR(containerY(), -300, 0.5);
  stage_.up({200, 200});
}

// Button 4 spans 325 to 475 and the view ends at 400, so the same button answers at 380 but not at
// 450.
TEST_F(ScrollViewTest, HitTestsOfTheContentAreClippedToTheView) {
  constexpr struct {
    Vec2 at;
    std::optional<int> button;
  } kTaps[] = {
      {{200, 380}, 4},             // button 4 below the view's top edge
      {{200, 450}, std::nullopt},  // button 4 above it
      {{200, 200}, 3},
      {{200, 50}, std::nullopt},  // button 2, below the view
  };
  for (const auto& tap : kTaps) {
    events_.clear();
    stage_.tap(tap.at);
    std::vector<std::pair<int, Event>> expected;
    if (tap.button) expected = {{*tap.button, Event::Began}, {*tap.button, Event::Ended}};
    EXPECT_EQ(events_, expected) << "tap at " << tap.at.x << ", " << tap.at.y;
  }
}

// The button would reach up to 475 by itself; 399 and 401 lie on either side of the view's edge at
// 400.
TEST_F(ScrollViewTest, DrawingOfTheContentIsClippedToTheView) {
  const Canvas& frame = stage_.host().drawFrame();
  EXPECT_EQ(frame.pixelAt(200, 390), Color4B(255, 255, 255, 255));
  EXPECT_EQ(frame.pixelAt(200, 399), Color4B(255, 255, 255, 255));
  EXPECT_EQ(frame.pixelAt(200, 401), Color4B(0, 0, 0, 255));
  EXPECT_EQ(frame.pixelAt(200, 420), Color4B(0, 0, 0, 255));
  EXPECT_EQ(frame.pixelAt(200, 200), Color4B(255, 255, 255, 255));
}

// Content counts as hidden when no part of it lies in the view. At the top the view shows heights
// 600 to 900: button 2 ends at 575 and is hidden, while button 4, from 825 to 975, is partly
// shown. At the bottom, with 0 to 300 shown, button 1 just reaches in from 225.
TEST_F(ScrollViewTest, TellsWhichContentItHides) {
  const bool atTop[] = {true, true, true, false, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScrollView::clipsAway(*buttons_[i]), atTop[i]) << i;
  stage_.drag({200, 150}, {200, 1150}, 4);
  const bool atBottom[] = {false, false, true, true, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScrollView::clipsAway(*buttons_[i]), atBottom[i]) << i;
  EXPECT_FALSE(ScrollView::clipsAway(*view_));
}

TEST_F(ScrollViewTest, ATouchWhoseEndNeverReachedTheViewDoesNotHoldUpTheNext) {
  buttons_[3]->setSwallowTouches(true);
  stage_.down({200, 200});
  buttons_[3]->setTouchEnabled(false);  // the button, and so the view, hear nothing more of this touch
  stage_.move({200, 210});
  stage_.up({200, 210});
  // This drag starts between the buttons, directly on the view. The result of exactly 100 also
  // shows that the lost touch's move of 10 scrolled nothing.
  stage_.drag({200, 300}, {200, 400}, 5);
  EXPECT_FLOAT_EQ(containerY(), kTopY + 100);
}

struct PressCase {
  const char* name;
  bool swallow;
  std::vector<float> fingerDys;  // moves, relative to the press at button 3
  std::vector<Event> expected;
  float expectedY;
};

class ScrollViewPress : public ScrollViewTest, public ::testing::WithParamInterface<PressCase> {};

// The view scrolls in both swallow settings, so a swallowing button still has to pass its touch on
// to the view around it.
TEST_P(ScrollViewPress, ADragThatScrollsCancelsThePress) {
  const PressCase& c = GetParam();
  buttons_[3]->setSwallowTouches(c.swallow);
  const Vec2 press{200, 200};
  stage_.down(press);
  for (float dy : c.fingerDys) stage_.move(press + Vec2(0, dy));
  // Lifts where the last move ended, or at the press itself if there was none.
  stage_.up(press + Vec2(0, c.fingerDys.empty() ? 0 : c.fingerDys.back()));

  std::vector<std::pair<int, Event>> expected;
  for (Event e : c.expected) expected.push_back({3, e});
  EXPECT_EQ(events_, expected);
  EXPECT_FLOAT_EQ(containerY(), c.expectedY);
}

// A move of 3 scrolls but leaves the press alive; by 20 it is cancelled, after which the button
// hears neither later moves nor the lift, while the container follows on to 40. When the container
// is clamped and can't move, even 40 units of finger travel don't cancel the press.
INSTANTIATE_TEST_SUITE_P(
    Presses, ScrollViewPress,
    ::testing::Values(
        PressCase{"Tap", false, {}, {Event::Began, Event::Ended}, kTopY},
        PressCase{"Jitter", false, {3}, {Event::Began, Event::Moved, Event::Ended}, kTopY + 3},
        PressCase{"Scroll", false, {3, 20, 40}, {Event::Began, Event::Moved, Event::Canceled}, kTopY + 40},
        PressCase{"ScrollUnderASwallowingButton",
                  true,
                  {3, 20},
                  {Event::Began, Event::Moved, Event::Canceled},
                  kTopY + 20},
        PressCase{"ClampedDragMovesNothing",
                  false,
                  {-20, -40},
                  {Event::Began, Event::Moved, Event::Moved, Event::Ended},
                  kTopY}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stage
