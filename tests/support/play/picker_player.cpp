#include <algorithm>
#include <cmath>

#include "tests/support/play/activity_players.h"

namespace game::testing {
namespace {

// A child taps again when nothing seems to happen: a button still in its press effect, or an animation
// of the last choice still running, lets the tap go by.
constexpr double kTapAgainAfter = 1;
constexpr int kTries = 6;
// Longer than the slowest choice takes to show (an animated one) and than the completion's delay.
constexpr double kShowPatience = 5;
constexpr double kSettle = 0.5;
// How often a child looks whether something happened.
constexpr double kGlance = 0.1;
// A scrolling panel is dragged in strokes of at most most of its height.
constexpr int kMostStrokes = 8;
constexpr float kLongestStroke = 0.6f;
constexpr int kStrokeMoves = 12;

bool wearing(ChildScreen& screen, const PickerScreen& picker, int category, int item) {
  const auto body = screen.shown(formed(picker.body, category, item));
  return body && body->opacity == 255;
}

// Taps `picture` until `done` holds; false when it never does.
bool tapUntil(ChildScreen& screen, const std::string& picture, const std::function<bool()>& done) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (done()) return true;
    if (auto node = screen.shown(picture)) screen.tapNode(*node);
    if (screen.waitUntil(done, kTapAgainAfter, kGlance)) return true;
  }
  return done();
}

// Some thumbnail of the category shows (on whichever page).
bool opened(ChildScreen& screen, const PickerScreen& picker, int category) {
  for (int item = 1; item <= picker.thumbnails; ++item) {
    if (screen.shown(formed(picker.thumbnail, category, item))) return true;
  }
  return false;
}

// The panel rests (its slide for a category change is over).
bool panelAtRest(ChildScreen& screen, const PickerScreen& picker) {
  if (!picker.panel) return true;
  const auto panel = screen.shown(picker.panel);
  return panel && panel->actions == 0;
}

// Drags the panel's thumbnails until `thumbnail` stands in the middle half of the panel, or as near as
// the panel's content lets it come.
void scrollIntoView(ChildScreen& screen, const PickerScreen& picker, const std::string& thumbnail) {
  for (int stroke = 0; stroke < kMostStrokes; ++stroke) {
    const auto panel = screen.shown(picker.panel);
    const auto before = screen.find(thumbnail);
    if (!panel || before.empty()) return;
    const stage::Rect box = panel->box;
    const float off = box.midY() - before.front().centre().y;
    if (std::abs(off) <= box.size.height / 4) return;
    const float longest = kLongestStroke * box.size.height;
    const float distance = std::clamp(off, -longest, longest);
    screen.drag({box.midX(), box.midY() - distance / 2}, {box.midX(), box.midY() + distance / 2},
                kStrokeMoves);
    const auto after = screen.find(thumbnail);
    if (after.empty() || after.front().centre().y == before.front().centre().y) return;
  }
}

bool pick(ChildScreen& screen, const PickerScreen& picker, int category, int item) {
  const std::string thumbnail = formed(picker.thumbnail, category, item);
  auto thumbnailShows = [&] { return screen.shown(thumbnail).has_value(); };
  if (!tapUntil(screen, formed(picker.button, category), [&] { return opened(screen, picker, category); }))
    return false;
  if (!screen.waitUntil([&] { return panelAtRest(screen, picker); }, kShowPatience, kGlance)) return false;
  if (picker.panel) scrollIntoView(screen, picker, thumbnail);
  if (!thumbnailShows() && !(picker.nextPage && tapUntil(screen, picker.nextPage, thumbnailShows)))
    return false;
  return tapUntil(screen, thumbnail,
                  [&] { return wearing(screen, picker, category, item) || nextButton(screen).has_value(); });
}

// Picks `preferred` in the category, or the next item that takes when it does not: one already worn
// may come off when tapped again, and one chosen on an earlier visit may not count again.
bool choose(ChildScreen& screen, const PickerScreen& picker, int category, int preferred) {
  for (int k = 0; k < picker.thumbnails; ++k) {
    const int item = (preferred - 1 + k) % picker.thumbnails + 1;
    if (wearing(screen, picker, category, item)) continue;
    if (pick(screen, picker, category, item)) return true;
  }
  return false;
}

}  // namespace

const PickerScreen kMakeUpScreen{
    .scene = "MakeUp",
    .categories = 6,
    .thumbnails = 10,
    .button = "MVBtn%d.png",
    .thumbnail = "MVthumb%d%d.png",
    .body = "MV%d%d.png",
};

const PickerScreen kDressupScreen{
    .scene = "GirlDressup",
    .categories = 6,
    .thumbnails = 10,
    .button = "DVbtn%d.png",
    .thumbnail = "DVthumb%d%d.png",
    .body = "DV%d%d.png",
    .nextPage = "DVright.png",
};

const PickerScreen kVanScreen{
    .scene = "VanDecoration",
    .categories = 3,
    .thumbnails = 5,
    .button = "VanBtn%d.png",
    .thumbnail = "VanThumb%d%d.png",
    .body = "Van%d%d.png",
    .panel = "VanPanel.png",
};

const PickerScreen kCandyScreen{
    .scene = "CandyDecoration",
    .categories = 5,
    .thumbnails = 5,
    .button = "CandyBtn%d.png",
    .thumbnail = "CandyThumb%d%d.png",
    .body = "Candy%d%d.png",
};

bool playPicker(ChildScreen& screen, const PickerScreen& picker, const std::array<int, 6>& items) {
  for (int category = 1; category <= picker.categories && !nextButton(screen); ++category) {
    if (!choose(screen, picker, category, items[size_t(category - 1)])) return false;
    screen.wait(kSettle);
  }
  return screen.waitUntil([&] { return nextButton(screen).has_value(); }, kShowPatience);
}

std::vector<std::string> worn(ChildScreen& screen, const char* bodyFormat, int categories, int items) {
  std::vector<std::string> pictures;
  for (int category = 1; category <= categories; ++category) {
    for (int item = 1; item <= items; ++item) {
      const std::string picture = formed(bodyFormat, category, item);
      const auto body = screen.shown(picture);
      if (body && body->opacity == 255) pictures.push_back(picture);
    }
  }
  return pictures;
}

}  // namespace game::testing
