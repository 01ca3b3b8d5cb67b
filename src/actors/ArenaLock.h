// A room that shuts its doors until enough of its enemies are beaten. The enemies report their
// deaths and the run starts it on her arrival through this, below the event that implements it.
#pragma once

class ArenaLock {
public:
    virtual ~ArenaLock() = default;
    // She is in the area: the room's doors close (once per arming).
    virtual void start() = 0;
    // One enemy of the room has died.
    virtual void addKill() = 0;
};
