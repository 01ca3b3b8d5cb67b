// The current language as the text functions see it: its index and its text file.
#pragma once

#include <string>

// Languages from this index on draw their texts with the TrueType font.
constexpr int kFirstTrueTypeLanguage = 11;

// The current language index, 0 to 16.
int textLanguageIndex();
void setTextLanguageIndex(int index);
// "textes-" + the lower-case code of the current language + ".plist".
std::string languageTextFile();
