// Rain over a whole room: a field of falling drop sprites, placed by 480 x 270 cells so that a
// large room rains as densely as a small one, recycled to the top once they fall out of it.
#pragma once

#include "world/WeatherLayer.h"

class Rain final : public WeatherLayer {
public:
    // `scale` sizes every drop; smaller drops (the layer behind the objects) come more numerous.
    static Rain* create(Camera2D* camera, float intensity, float scale);

    bool init(float intensity, Camera2D* camera, float scale) override;
    void update(float dt) override;

    // How many drops a room of w x h gets at `intensity` and `scale`, and how many cells it is cut
    // into; single-precision on purpose, so counts stay those the rooms were tuned with. A count
    // past an int saturates.
    static int dropTotal(float intensity, float w, float h, float scale);
    static int cellsAcross(float w);
    static int cellsDown(float h);

private:
    Rain() = default;
    const char* kind() const override { return "rain"; }
};
