// What the game run asks of the HUD, the companion and the new-game opening before those parts
// of the game exist: each request is recorded (tests read the record), and the heroine's life and
// heart containers are kept here in place of the HUD panel's.
#pragma once

#include <string>
#include <vector>

class RunStandIns final {
public:
    // The requests in the order they were made, e.g. "GameHUD::create", "Plimbo::create".
    static std::vector<std::string> calls;
    static void record(const std::string& call);

    // The HUD panel's life (half hearts) and heart containers.
    static int life;
    static int heartContainers;
    // Containers = count, and life full.
    static void setHeartContainers(int count);

    static void reset();
};
