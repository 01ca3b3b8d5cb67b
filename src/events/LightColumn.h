// The faint column of light over a start point or a teleporter pad: swaying rays, each carried on
// upward by a stretched white strip, in an empty sprite that fades them all at once.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

struct LightRay {
    const char* frame;
    float x;         // in the column; the ray hangs below its top
    float firstMove; // the first sideways sway, in pixels (negative: to the left)
    float sway;      // seconds each way
};

// Added to the current room's layer `layerName` at z; opacity 0, cascading to the rays. Null when
// there is no current room layer.
cocos2d::Sprite* createLightColumn(const std::string& layerName, int z, const cocos2d::Vec2& position,
                                   const std::vector<LightRay>& rays);

// The top of the highest solid piece under `at` (its top at most `at.y`) that reaches within
// `halfWidth` of its middle, leaving out what the heroine walks through (herself, enemies,
// characters, pick-ups and the like), her companion and any trigger. False when there is none.
bool floorUnderColumn(const cocos2d::Vec2& at, float halfWidth, float& floorY);
// Sets the column down so that the feet of its rays rest on `floorY`: the rays hang below the
// column's point, the longest one decides.
void standColumnOn(cocos2d::Sprite* column, float floorY);
