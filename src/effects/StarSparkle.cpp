// The star sparkle: a random point of the area, then the sheet effect.
#include "effects/StarSparkle.h"

#include "core/GameRandom.h"
#include "effects/OneShotEffects.h"

USING_NS_CC;

namespace {

// A random offset below `extent` pixels; an area less than a pixel across gives 0 (and still uses
// up its draw, so the order of later draws does not depend on the area).
float randomOffset(float extent) {
    const int draw = GameRandom::next();
    const int span = static_cast<int>(extent);
    return span > 0 ? static_cast<float>(draw % span) : 0.0f;
}

} // namespace

void spawnStarSparkle(Vec2 centre, Size size) {
    const float dy = randomOffset(size.height);
    const float dx = randomOffset(size.width);
    const Vec2 corner = centre - Vec2(size.width, size.height) / 2.0f;
    playSheetFx("ame_stars", corner + Vec2(dx, dy), "materialsSpriteSheet", 98, false, 0.1f);
}

void spawnStarSparkle(const Rect& area) {
    spawnStarSparkle(Vec2(area.getMidX(), area.getMidY()), area.size);
}
