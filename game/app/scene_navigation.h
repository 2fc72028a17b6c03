#pragma once

#include <cstdint>

namespace game {

// Scene codes (kept in `tempNext`): the level map, the activities 1 to 8 in level order, the main screen.
inline constexpr int32_t kLevelMapScene = 0;
inline constexpr int32_t kFirstActivityScene = 1;
inline constexpr int32_t kLastActivityScene = 8;
inline constexpr int32_t kMainScreenScene = 100;

// Stores `code` in `tempNext` and shows the loading screen, which later opens that scene.
void NextScene(int32_t code);
// Opens the scene that `tempNext` names; a code that names no scene leaves the current one in place.
void NextScene1();

}  // namespace game
