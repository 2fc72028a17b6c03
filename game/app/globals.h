#pragma once

#include <cstdint>

namespace game {

// The state that passes between screens; set at launch and by the screens, never saved.
extern float iSx;             // horizontal scale of every screen layer
extern float iSy;             // vertical scale of every screen layer (the screen's fit value)
extern float bgS;             // horizontal scale of full-screen backgrounds
extern float iDiffX;          // offset of panels and items at the left or right edge
extern float iDiffBtnX;       // offset of the corner buttons
extern int32_t SetItem[100];  // the item chosen in each category of the decoration activities, 0 = none
extern int32_t ViewNo;        // the current level, 1 to 8
extern int32_t tempNext;      // scene code of the scene to open next
extern bool isMainScreen;     // true while the main screen is the current screen
extern bool isSound;          // read by the main screen: sets both volumes to 1 (true) or 0 (false)

// Puts every global back to its value at load, as at the start of a run.
void resetGlobals();

}  // namespace game
