// The bomb Harao drops on the maze's corners and junctions: it lies still, flashes red faster and
// faster, and 8.75 s after its drop bursts into four missiles flying along the axes.
#pragma once

#include "actors/GameObject.h"

class HaraoBomb final : public GameObject {
public:
    static HaraoBomb* create();

    bool init() override;
    void explode();
    // The end of the fuse: the bomb leaves the world for good, from inside its own script.
    void deactivate() override;

    // From the drop to the burst.
    static constexpr float kFuseTime = 8.75f;

private:
    HaraoBomb() = default;
};
