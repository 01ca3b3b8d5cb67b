// The water wave of Abyssiar: a flat WaterColumn as wide as the view and a little more, which waits
// paused and unseen until the boss's wave pattern shows it and drives it across the room.
#pragma once

#include "bosses/WaterColumn.h"

class AbyWater final : public WaterColumn {
public:
    // flip: the head on the side of larger x, every piece mirrored.
    static AbyWater* create(bool flip);
    virtual bool initWithFlip(bool flip);

    // The strip's width for a view v px wide: whole 36 px pieces, plus 72 and the head's 24.
    static float widthFor(float visibleWidth);

private:
    AbyWater() = default;
};
