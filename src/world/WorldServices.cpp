// The recording stand-in for the neighbouring subsystems' calls of maps and rooms.
#include "world/WorldServices.h"

#include "ui/Lexicom.h"
#include "ui/RuneLanguage.h"

#include <sstream>

// Keeps the lighting switch and fade factor as shared state and appends a text line to one log for
// each setLighting call.
USING_NS_CC;

bool WorldServices::lightingEnabled = false;
float WorldServices::lightingFadeFactor = 1.0f;

std::vector<std::string>& WorldServices::calls() {
    static std::vector<std::string> log;
    return log;
}

void WorldServices::clear() {
    calls().clear();
    lightingEnabled = false;
    lightingFadeFactor = 1.0f;
    runeAvailable.fill(false);
    Lexicom::destroyInstance();
}

void WorldServices::record(const std::string& line) {
    calls().push_back(line);
}

void WorldServices::setLighting(bool enabled, const Color3B& ambient, float level) {
    lightingEnabled = enabled;
    std::ostringstream s;
    // Colour channels are bytes and would print as characters without the casts; a call may log
    // "lighting on 255 128 0 0.5".
    s << "lighting " << (enabled ? "on" : "off") << " " << int(ambient.r) << " " << int(ambient.g) << " "
      << int(ambient.b) << " " << level;
    record(s.str());
}
