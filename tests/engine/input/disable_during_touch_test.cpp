/*
 * Disables whatever holds the finger in the middle of a drag and checks both what was reported and
 * what a player would see. Each case builds its scene and returns a Subject, and one shared test
 * presses, moves 3, disables, moves on to 40 and lifts. The 3 must take effect and the later
 * movement must not, except where the disabled object is not the one being logged. The Subject
 * closures hold raw pointers, so the objects must stay in the stage until the case ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/button.h"
#include "engine/scene/scroll_view.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;
using Log = std::vector<std::string>;
using Event = Button::TouchEventType;

// Where every case presses.
constexpr Vec2 kPress{200, 200};

// The thing that holds the finger: how to disable it, and what a player sees of it.
struct Subject {
  // Called once, between the two moves.
  std::function<void()> disable;
  // Called after the finger has lifted, so it shows the settled state.
  std::function<std::string()> look;
};

std::string formatted(const char* format, float value) {
  // Longer text would be cut to 63 characters and a terminator.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

RefPtr<Button> loggingButton(Log& log) {
  auto button = Button::create("box.png");
  button->addTouchEventListener([&log](Button*, Event type) {
    // Indexed by the event's value, so the order must match the order of TouchEventType.
    constexpr const char* kNames[] = {"began", "moved", "ended", "cancelled"};
    log.push_back(std::string("button ") + kNames[int(type)]);
  });
  return button;
}

// A 200 x 300 view at (100, 100) onto a 200 x 900 container, at its top (container y -600).
RefPtr<ScrollView> addScrollView(HeadlessStage& stage) {
  auto view = ScrollView::create();
  view->setPosition(100, 100);
  view->setContentSize({200, 300});
  view->setInnerContainerSize({200, 900});
  stage.layer().addChild(view);
  return view;
}

Subject scrollSubject(ScrollView* view) {
  // The container starts at 300 - 900 = -600. The first move takes it to -597; following the
  // second as well would give -560.
  return {[view] { view->setTouchEnabled(false); },
          [view] { return formatted("container y %.0f", view->innerContainer()->position().y); }};
}

struct DisableCase {
  const char* what;
  Subject (*build)(HeadlessStage& stage, Log& log);
  Log expected;
  std::string look;
};

const DisableCase kCases[] = {
    {"a pressed button shrinks back and reports a cancel",
     [](HeadlessStage& stage, Log& log) {
       auto button = loggingButton(log);
       button->setPosition(kPress);
       // Gives the press a visible size change, so that a final scale of 1.00 means it was undone.
       // A button still held would also add " pressed" to the text.
       button->setZoomScale(0.1f);
       stage.layer().addChild(button);
       Button* b = button.get();
       return Subject{
           [b] { b->setTouchEnabled(false); },
           [b] { return formatted("scale %.2f", b->scaleX()) + (b->isPressed() ? " pressed" : ""); }};
     },
     {"button began", "button moved", "button cancelled"},
     "scale 1.00"},
    {"a scroll view dragged on its background stops following",
     [](HeadlessStage& stage, Log&) { return scrollSubject(addScrollView(stage).get()); },
     {},
     "container y -597"},
    {"a scroll view dragged through a button in it stops following; the press goes on",
     [](HeadlessStage& stage, Log& log) {
       RefPtr<ScrollView> view = addScrollView(stage);
       auto button = loggingButton(log);
       button->setContentSize({200, 150});
       // 100 for the view, -600 for the container and 700 for the button add up to 200, so the
       // button's position lies exactly under kPress.
       button->setPosition(100, 700);  // shows at window y 200
       view->addChild(button);
       // The view is what gets disabled, not the button, which is why the button still logs the
       // second move and the end.
       return scrollSubject(view.get());
     },
     {"button began", "button moved", "button moved", "button ended"},
     "container y -597"},
    {"a plain listener gets nothing more",
     [](HeadlessStage& stage, Log& log) {
       auto listener = TouchListener::create();
       listener->onBegan = [&log](const Touch&) {
         log.push_back("plain began");
         return true;
       };
       listener->onMoved = [&log](const Touch&) { log.push_back("plain moved"); };
       listener->onEnded = [&log](const Touch&) { log.push_back("plain ended"); };
       // This listener sits on the layer and sets no cancel handler, so after being disabled it
       // has nothing further to log.
       stage.director().eventDispatcher().addTouchListener(listener, &stage.layer());
       TouchListener* l = listener.get();
       return Subject{[l] { l->setEnabled(false); }, [] { return std::string(); }};
     },
     {"plain began", "plain moved"},
     ""},
};

TEST(DisableDuringTouch, AWidgetEndsItsOwnPressAndAPlainListenerHearsNoMore) {
  for (const DisableCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempAssets assets;
    // The picture has to exist before a case creates its button from box.png.
    assets.addPicture("box.png", 100, 100, {255, 255, 255, 255});
    HeadlessStage stage(Size{1024, 768}, assets.dir());
    Log log;
    const Subject subject = c.build(stage, log);
    stage.down(kPress);
    stage.move(kPress + Vec2(0, 3));
    // Comes after a move so that the drag is already under way, and before the larger one so that
    // any further following would show.
    subject.disable();
    stage.move(kPress + Vec2(0, 40));
    stage.up(kPress + Vec2(0, 40));
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(subject.look(), c.look);
  }
}

}  // namespace
}  // namespace stage
