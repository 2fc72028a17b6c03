#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/support/play/child_screen.h"

// Children who play each activity to its end from whatever step it shows, reading only the screen:
// taps and drags on what they see, following the hint hand, and time.
namespace game::testing {

// What one child picks where the game offers a choice: an item (1 to 10) per category.
struct ChildTaste {
  std::array<int, 6> makeup{3, 3, 3, 3, 3, 3};
  std::array<int, 6> dressup{8, 8, 8, 3, 3, 3};
  std::array<int, 6> van{2, 5, 3};
  std::array<int, 6> candy{4, 4, 4, 4, 4};
  // A different taste for each seed, so that runs with other seeds pick other items.
  static ChildTaste forSeed(uint64_t seed);
};

// Plays the activity on screen until its Next button shows; false when it did not show within the
// child's patience or the screen is not an activity.
bool playActivity(ChildScreen& screen, const ChildTaste& taste = {});

// A screen where items are picked from categories.
struct PickerScreen {
  const char* scene;
  int categories;
  int thumbnails;
  const char* button;     // format of category c's button
  const char* thumbnail;  // format of item i of category c's thumbnail
  const char* body;       // format of item i of category c as worn
  // Turns the wardrobe's page where a thumbnail is not on the first one (null: one page).
  const char* nextPage = nullptr;
  // The panel whose thumbnails scroll, and which slides out and back on a category change (null: none).
  const char* panel = nullptr;
};
extern const PickerScreen kMakeUpScreen;
extern const PickerScreen kDressupScreen;
extern const PickerScreen kVanScreen;
extern const PickerScreen kCandyScreen;

// Picks `items[c - 1]` in each category c in turn, or the next item that takes (one already worn may
// come off when tapped again; one stored before may not count); stops early once the Next button shows.
bool playPicker(ChildScreen& screen, const PickerScreen& picker, const std::array<int, 6>& items);
// The pictures `picker` shows worn (formed from its body format), category by category.
std::vector<std::string> worn(ChildScreen& screen, const char* bodyFormat, int categories, int items);

// Level 8: ticks each candy the customer thinks of where the hand on the menu points, then feeds the
// candies from the tray as the other hand shows, until one customer is served.
bool serveCustomer(ChildScreen& screen);
// Serves customers until the Next button shows.
bool playServing(ChildScreen& screen);

// A tool of a tool panel and what a child does with it: scrubs an area with it until it is used up, or
// brings it onto each of its targets still at full opacity.
struct ToolUse {
  const char* tool;
  // The tool's working part, which follows the finger while the tool is held.
  const char* brushBox = "BurnSprite.png";
  // Scrubbing: the picture whose box is rubbed, row by row, `rowGap` apart.
  const char* area = nullptr;
  float rowGap = 40;
  // Bringing: the targets in the order a child takes them, and how long one stroke takes to play out.
  std::vector<const char*> targets = {};
  double stroke = 0;
};
// Takes whichever tool's turn it is (shown at full opacity and at rest) and uses it, and, when no tool
// is to be taken, taps where a hand taps in place; until the Next button shows.
bool playTools(ChildScreen& screen, std::span<const ToolUse> uses, bool followTapHints);
// Levels 1 and 4.
bool playFaceSpa(ChildScreen& screen);
bool playTruck(ChildScreen& screen);
// Level 6: follows the hint hand, tapping where it taps and carrying what it takes to where it goes
// (rubbing the frost with the towel), and pours colours where the water went while no hand shows.
bool playCandyMaking(ChildScreen& screen);

}  // namespace game::testing
