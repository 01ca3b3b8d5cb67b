// The calls the maps and rooms make into the lighting subsystem, gathered in one place. Each call is
// also written into a log (tests read it) and the little state the map itself reads back is kept here.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class WorldServices {
public:
    // Every call in order, as "name arg arg ...".
    static std::vector<std::string>& calls();
    // Forgets the calls and the run's lighting, runes and word book.
    static void clear();

    // Lighting: the room's lighting pass and its ambient light.
    static void setLighting(bool enabled, const cocos2d::Color3B& ambient, float level);
    static bool lightingEnabled;
    // 0..1, normally 1: scripted scenes fade the darkening of a lit room with it.
    static float lightingFadeFactor;

private:
    static void record(const std::string& line);
};
