// A one-shot star sparkle at a random point of an area: doors, fireflies and the heroine call it.
#pragma once

#include "cocos2d.h"

// Plays "ame_stars" of "materialsSpriteSheet" once at a random point of the rectangle of `size`
// centred on `centre`. Draws two random numbers, the height's first.
void spawnStarSparkle(cocos2d::Vec2 centre, cocos2d::Size size);
// The same for a rectangle given by its origin and size.
void spawnStarSparkle(const cocos2d::Rect& area);
