// Checks on text that the game's readers share.
#pragma once

#include <string>

// Whether `text` ends with `suffix` (std::string has no ends_with before C++20).
inline bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
