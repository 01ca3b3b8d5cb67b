// What a game run loads before its world is built: the sprite sheets and shared animations any
// map may need, and every sound of the run.
#pragma once

#include <string>
#include <vector>

class Preloading final {
public:
    // The sheets (50 names), in loading order.
    static std::vector<std::string> sheetNames();
    // The shared animations (72 names, "waterimpact" twice), in loading order.
    static std::vector<std::string> animationNames();
};
