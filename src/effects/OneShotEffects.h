// One-shot effects: a sheet animation played once at a point of the world layer, gone after its
// last frame. The caller keeps nothing.
#pragma once

#include "cocos2d.h"

#include <string>

// `name` from the effect sheet "fxsSpriteSheet", on the batch node of layer index `layer`.
void playFx(std::string name, cocos2d::Vec2 position, int layer, float delayPerFrame);
// `name` from `sheet`, mirrored horizontally when flipX is set.
void playSheetFx(std::string name, cocos2d::Vec2 position, std::string sheet, int layer, bool flipX,
                 float delayPerFrame);
