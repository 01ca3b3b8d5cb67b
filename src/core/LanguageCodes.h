// The languages of the game's texts, and the map a new game starts in.
//
// The order matters: the setting "Langage" indexes both tables, and from "PO" (11) on the texts
// are drawn with a TrueType font instead of the pixel font.
#pragma once

#include <string>

constexpr int kLanguageCount = 17;
constexpr int kFirstTrueTypeLanguage = 11;

// Upper-case codes, used by the text functions and the options screen.
extern const std::string languageCodes[kLanguageCount];
// Lower-case codes, naming the text files "textes-" + code + ".plist".
extern const std::string languageFileCodes[kLanguageCount];
// The map a new game is loaded from (+ ".plist").
extern const std::string newGameMapName;
