// The scenery behind a room: three picture layers ("a" at the back to "c" in front) that scroll
// slower than the room, repeat sideways without end and may be animated.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class Camera2D;
class LightingShader;

class SpriteBackgrounds : public cocos2d::Sprite {
public:
    static constexpr int kLayers = 3;
    static constexpr int kPanels = 7;

    // Null (with a log line) when the background has no picture for one of its layers.
    static SpriteBackgrounds* create(const std::string& backgroundName);

    bool init() override;
    virtual bool init(const std::string& backgroundName);
    void update(float dt) override;

    // The picture file of frame k of layer L: L_0000.png ... L_0099.png, L_00100.png.
    static std::string frameFile(const std::string& layer, int k);
    // Where layer i of n goes for a camera at `camera`, with a first panel of w x h.
    static cocos2d::Vec2 layerPosition(const cocos2d::Vec2& camera, int i, int n, float w, float h,
                                       float factor);

    const std::string& getBackgroundName() const { return backgroundName; }
    void loadLayerFrames();
    void unloadLayerFrames();

    // The lighting pass drawn over the room this frame, while the map draws; null otherwise.
    LightingShader* lighting = nullptr;
    float parallaxFactor = 1.0f;
    Camera2D* camera = nullptr;
    std::string backgroundName;

protected:
    SpriteBackgrounds() = default;
    std::vector<std::string> loadedFiles; // frames and textures this background put in the caches
};
