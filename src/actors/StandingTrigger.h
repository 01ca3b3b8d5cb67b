// A scripted zone that starts when the heroine stands on the ground inside it; her trigger
// handlers call it (the arena, the companion's capture).
#pragma once

class StandingTrigger {
public:
    virtual ~StandingTrigger() = default;
    virtual void heroineStands() = 0;
};
