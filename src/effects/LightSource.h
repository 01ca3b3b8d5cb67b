// One light of a room: the halo the lighting pass draws into the light texture, and the values its
// owner keeps up to date every frame.
//
// The owner (a torch, a coloured light, the heroine's glow, a marble, a firefly...) owns the record:
// it lists it in its room's LightingShader, removes it from there when it goes, then deletes it.
// `intensity` is in the owner's own unit, which the owner turns into the halo's opacity: 0..1 for
// torches (opacity = intensity x 255 / 2.5), coloured point lights (intensity x 255) and the
// heroine's glow; owners that work in opacity (0..255) say so where they set it.
#pragma once

#include "cocos2d.h"

#include <string>

class LightSource final {
public:
    // White, off-screen, with its halo picture loaded and held.
    LightSource();
    // Releases the halo; the owner has already taken the record off its list.
    ~LightSource();
    LightSource(const LightSource&) = delete;
    LightSource& operator=(const LightSource&) = delete;

    // A halo opacity from a computed value: truncated, then held within 0..255 (a value just over
    // full strength stays opaque rather than wrapping round to nearly clear).
    static cocos2d::GLubyte clampOpacity(float value);
    // The halo takes the light's tint and position, is scaled so that its width is `widthShare` x
    // `size` width, and gets the opacity clampOpacity(opacity).
    void placeHalo(float opacity, float widthShare = 1.0f);
    // Puts the light over a point of the current world layer, seen at the camera's zoom.
    void follow(const cocos2d::Vec2& worldPosition, float zoom);

    cocos2d::Color3B color = cocos2d::Color3B::WHITE;
    float intensity = 0.0f;
    bool enabled = true;
    cocos2d::Vec2 position;  // halo centre, in screen design pixels from the screen's centre
    cocos2d::Size size;      // halo diameter, in light-texture pixels
    float spareFactor = 0.0f;
    std::string sheetName;   // the owner's sprite sheet, as a label
    cocos2d::Sprite* halo = nullptr; // held; never in the scene, drawn only by the lighting pass
    float falloff[3] = {1.0f, 0.0f, 0.0f};
};
