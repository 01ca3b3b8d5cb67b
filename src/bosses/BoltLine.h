// A bolt line: a warning stroke fades out, then lightning strikes for a tenth of a second with a live
// hit zone, fades and is gone. Every second bolt of a kind stands at the heroine's x instead of the
// point asked for, and every bolt stands on the highest solid floor under its point. The two kinds
// (AbyBolt, Lighting) differ only by the values of their Style.
#pragma once

#include "actors/HitZonePowered.h"

#include <string>

class BoltLine : public HitZonePowered {
public:
    struct Style {
        int basePower;
        const char* sheet;
        const char* lineFrame;
        const char* strikeFrame;
        cocos2d::Vec2 spriteOffset;
        // The collider while the floor is sought; a zero width probes a line.
        cocos2d::Size probeSize;
        bool ignoresOneWay;
        float floorReach;
        float firstWait;
        float warningFade;
    };

    // The zone's height: it is centred on the node, so its foot lies this much / 2 below.
    static constexpr float kZoneHeight = 246;
    static constexpr float kZoneWidth = 12;

    void finish();

    cocos2d::Sprite* lineSprite = nullptr;
    cocos2d::Sprite* activeSprite = nullptr;

protected:
    BoltLine() = default;
    // Builds the bolt at the position; `spawnCount` is the kind's own process-wide counter.
    bool initBolt(const Style& style, cocos2d::Vec2 position, int& spawnCount);

private:
    // The highest top edge of a solid collider under the bolt, not lower than y - reach.
    float findFloor(float reach) const;
    void startStrike(const Style& style);
};
