// The camera: glides toward its target inside the room's area, adds the look offset and the shake,
// and moves the current room layer so the view point lands at the centre of the view.
#pragma once

#include "cocos2d.h"

class GameObject;

class Camera2D : public cocos2d::Ref {
public:
    static Camera2D* create();
    static Camera2D* current;

    ~Camera2D() override;
    virtual bool init();
    virtual void update(float dt);

    void setTarget(GameObject* object) { target = object; }
    void setPosition(float x, float y) { position = cocos2d::Vec2(x, y); }
    cocos2d::Vec2 getPosition() const { return position; }
    cocos2d::Rect getBounds() const { return bounds; }
    void setSecondaryBounds(const cocos2d::Rect& area) { secondaryBounds = area; }
    void setSecondaryBoundsMode(bool on) { useSecondaryBounds = easedFollow = on; }
    // What the room draws: the view never leaves it, whichever area or mode is chosen, with the
    // look offset or not (the shake aside). The map sets it on entering a room.
    void setRoomArea(const cocos2d::Rect& area) { roomArea = area; }
    void setEasedFollow(bool on) { easedFollow = on; }
    void setSlowFollow(bool on) { slowFollow = on; }
    void setShake(bool on);
    void setShakeAmplitude(const cocos2d::Vec2& amplitude) { shakeAmplitude = amplitude; }
    // Shakes with `amplitude` (pixels on each axis). Turning the shake on puts the amplitude back
    // to (0, 2), so the amplitude is set after it.
    void startShake(const cocos2d::Vec2& amplitude);
    void moveOffsetTo(const cocos2d::Vec2& newOffset, float duration);
    void resetOffset(float duration);

    // The arithmetic of one frame, kept apart so it can be checked on its own.
    struct Region {
        float minX, maxX, minY, maxY;
        // Below the lower limit: the lower limit; then above the upper one: the upper one.
        float clampX(float x) const;
        float clampY(float y) const;
    };
    // The range of camera positions that keeps a view of `visible` at `zoom` inside the area
    // (a rectangle of corners: origin = minimum, size fields = maximum).
    static Region allowedRegion(const cocos2d::Rect& area, const cocos2d::Size& visible, float zoom);
    // A room's area from its two camera limits (corner rectangles; an all-zero one is a room
    // without that limits object): the box round both.
    static cocos2d::Rect roomAreaOf(const cocos2d::Rect& limits, const cocos2d::Rect& limitsBis);
    // One axis of the glide: snap within half a pixel, else cover the fraction k of the distance.
    static float glide(float from, float to, float k);
    // Smoothstep progress of a slide (1 for a zero duration).
    static float slideProgress(float elapsed, float duration);

    // The area that never constrains.
    static const cocos2d::Rect kUnbounded;

    cocos2d::Vec2 position;
    cocos2d::Vec2 offset;
    GameObject* target = nullptr;
    cocos2d::Node* layer = nullptr;
    float slideElapsed = 1.0f;
    float slideDuration = 1.0f;
    cocos2d::Vec2 slideTarget;
    cocos2d::Vec2 slideStart;
    float zoom = 1.0f;
    cocos2d::Rect bounds = kUnbounded;
    cocos2d::Rect secondaryBounds = kUnbounded;
    cocos2d::Rect roomArea = kUnbounded;
    bool useSecondaryBounds = false;
    bool shaking = false;
    cocos2d::Vec2 shakeAmplitude = cocos2d::Vec2(1, 1);
    cocos2d::Vec2 shakeOffset;
    bool easedFollow = false;
    bool slowFollow = false;

protected:
    Camera2D() = default;
    // The followed object's position (the node position every object keeps).
    cocos2d::Vec2 targetPosition() const;
};
