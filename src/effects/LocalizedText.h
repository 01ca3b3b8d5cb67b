// Texts of the current language and labels made from them. The text file is read on every call
// (no cache), so a language change shows in the next text built.
#pragma once

#include "cocos2d.h"

#include <string>

class CustomLabel;

// "textes-" + the lower-case code of the current language (languageIndex) + ".plist".
std::string languageTextFile();
// One dictionary of the current language's text file ("Menus", "MapsName", "NewTips", "Lexicom",
// "Intro"); empty, and logged with the file name, when the file or the section is missing.
cocos2d::ValueMap localizedSection(const std::string& section);
// The text under `key` in `section`; empty, and logged, when it is missing.
std::string localizedText(const std::string& section, const std::string& key);
// A label of the "Menus" text whose key is the English text `key`.
CustomLabel* createLocalizedLabel(const std::string& key, int hAlign);
