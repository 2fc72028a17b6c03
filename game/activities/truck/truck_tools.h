#pragma once

#include <cstdint>
#include <span>

#include "engine/base/rect.h"
#include "engine/base/vec2.h"
#include "engine/scene/sprite.h"

// What the truck and its repair popup share about their tools: the panel's slide, the timings of
// letting go, and how a touch finds a target.
namespace game::truck {

// Panel tools slide this far onto the screen and back, in this long; the first one after a short rest.
inline constexpr stage::Vec2 kSlide{1500, 0};
inline constexpr double kSlideTime = 1;
inline constexpr double kFirstSlideDelay = 0.3;
// A tool let go flies home in this long; touches rest as long.
inline constexpr double kReturnTime = 0.25;
inline constexpr double kTouchRest = 0.25;
// A tool or target at this opacity is still to use; a finished one is set to kDone (it looks the same).
inline constexpr uint8_t kActive = 255;
inline constexpr uint8_t kDone = 254;

// The first of `targets` still to do, or -1.
int firstToDo(std::span<stage::Sprite* const> targets);
// The first target still to do whose box meets `box`, or -1.
int targetMeeting(std::span<stage::Sprite* const> targets, const stage::Rect& box);
// Sends a let-go tool home: the in-hand sprite flies there and is parked, and the panel copy shows again.
void sendHome(stage::Sprite* inHand, stage::Vec2 home, stage::Sprite* panelTool);

}  // namespace game::truck
