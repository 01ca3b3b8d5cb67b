// The game's texts: one value of a section of the current language's text file.
#pragma once

#include <string>

// "textes-" + the current language's file code + ".plist".
std::string gameTextFileName();
// The text under key in section of the current language's file, read afresh each call. A file,
// section or key that is missing gives the key itself (logged), so a screen still shows a word.
std::string gameText(const std::string& section, const std::string& key);
