// The camera: follow, area limits, look offset, shake.
#include "world/Camera2D.h"

#include "actors/GameObject.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <cmath>

// Each scheduler tick turns the target's position into a position for the room layer. The offset
// slide and the shake advance first; then the held position glides toward the target, is clamped,
// and has the offset subtracted, so the held position itself never contains offset or shake. Two
// ranges limit the view, one from the chosen bounds and one from the room's area, and the room's
// is applied last so that it wins. Without a target nothing advances; without a layer only the
// slide and the shake do.
USING_NS_CC;

Camera2D* Camera2D::current = nullptr;
const Rect Camera2D::kUnbounded(-49999, -49999, 99999, 99999);

Camera2D* Camera2D::create() {
    auto* camera = new Camera2D();
    camera->init();
    camera->autorelease();
    current = camera;
    return camera;
}

Camera2D::~Camera2D() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    if (current == this) current = nullptr;
}

bool Camera2D::init() {
    position = offset = slideTarget = slideStart = shakeOffset = Vec2::ZERO;
    target = nullptr;
    layer = nullptr;
    // Equal values mean a finished slide, so the first moveOffsetTo is not turned away.
    slideElapsed = slideDuration = 1.0f;
    zoom = 1.0f;
    bounds = secondaryBounds = roomArea = kUnbounded;
    useSecondaryBounds = shaking = easedFollow = slowFollow = false;
    shakeAmplitude = Vec2(1, 1);
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 15, false);
    return true;
}

void Camera2D::setShake(bool on) {
    shaking = on;
    if (on) shakeAmplitude = Vec2(0, 2);
}

void Camera2D::startShake(const Vec2& amplitude) {
    setShake(true);
    setShakeAmplitude(amplitude);
}

void Camera2D::moveOffsetTo(const Vec2& newOffset, float duration) {
    // A slide still running is not interrupted: the new request is dropped, not queued.
    // resetOffset has no such guard and starts back from wherever the offset is now.
    if (slideDuration > slideElapsed) return;
    if (slideTarget.x == newOffset.x && slideTarget.y == newOffset.y) return;
    slideTarget = newOffset;
    slideStart = offset;
    slideElapsed = 0.0f;
    slideDuration = duration;
}

void Camera2D::resetOffset(float duration) {
    if (slideTarget.x == 0.0f && slideTarget.y == 0.0f) return;
    slideElapsed = 0.0f;
    slideDuration = duration;
    slideTarget = Vec2::ZERO;
    slideStart = offset;
}

float Camera2D::Region::clampX(float x) const {
    if (x < minX) x = minX;
    if (x > maxX) x = maxX;
    return x;
}

float Camera2D::Region::clampY(float y) const {
    if (y < minY) y = minY;
    if (y > maxY) y = maxY;
    return y;
}

Camera2D::Region Camera2D::allowedRegion(const Rect& area, const Size& visible, float zoom) {
    // At zoom 2 a 480 by 270 view has half sizes 120 and 67.5, so corners (0, 0) to (960, 540)
    // allow x from 120 to 840. In an area narrower than the view minX exceeds maxX, and clampX
    // then returns maxX.
    float hw = visible.width / zoom / 2.0f, hh = visible.height / zoom / 2.0f;
    return Region{area.origin.x + hw, area.size.width - hw, area.origin.y + hh, area.size.height - hh};
}

Rect Camera2D::roomAreaOf(const Rect& limits, const Rect& limitsBis) {
    if (limitsBis.equals(Rect::ZERO)) return limits;
    if (limits.equals(Rect::ZERO)) return limitsBis;
    return Rect(std::min(limits.origin.x, limitsBis.origin.x), std::min(limits.origin.y, limitsBis.origin.y),
                std::max(limits.size.width, limitsBis.size.width), std::max(limits.size.height, limitsBis.size.height));
}

float Camera2D::glide(float from, float to, float k) {
    if (std::fabs(from - to) < 0.5f) return to;
    return from + (to - from) * k;
}

float Camera2D::slideProgress(float elapsed, float duration) {
    auto smooth = [](float t) {
        t = std::min(std::max(t, 0.0f), 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    if (duration == 0.0f) return 1.0f;
    // For any elapsed time from 0 up this gives 0, so the offset stays at slideStart: with
    // duration -2 and elapsed 1, 3 / 2 is clamped to 1, and 1 - 1 = 0.
    if (duration < 0.0f) return 1.0f - smooth((elapsed - duration) / -duration);
    return smooth(elapsed / duration);
}

Vec2 Camera2D::targetPosition() const {
    return target->getPosition();
}

void Camera2D::update(float dt) {
    if (!target) return;
    Vec2 origin = Director::getInstance()->getVisibleOrigin();

    slideElapsed += dt;
    float s = slideProgress(slideElapsed, slideDuration);
    offset = slideStart + (slideTarget - slideStart) * s;

    if (shaking) {
        int ax = int(shakeAmplitude.x), ay = int(shakeAmplitude.y);
        // The amplitudes are cut to whole numbers for the modulo, and a zero one skips it, since a
        // remainder by zero is undefined.
        int ry = ay != 0 ? GameRandom::next() % (2 * ay) : 0;
        int rx = ax != 0 ? GameRandom::next() % (2 * ax) : 0;
        shakeOffset = Vec2(float(rx) - shakeAmplitude.x, float(ry) - shakeAmplitude.y);
    } else {
        shakeOffset = Vec2::ZERO;
    }

    if (!layer) return;

    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect& area = useSecondaryBounds ? secondaryBounds : bounds;
    Region c = allowedRegion(area, visible, zoom);
    // Whatever area a fight or a scene asks for, and whatever the zoom is now, the view stays on
    // what the room draws: beyond it lies black.
    const Region room = allowedRegion(roomArea, visible, zoom);
    auto inRoom = [&room](const Vec2& p) { return Vec2(room.clampX(p.x), room.clampY(p.y)); };
    Vec2 goal = targetPosition();

    if (easedFollow) {
        Vec2 t = inRoom(Vec2(c.clampX(goal.x), c.clampY(goal.y)));
        // The fraction is scaled to 60 frames a second: 0.03 for a frame of 1/60 s, 0.06 for one
        // of 1/30 s.
        float k = 0.03f * dt * 60.0f;
        position = inRoom(Vec2(glide(position.x, t.x, k), glide(position.y, t.y, k)));
        const Vec2 view = inRoom(position - offset);
        layer->setPosition(origin.x - view.x + shakeOffset.x, origin.y - view.y + shakeOffset.y);
        return;
    }

    float k = (slowFollow ? 0.03f : 0.1f) * dt * 60.0f;
    // Here the glide comes before the clamp, so a position outside new bounds jumps to their edge
    // at once. The eased branch clamps the goal first and glides there.
    position = inRoom(Vec2(c.clampX(glide(position.x, goal.x, k)), c.clampY(glide(position.y, goal.y, k))));

    // The look offset never shows area outside the region; the shake may.
    Vec2 view = position - offset;
    // Each side is held only while the position itself respects it, because the room clamp may
    // have put the position outside this region.
    if (!(position.x < c.minX) && view.x < c.minX) view.x = c.minX;
    if (!(position.x > c.maxX) && view.x > c.maxX) view.x = c.maxX;
    if (!(position.y < c.minY) && view.y < c.minY) view.y = c.minY;
    if (!(position.y > c.maxY) && view.y > c.maxY) view.y = c.maxY;
    view = inRoom(view);
    layer->setPosition(origin.x - view.x + shakeOffset.x, origin.y - view.y + shakeOffset.y);
}
