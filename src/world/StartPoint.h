// What the map asks of a room's start point when the heroine enters: play her drop, or mark her
// as already there. The start point itself is an event object, above the world.
#pragma once

class StartPoint {
public:
    // The heroine drops in from here (the glow always fades in).
    virtual void playPlayerArrival() = 0;
    // Reached without the drop: no arrival plays here.
    virtual void setArrived() = 0;
    // Reached already, by the drop or without it: the drop does not play again.
    virtual bool hasArrived() const = 0;

protected:
    ~StartPoint() = default;
};
