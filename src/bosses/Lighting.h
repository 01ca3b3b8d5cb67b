// The bolt line of Anguis: a BoltLine with its own pictures, timing and alternation counter.
#pragma once

#include "bosses/BoltLine.h"

class Lighting final : public BoltLine {
public:
    static Lighting* create(cocos2d::Vec2 position);
    virtual bool initWithPosition(cocos2d::Vec2 position);

    // Bolts of this kind made since the program started; odd counts stand at the heroine's x. Never
    // reset in play, so the alternation carries over from one fight to the next.
    static int spawnCount;
    // Tests only: back to the start of the alternation.
    static void resetSpawnCountForTests() { spawnCount = 0; }

private:
    Lighting() = default;
};
