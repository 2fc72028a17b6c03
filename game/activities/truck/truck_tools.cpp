/*
 * Finds targets by opacity, where exactly kActive means still to do, and returns released tools to
 * the panel.
 */
#include "game/activities/truck/truck_tools.h"

#include "engine/action/actions.h"
#include "game/app/helpers.h"

namespace game::truck {

int firstToDo(std::span<stage::Sprite* const> targets) {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i]->opacity() == kActive) return int(i);
  }
  return -1;
}

// If the box meets several such targets, the lowest index wins.
int targetMeeting(std::span<stage::Sprite* const> targets, const stage::Rect& box) {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i]->boundingBox().intersectsRect(box) && targets[i]->opacity() == kActive) return int(i);
  }
  return -1;
}

// The steps run in sequence, so the panel copy appears after the flight and the parking.
void sendHome(stage::Sprite* inHand, stage::Vec2 home, stage::Sprite* panelTool) {
  inHand->runAction(stage::sequence({stage::moveTo(kReturnTime, home), stage::place(kParked),
                                     stage::callback([panelTool] { panelTool->setVisible(true); })}));
}

}  // namespace game::truck
