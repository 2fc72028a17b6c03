#pragma once

// Factory functions that read well when building sequences, e.g.
//   node->runAction(sequence({wait(0.4), callback([] { ... })}));

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/action/repeat.h"
#include "engine/action/sequence.h"

namespace stage {

// A pause of `seconds`.
RefPtr<Action> wait(double seconds);
// Calls `function` once.
RefPtr<Action> callback(std::function<void()> function);
// The actions one after another.
RefPtr<Action> sequence(std::vector<RefPtr<Action>> actions);
// The action `times` times in a row.
RefPtr<Action> repeat(RefPtr<Action> action, uint32_t times);
// The action again and again.
RefPtr<Action> repeatForever(RefPtr<Action> action);
// A move that ends exactly on `destination`.
RefPtr<Action> moveTo(double seconds, Vec2 destination);
// A move by `delta` from wherever the node is when it starts.
RefPtr<Action> moveBy(double seconds, Vec2 delta);
// Sets the position at once.
RefPtr<Action> place(Vec2 position);
// `jumps` hops of `height` along `delta`.
RefPtr<Action> jumpBy(double seconds, Vec2 delta, float height, int jumps);
// A change of scale (both factors, or each) from the one the node has when it starts.
RefPtr<Action> scaleTo(double seconds, float scale);
RefPtr<Action> scaleTo(double seconds, float sx, float sy);
// A turn to `degrees` the short way round.
RefPtr<Action> rotateTo(double seconds, float degrees);
// A turn by `degrees`, clockwise when positive.
RefPtr<Action> rotateBy(double seconds, float degrees);
// Fades to opacity 255, 0 or `opacity` from the opacity the node has when it starts.
RefPtr<Action> fadeIn(double seconds);
RefPtr<Action> fadeOut(double seconds);
RefPtr<Action> fadeTo(double seconds, uint8_t opacity);
// `times` blinks (hidden, then shown); ends with the visibility it started with.
RefPtr<Action> blink(double seconds, uint32_t times);
// Shows or hides the node at once.
RefPtr<Action> show();
RefPtr<Action> hide();

}  // namespace stage
