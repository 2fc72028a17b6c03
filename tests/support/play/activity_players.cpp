/*
 * Chooses how a child plays the activity on screen. playActivity() looks the running scene's name
 * up in a table whose entries adapt the different players to one signature, passing on the part of
 * the taste that a picker screen needs. The face spa and the truck are played from tables of tools
 * handed to playTools().
 */
#include "tests/support/play/activity_players.h"

#include <string>

namespace game::testing {
namespace {

struct ActivityPlayer {
  const char* scene;
  bool (*play)(ChildScreen& screen, const ChildTaste& taste);
};

const ToolUse kFaceSpaTools[] = {
    {.tool = "FStool1.png", .area = "FSbody.png"}, {.tool = "FStool2.png", .area = "FSbody.png"},
    {.tool = "FStool3.png", .area = "FSbody.png"}, {.tool = "FStool4.png", .area = "FSbody.png"},
    {.tool = "FStool5.png", .area = "FSbody.png"},
};

// The hammer's damaged part first, then its spots; the cloth's two spots; the repair's two tools.
const ToolUse kTruckTools[] = {
    {.tool = "TCtool1.png", .area = "TCtruck.png"},
    {.tool = "TCtool2.png",
     .targets = {"TCFix4.png", "TChammerFix1.png", "TChammerFix2.png", "TChammerFix3.png", "TChammerFix4.png",
                 "TChammerFix5.png", "TChammerFix6.png", "TChammerFix7.png"},
     .stroke = 1.6},
    {.tool = "TCtool3.png", .targets = {"TCFix0.png", "TCFix2.png"}, .stroke = 4.4},
    // The light scratches hide once the deep ones are rubbed out: the second tool rubs the close-up.
    {.tool = "TCPtool1.png", .brushBox = "TCPburn1.png", .area = "TCPscrech5.png", .rowGap = 32},
    {.tool = "TCPtool2.png", .brushBox = "TCPburn2.png", .area = "TCPpopup.png", .rowGap = 32},
};

// Lambdas without captures convert to the plain function pointer in ActivityPlayer, so the table
// can be constexpr.
constexpr ActivityPlayer kPlayers[] = {
    {"FaceSpa", [](ChildScreen& s, const ChildTaste&) { return playFaceSpa(s); }},
    {"TruckCleaning", [](ChildScreen& s, const ChildTaste&) { return playTruck(s); }},
    {"CandyMaking", [](ChildScreen& s, const ChildTaste&) { return playCandyMaking(s); }},
    {"MakeUp", [](ChildScreen& s, const ChildTaste& t) { return playPicker(s, kMakeUpScreen, t.makeup); }},
    {"GirlDressup",
     [](ChildScreen& s, const ChildTaste& t) { return playPicker(s, kDressupScreen, t.dressup); }},
    {"VanDecoration", [](ChildScreen& s, const ChildTaste& t) { return playPicker(s, kVanScreen, t.van); }},
    {"CandyDecoration",
     [](ChildScreen& s, const ChildTaste& t) { return playPicker(s, kCandyScreen, t.candy); }},
    {"EatingView", [](ChildScreen& s, const ChildTaste&) { return playServing(s); }},
};

}  // namespace

ChildTaste ChildTaste::forSeed(uint64_t seed) {
  ChildTaste taste;
  // Items are numbered from 1, hence the added 1. Seed 1 with 10 items gives 8 for category 0 and
  // 1 for category 1, as 7 % 10 is 7 and 10 % 10 is 0. Since 7 shares no factor with 5 or 10,
  // neighbouring seeds pick different items.
  auto pick = [seed](size_t category, uint64_t items) { return int((seed * 7 + category * 3) % items) + 1; };
  // The dressup picks are not varied here and keep their defaults.
  for (size_t c = 0; c < 6; ++c) {
    taste.makeup[c] = pick(c, 10);
    taste.van[c] = pick(c, 5);
    taste.candy[c] = pick(c, 5);
  }
  return taste;
}

bool playActivity(ChildScreen& screen, const ChildTaste& taste) {
  const std::string scene = screen.scene();
  for (const ActivityPlayer& player : kPlayers) {
    if (scene == player.scene) return player.play(screen, taste);
  }
  return false;
}

bool playFaceSpa(ChildScreen& screen) { return playTools(screen, kFaceSpaTools, false); }

// Unlike the face spa, the truck needs the child to follow tapping hands between tools.
bool playTruck(ChildScreen& screen) { return playTools(screen, kTruckTools, true); }

}  // namespace game::testing
