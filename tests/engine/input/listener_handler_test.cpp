/*
 * Checks how the dispatcher treats the handler functions stored in listeners. The first test
 * installs a handler that counts its calls and expects 1, 2, 3, which holds only if the same
 * stored object runs each time. The second lets a handler replace itself, or remove its listener
 * or node, while it is running, and then has it read its captured data. A repeat drag shows that
 * the change really took effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "tests/support/headless_stage.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using Log = std::vector<std::string>;

// A lambda that counts its own calls: the count it notes shows whether each call ran the same object.
auto counting(std::vector<int>& seen) {
  // Taking any arguments lets one counter serve both touch and key handlers. The lambda is mutable
  // because the count lives inside it; calling a fresh copy each time would note 1, 1, 1.
  return [&seen, calls = 0](auto&&...) mutable { seen.push_back(++calls); };
}

struct StateCase {
  const char* what;
  // Replaces one handler, after the test has set its defaults.
  void (*install)(TouchListener& touch, KeyListener& key, std::vector<int>& seen);
  void (*drive)(HeadlessStage& stage);  // calls the handler three times
};

const StateCase kStateCases[] = {
    {"began",
     [](TouchListener& l, KeyListener&, std::vector<int>& seen) {
       // onBegan must return whether it claims the touch, so the counter is wrapped. The wrapper
       // is mutable too, since calling the counter changes it.
       l.onBegan = [count = counting(seen)](const Touch& t) mutable {
         count(t);
         return true;
       };
     },
     [](HeadlessStage& s) {
       for (int i = 0; i < 3; ++i) s.tap({1, 1});
     }},
    {"moved", [](TouchListener& l, KeyListener&, std::vector<int>& seen) { l.onMoved = counting(seen); },
     [](HeadlessStage& s) {
       s.down({1, 1});
       // Moves to x 2, 3 and 4, then lifts at 5; the down and the up must not count as moves.
       for (int i = 0; i < 3; ++i) s.move({2.0f + i, 2});
       s.up({5, 2});
     }},
    {"ended", [](TouchListener& l, KeyListener&, std::vector<int>& seen) { l.onEnded = counting(seen); },
     [](HeadlessStage& s) {
       for (int i = 0; i < 3; ++i) s.tap({1, 1});
     }},
    {"cancelled",
     [](TouchListener& l, KeyListener&, std::vector<int>& seen) { l.onCancelled = counting(seen); },
     [](HeadlessStage& s) {
       for (int i = 0; i < 3; ++i) {
         s.down({1, 1});
         // Interrupting ends the touch, so the next round can press again without an up.
         s.director().interruptTouch();
       }
     }},
    {"key released",
     [](TouchListener&, KeyListener& k, std::vector<int>& seen) { k.onReleased = counting(seen); },
     [](HeadlessStage& s) {
       for (int i = 0; i < 3; ++i) s.host().keyRelease(KeyCode::Back);
     }},
};

TEST(ListenerHandlers, EachKeepsItsOwnStateAcrossCalls) {
  for (const StateCase& c : kStateCases) {
    SCOPED_TRACE(c.what);
    HeadlessStage stage;
    RefPtr<TouchListener> touch = TouchListener::create();
    // Claims the touch so that the moved, ended and cancelled handlers are reached. The "began"
    // case overwrites it, so this has to come before install.
    touch->onBegan = [](const Touch&) { return true; };
    RefPtr<KeyListener> key = KeyListener::create();
    std::vector<int> seen;
    c.install(*touch, *key, seen);
    stage.director().eventDispatcher().addTouchListener(touch, &stage.layer());
    stage.director().eventDispatcher().addKeyListener(key, &stage.layer());
    c.drive(stage);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  }
}

// What a handler (began or moved) does to itself before it goes on using what it captured.
struct Undoing {
  const char* what;
  // Runs inside the handler, so it may destroy the function object that is calling it.
  void (*undo)(HeadlessStage& stage, TouchListener& listener, bool inBegan, Node& node, Log& log);
  Log nextTouch;  // what a second drag logs
};

const Undoing kUndoings[] = {
    {"replaces itself",
     [](HeadlessStage&, TouchListener& l, bool inBegan, Node&, Log& log) {
       // Assigns to the very function being executed. The new one declines the touch, so a second
       // drag logs a single "replacement".
       if (inBegan) {
         l.onBegan = [&log](const Touch&) {
           log.push_back("replacement");
           return false;
         };
       } else {
         l.onMoved = [&log](const Touch&) { log.push_back("replacement"); };
       }
     },
     {"replacement"}},
    {"removes its listener",
     [](HeadlessStage& s, TouchListener& l, bool, Node&, Log&) {
       s.director().eventDispatcher().removeTouchListener(&l);
     },
     {}},
    {"removes its node",
     [](HeadlessStage&, TouchListener&, bool, Node& n, Log&) { n.removeFromParent(); },
     {}},
};

TEST(ListenerHandlers, StayAliveWhileTheyRunWhateverTheyUndo) {
  for (const Undoing& u : kUndoings) {
    for (const bool inBegan : {true, false}) {
      SCOPED_TRACE(::testing::Message() << u.what << (inBegan ? " in began" : " in moved"));
      HeadlessStage stage;
      Log log;
      Node* node = nullptr;
      {
        RefPtr<Node> owned = Node::create();
        node = owned.get();
        stage.layer().addChild(owned);  // the layer holds the only reference
      }
      RefPtr<TouchListener> listener = TouchListener::create();
      // A raw pointer, because a RefPtr captured by the listener's own handler would keep the
      // listener alive and hide what is being tested.
      TouchListener* self = listener.get();
      // Long enough to live on the heap, so that using it after its handler died is caught.
      const std::string note(64, 'x');
      // Captures the note by copy, so it lives inside the handler. Reading it after undo is the
      // actual check: had the handler been destroyed, its text would be gone.
      auto handler = [&stage, &log, self, inBegan, node, note, u](const Touch&) {
        u.undo(stage, *self, inBegan, *node, log);
        log.push_back(note);
      };
      if (inBegan) {
        listener->onBegan = [handler](const Touch& t) {
          handler(t);
          return true;
        };
      } else {
        listener->onBegan = [](const Touch&) { return true; };
        // Began must claim here, or the moved handler would not be reached.
        listener->onMoved = handler;
      }
      stage.director().eventDispatcher().addTouchListener(listener, node);
      listener.reset();  // the dispatcher holds the only reference
      stage.drag({1, 1}, {2, 2}, 1);
      // One note means the handler ran to its end exactly once, even with its listener or node
      // gone.
      EXPECT_EQ(log, Log{note});
      log.clear();
      // The same drag again: a replaced handler answers in the old one's place, and a removed one
      // stays silent.
      stage.drag({1, 1}, {2, 2}, 1);
      EXPECT_EQ(log, u.nextTouch);
    }
  }
}

}  // namespace
}  // namespace stage
