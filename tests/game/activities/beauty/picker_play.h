#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "tests/support/game_fixture.h"

// A child's moves on a screen where items are picked from categories, in taps and time only.
namespace game::testing {

// The sounds of a pick: the tap, each sparkle, and the cheer of the completion.
inline constexpr const char* kTap = "Tap Button New.mp3";
inline constexpr const char* kSparkle = "PARTICLE1.mp3";
inline constexpr const char* kCheer = "cheer 2.mp3";

// Long enough for a button's press effect (0.4 s) to end.
inline constexpr double kPressOver = 0.45;

// A picture named by a format with one or two numbers.
inline std::string named(const char* format, int first, int second = 0) {
  char name[64];
  std::snprintf(name, sizeof name, format, first, second);
  return name;
}

inline int countOf(const std::vector<std::string>& names, const std::string& name) {
  return int(std::count(names.begin(), names.end(), name));
}

// Where the sparkle bursts now on screen stand, in the order they were added.
inline std::vector<stage::Vec2> sparklePoints(GameFixture& game) {
  std::vector<stage::Vec2> points;
  for (stage::Node* emitter : game.find("toolCompletemakeup.plist")) points.push_back(emitter->position());
  return points;
}

// The category buttons and thumbnails of a picker screen, by their picture formats.
class PickerPlay {
 public:
  PickerPlay(GameFixture& game, const char* buttonFormat, const char* thumbnailFormat)
      : game_(game), buttons_(buttonFormat), thumbnails_(thumbnailFormat) {}

  // Taps category button `c` and waits for its press effect to end.
  void openCategory(int c) {
    tapCategory(c);
    game_.advance(kPressOver);
  }
  void tapCategory(int c) {
    if (stage::Node* button = game_.findOne(named(buttons_, c))) game_.tapNode(*button);
    shown_ = c;
  }
  // Taps thumbnail `item` of the category shown, without waiting.
  void tapItem(int item) {
    if (stage::Node* thumbnail = this->thumbnail(item)) game_.tapNode(*thumbnail);
  }
  // Taps thumbnail `item` and waits for its press effect to end.
  void choose(int item) {
    tapItem(item);
    game_.advance(kPressOver);
  }
  // Opens category `c` and chooses `item` in it.
  void choose(int c, int item) {
    openCategory(c);
    choose(item);
  }
  stage::Node* thumbnail(int item) { return game_.findOne(named(thumbnails_, shown_, item)); }

 private:
  GameFixture& game_;
  const char* buttons_;
  const char* thumbnails_;
  int shown_ = 1;
};

}  // namespace game::testing
