#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vec2.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace game {

// Adds a sprite of the named picture to `parent` at z-order 0 and places it; the parent owns it.
stage::Sprite* createSprite(stage::Node* parent, const std::string& picture, stage::Vec2 position);
// The same at a given z-order.
stage::Sprite* createSprite(stage::Node* parent, const std::string& picture, stage::Vec2 position, int32_t z);

// The sound of a pick from an item panel or a tool.
void tapSound();
// The sound of a menu or overlay button.
void buttonSound();
// One of the four sparkle sounds, at random; accompanies particle bursts.
void particleSound();
// Plays the named sound once.
void playSoundOnce(const char* file);
// Spoken praise, one of eleven at random, for a finished step or activity.
void appriciation();

// The press effect: the node dips by 0.1 on both axes and returns to its scale of now, 0.2 s each way.
void SimpleEffect(stage::Node* node);

}  // namespace game
