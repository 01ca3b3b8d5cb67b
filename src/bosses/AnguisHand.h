// A hand of the final villain: an open hand or a fist that sways and bobs while it idles, and whose
// two colliders the patterns switch: a touch zone that hurts (the whole hand, or the hand lying flat)
// and a solid wall (the hand standing upright). Both are off until a pattern turns one on.
#pragma once

#include "bosses/AnguisPart.h"

class Collider;

class AnguisHand : public AnguisPart {
public:
    static constexpr float kZoneWidth = 188;
    static constexpr float kZoneHeight = 216;
    static constexpr float kWallWidth = 50;
    static constexpr float kWallLength = 310;

    void openHand();
    void closeFist();
    // The 188 x 216 touch zone, on or off.
    void setOpenHandZone(bool on);
    // The 310 x 50 touch zone of a flat hand, on or off.
    void setFlatHandZone(bool on);
    // No wall: the solid collider off, at the whole hand's size.
    void disableSolid();
    // The 50 x 310 upright wall, on or off.
    void setWallSolid(bool on);

    void stopIdle() override;
    void loadResources() override;

protected:
    AnguisHand() = default;
    // The common init of both hands.
    bool initHand();
    // Sprite, idle and animations again after the boss came back into play.
    void reloadHand();
    // The mirror of the right hand (nothing for the left one).
    virtual void mirror() {}
    const char* whitePicture() const override { return "anguis_fist_white.png"; }

private:
    static void setBox(Collider* box, float width, float height, bool on, cocos2d::Vec2 offset);
};
