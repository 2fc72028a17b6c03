/*
 * Defines the globals that screens share; resetGlobals repeats each initialiser by hand, so a
 * changed starting value has to be changed in both places.
 */
#include "game/app/globals.h"

#include <algorithm>
#include <iterator>

namespace game {

float iSx = 1.0f;
float iSy = 1.0f;
float bgS = 0;
float iDiffX = 0;
float iDiffBtnX = 0;
int32_t SetItem[100] = {};
int32_t ViewNo = 1;
int32_t tempNext = 100;
bool isMainScreen = true;
bool isSound = true;

void resetGlobals() {
  iSx = 1.0f;
  iSy = 1.0f;
  bgS = 0;
  iDiffX = 0;
  iDiffBtnX = 0;
  std::fill(std::begin(SetItem), std::end(SetItem), 0);
  ViewNo = 1;
  tempNext = 100;
  isMainScreen = true;
  isSound = true;
}

}  // namespace game
