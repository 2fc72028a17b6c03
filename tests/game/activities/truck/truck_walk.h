#pragma once

// Getting around truck cleaning with touches and time: each step of the level as a child could do it,
// aiming the tools from what shows on screen.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/scene/render_texture.h"
#include "tests/support/game_fixture.h"

namespace game::testing {

using stage::Vec2;

// The points rubbing must pass over, in the order they are struck when each is visited in turn.
inline constexpr Vec2 kDustPoints[] = {
    {328, 447}, {329, 395}, {325, 331}, {315, 248}, {319, 163}, {389, 117}, {523, 110}, {669, 112},
    {808, 112}, {916, 120}, {919, 192}, {920, 254}, {929, 337}, {927, 414}, {910, 461}, {873, 516},
    {765, 512}, {680, 527}, {586, 513}, {506, 504}, {436, 496}, {401, 423}, {498, 436}, {639, 438},
    {743, 426}, {900, 402}, {383, 334}, {472, 356}, {561, 356}, {687, 356}, {811, 361}, {891, 338},
    {403, 250}, {524, 254}, {610, 258}, {692, 259}, {803, 264}, {887, 257}, {392, 176}, {525, 181},
    {608, 181}, {698, 176}, {784, 176}, {875, 178},
};
inline constexpr Vec2 kDeepScratchPoints[] = {
    {453, 161}, {480, 173}, {498, 189}, {518, 207}, {539, 222}, {556, 240}, {576, 257},
    {598, 276}, {614, 291}, {635, 311}, {630, 291}, {622, 278}, {606, 249}, {622, 256},
    {643, 265}, {667, 274}, {698, 285}, {736, 292}, {766, 291}, {788, 289}, {809, 280},
};
inline constexpr Vec2 kLightScratchPoints[] = {
    {496, 399}, {573, 401}, {648, 404}, {800, 406}, {473, 354}, {551, 347}, {630, 348},
    {727, 358}, {825, 352}, {428, 288}, {504, 278}, {631, 270}, {758, 266}, {837, 265},
    {385, 201}, {450, 192}, {534, 187}, {636, 185}, {733, 192}, {809, 184}, {343, 124},
    {431, 127}, {545, 130}, {653, 136}, {779, 141},
};
// The hammer's targets in the order it tries them: damaged part 4, then the seven spots.
inline const std::vector<std::string> kHammerTargetPictures = {
    "TCFix4.png",       "TChammerFix1.png", "TChammerFix2.png", "TChammerFix3.png",
    "TChammerFix4.png", "TChammerFix5.png", "TChammerFix6.png", "TChammerFix7.png"};
inline const std::vector<std::string> kWipeSpotPictures = {"TCFix0.png", "TCFix2.png"};

// Where the brush box stands from the finger, per tool.
inline constexpr Vec2 kSpongeBox{0, 60};
inline constexpr Vec2 kHammerBox{40, 80};
inline constexpr Vec2 kClothBox{-55, -55};
inline constexpr Vec2 kRepairBox{0, 60};
inline constexpr stage::Rect kPopupSpot{485, 110, 100, 100};

inline constexpr double kPanelIn = 1.3;     // the panel's first slide, from creation
inline constexpr double kToolChange = 2.3;  // flight home, panel out, panel in with the next tool
inline constexpr double kHammerStroke = 1.49;
inline constexpr double kWipeStroke = 4.25;

// Level 4 opened from the level map, its panel in place, the logs empty.
class TruckWalk {
 public:
  explicit TruckWalk(const GameFixture::Options& options = {}) : game(options) {
    game.openActivity(4);
    game.advance(kPanelIn);
    game.audio().takeCalls();
    game.takeAdMethods();
  }

  // Touches in the truck layer's coordinates (the repair popup's are the same); moves and the end come
  // a frame after what went before.
  void down(Vec2 p) { game.down(game.layerToWindow(p)); }
  void move(Vec2 p) {
    game.frames(1);
    game.move(game.layerToWindow(p));
  }
  void up(Vec2 p) {
    game.frames(1);
    game.up(game.layerToWindow(p));
  }
  void tap(Vec2 p) { game.tap(game.layerToWindow(p)); }

  stage::Node* node(const std::string& picture) { return game.findOne(picture); }
  // The truck's own hint hand (the repair popup's overlay has one too, never shown).
  stage::Node* hint() {
    for (stage::Node* hand : game.find("commonHint.png"))
      if (hand->parent()->parent() == game.layer()) return hand;
    return nullptr;
  }
  // The sprite of `picture` that is a direct child of `parent` (panel tools share pictures with the
  // tools in the hand).
  std::vector<stage::Node*> all(const std::string& picture) { return game.find(picture); }
  // The panel copy of a tool: the first drawn of its pictures.
  stage::Node* panelTool(const std::string& picture) { return all(picture).front(); }
  stage::Node* handTool(const std::string& picture) { return all(picture).back(); }

