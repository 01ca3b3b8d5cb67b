// The entry string a game run starts from: "new" or "continue" followed by a slot digit, or the
// name of a map to open directly.
#pragma once

#include <string>

struct RunEntry {
    enum class Kind { NewGame, Continue, Map };

    Kind kind = Kind::Map;
    // The save slot of a new or continued game; -1 for a map entry.
    int slot = -1;

    // Read as a whole: "new" or "continue" followed by exactly one digit naming a save slot; any
    // other text is a map name, even one that merely contains those words.
    static RunEntry parse(const std::string& entry);
};
