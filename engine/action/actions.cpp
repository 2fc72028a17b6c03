/*
 * Lets callers build actions without naming the concrete classes: each function allocates one and
 * returns it as a RefPtr<Action>. Nothing here touches a node. Starting values such as position,
 * scale or opacity are therefore not parameters; the action reads them from the node when it is
 * started.
 */
#include "engine/action/actions.h"

namespace stage {

RefPtr<Action> wait(double seconds) { return makeRef<DelayTime>(seconds); }
RefPtr<Action> callback(std::function<void()> function) { return makeRef<CallFunc>(std::move(function)); }
RefPtr<Action> sequence(std::vector<RefPtr<Action>> actions) { return makeRef<Sequence>(std::move(actions)); }
RefPtr<Action> repeat(RefPtr<Action> action, uint32_t times) {
  return makeRef<Repeat>(std::move(action), times);
}
RefPtr<Action> repeatForever(RefPtr<Action> action) { return makeRef<RepeatForever>(std::move(action)); }
RefPtr<Action> moveTo(double seconds, Vec2 destination) { return makeRef<MoveTo>(seconds, destination); }
RefPtr<Action> moveBy(double seconds, Vec2 delta) { return makeRef<MoveBy>(seconds, delta); }
RefPtr<Action> place(Vec2 position) { return makeRef<Place>(position); }
RefPtr<Action> jumpBy(double seconds, Vec2 delta, float height, int jumps) {
  return makeRef<JumpBy>(seconds, delta, height, jumps);
}
// One factor serves both axes, so a node scaled 1 by 3 ends at 2 by 2 after scaleTo(1, 2).
RefPtr<Action> scaleTo(double seconds, float scale) { return makeRef<ScaleTo>(seconds, scale, scale); }
RefPtr<Action> scaleTo(double seconds, float sx, float sy) { return makeRef<ScaleTo>(seconds, sx, sy); }
RefPtr<Action> rotateTo(double seconds, float degrees) { return makeRef<RotateTo>(seconds, degrees); }
RefPtr<Action> rotateBy(double seconds, float degrees) { return makeRef<RotateBy>(seconds, degrees); }
// Full opacity is the end value, not a change: a node already at 255 just waits out the duration.
RefPtr<Action> fadeIn(double seconds) { return makeRef<FadeTo>(seconds, uint8_t(255)); }
RefPtr<Action> fadeOut(double seconds) { return makeRef<FadeTo>(seconds, uint8_t(0)); }
RefPtr<Action> fadeTo(double seconds, uint8_t opacity) { return makeRef<FadeTo>(seconds, opacity); }
RefPtr<Action> blink(double seconds, uint32_t times) { return makeRef<Blink>(seconds, times); }
RefPtr<Action> show() { return makeRef<SetVisible>(true); }
RefPtr<Action> hide() { return makeRef<SetVisible>(false); }

}  // namespace stage
