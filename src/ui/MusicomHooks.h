// What the rune board needs of the heroine and the camera, which live above the HUD: the player's
// code installs one implementation, and the board asks it (nothing happens while none is installed).
#pragma once

#include "cocos2d.h"

class MusicomHooks {
public:
    static MusicomHooks* get() { return installed; }
    static void install(MusicomHooks* hooks) { installed = hooks; }

    // Stops her for the board when she may open it (on the ground, in control, standing up, not in
    // a scene); false leaves her as she is.
    virtual bool stopForMusicom() = 0;
    virtual void lockControls() = 0;
    virtual void unlockControls() = 0;
    // Her position in the room, false when there is no heroine.
    virtual bool heroinePosition(cocos2d::Vec2& position) = 0;
    // The current camera's limits as the camera keeps them, a rectangle of corners: origin (left,
    // bottom), size fields (right, top). False when there is no camera.
    virtual bool cameraBounds(cocos2d::Rect& bounds) = 0;

protected:
    MusicomHooks() = default;
    ~MusicomHooks() = default;

private:
    static inline MusicomHooks* installed = nullptr;
};
