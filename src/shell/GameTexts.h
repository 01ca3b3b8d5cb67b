// A text of the current language for screens that must always show a word.
#pragma once

#include <string>

// The text under key in section; the key itself when the file, the section or the key is
// missing, so a screen never shows an empty label.
std::string gameText(const std::string& section, const std::string& key);
