// The set-up every block drawn from level tiles shares.
#pragma once

#include "actors/GameObject.h"

#include <string>

// Gives the block its tiled sprite from a map-object dictionary ("TiledTileName", "TiledSize"): the
// sheet's batch for the block's depth, then the sprite. Answers the block's size in tiles.
cocos2d::Size setUpTiledBlock(GameObject& block, cocos2d::ValueMap& data, const std::string& sheet);
// The same with the sheet that holds the block's tile.
cocos2d::Size setUpTiledBlock(GameObject& block, cocos2d::ValueMap& data);