  // The texture of the open repair popup, else the truck's.
  stage::RenderTexture* texture() {
    stage::RenderTexture* last = nullptr;
    for (stage::Node* n : allNodes())
      if (auto* t = dynamic_cast<stage::RenderTexture*>(n)) last = t;
    return last;
  }
  std::vector<stage::Node*> allNodes() {
    std::vector<stage::Node*> nodes;
    for (stage::Node* n : tools::nodesInDrawingOrder(*game.director().runningScene())) nodes.push_back(n);
    return nodes;
  }

  // Takes the panel tool of `picture` (touch down on it).
  void take(const std::string& picture) { down(panelTool(picture)->position()); }
  // With a rubbing tool in the finger, one move per point so that the brush box stands centred on it.
  void rubOver(std::span<const Vec2> points, Vec2 box) {
    for (Vec2 p : points) move(p - box);
  }
  // The sponge rubs the first `strikes` points and lets go.
  void rubDust(int strikes) {
    take("TCtool1.png");
    rubOver(std::span(kDustPoints).first(strikes), kSpongeBox);
    up(kDustPoints[strikes - 1] - kSpongeBox);
  }
  void finishDust() {
    rubDust(40);
    game.advance(kToolChange);
  }

  // A finger place at which the hammer's box meets `target` and no other target still to do.
  Vec2 aimHammerAt(stage::Node* target);
  // Takes the hammer, brings it onto `picture` and lets go; the stroke plays out.
  void hammer(const std::string& picture) {
    take("TCtool2.png");
    const Vec2 at = aimHammerAt(node(picture));
    move(at);
    up(at);
    game.advance(kHammerStroke);
  }
  void finishHammer() {
    for (const std::string& target : kHammerTargetPictures) hammer(target);
    game.advance(kToolChange - 0.3);
  }
  // Takes the cloth, brings its box over `picture` and lets go; the wipe plays out.
  void wipe(const std::string& picture) {
    take("TCtool3.png");
    const Vec2 at = node(picture)->position() - kClothBox;
    move(at);
    up(at);
    game.advance(kWipeStroke);
  }
  void finishCloth() {
    for (const std::string& spot : kWipeSpotPictures) wipe(spot);
    game.advance(2.1);
  }
  void openRepair() {
    tap({kPopupSpot.midX(), kPopupSpot.midY()});
    game.advance(kPanelIn);
  }
  void toRepair() {
    finishDust();
    finishHammer();
    finishCloth();
    openRepair();
  }
  // Rubs a repair phase's first `strikes` points with its tool and lets go.
  void rubRepair(const std::string& tool, std::span<const Vec2> points, int strikes) {
    take(tool);
    rubOver(points.first(strikes), kRepairBox);
    up(points[strikes - 1] - kRepairBox);
  }
  void finishPhase1() {
    rubRepair("TCPtool1.png", kDeepScratchPoints, 17);
    game.advance(1.3);
  }

  GameFixture game;
};

inline Vec2 TruckWalk::aimHammerAt(stage::Node* target) {
  const stage::Size boxSize = game.find("BurnSprite.png").front()->boundingBox().size;
  std::vector<stage::Node*> others;
  for (const std::string& picture : kHammerTargetPictures) {
    stage::Node* other = node(picture);
    if (other != target && other->opacity() == 255) others.push_back(other);
  }
  const stage::Rect goal = target->boundingBox();
  for (int reach = 0; reach <= 120; reach += 4) {
    for (int dy = -reach; dy <= reach; dy += 4) {
      for (int dx = -reach; dx <= reach; dx += 4) {
        const Vec2 centre = target->position() + Vec2{float(dx), float(dy)};
        const stage::Rect box(centre.x - boxSize.width / 2, centre.y - boxSize.height / 2, boxSize.width,
                              boxSize.height);
        if (!box.intersectsRect(goal)) continue;
        bool alone = true;
        for (stage::Node* other : others) alone = alone && !box.intersectsRect(other->boundingBox());
        if (alone) return centre - kHammerBox;
      }
    }
  }
  ADD_FAILURE() << "no place for the hammer that meets only " << tools::pictureOf(*target);
  return target->position() - kHammerBox;
}

}  // namespace game::testing
