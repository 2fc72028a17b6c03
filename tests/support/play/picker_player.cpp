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

bool pick(ChildScreen& screen, const PickerScreen& picker, int category, int item) {
  const std::string thumbnail = formed(picker.thumbnail, category, item);
  auto thumbnailShows = [&] { return screen.shown(thumbnail).has_value(); };
  if (!tapUntil(screen, formed(picker.button, category), [&] { return opened(screen, picker, category); }))
    return false;
  if (!thumbnailShows() && !(picker.nextPage && tapUntil(screen, picker.nextPage, thumbnailShows)))
    return false;
  return tapUntil(screen, thumbnail,
                  [&] { return wearing(screen, picker, category, item) || nextButton(screen).has_value(); });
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

bool playPicker(ChildScreen& screen, const PickerScreen& picker, const std::array<int, 6>& items) {
  for (int category = 1; category <= picker.categories && !nextButton(screen); ++category) {
    int item = items[size_t(category - 1)];
    if (wearing(screen, picker, category, item)) item = item % picker.thumbnails + 1;
    if (!pick(screen, picker, category, item)) return false;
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
