// Snow over a whole room: the engine's snow particles, first spread over the room so it starts
// snowy, then born along the top edge of the camera's area.
#pragma once

#include "world/WeatherLayer.h"

class Snow final : public WeatherLayer {
public:
    static Snow* create(Camera2D* camera, float intensity, float scale);

    bool init(float intensity, Camera2D* camera, float scale) override;
    void update(float dt) override;

    // How many flakes a room of w x h keeps alive at `intensity` and `scale` (single precision);
    // past an int it saturates.
    static int flakeTotal(float intensity, float w, float h, float scale);

    cocos2d::ParticleSystem* particles = nullptr; // a child of the layer

private:
    Snow() = default;
    const char* kind() const override { return "snow"; }
    void placeEmitter();
};
