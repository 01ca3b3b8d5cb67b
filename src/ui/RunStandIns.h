// What the game run asks of the HUD and the new-game opening before those parts
// of the game exist: each request is recorded, and tests read the record.
#pragma once

#include <string>
#include <vector>

class RunStandIns final {
public:
    // The requests in the order they were made, e.g. "DeathMenu::open", "IntroHouseCS::start".
    static std::vector<std::string> calls;
    static void record(const std::string& call);

    static void reset();
};
