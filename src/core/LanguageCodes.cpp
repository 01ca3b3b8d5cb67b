// The language code tables.
#include "core/LanguageCodes.h"

// Two parallel tables read with one index, and the first map's name. A new language needs the same
// position in both; a forgotten entry compiles and leaves an empty string last.
const std::string languageCodes[kLanguageCount] = {"EN", "FR", "ESP", "ITA", "GER", "PRT", "BRA", "SW", "NO",
                                                   "DA", "FI", "PO",  "TK",  "RU",  "ZH",  "KOR", "JP"};

const std::string languageFileCodes[kLanguageCount] = {"en",  "fr", "esp", "ita", "ger", "prt",
                                                       "bra", "sw", "no",  "da",  "fi",  "po",
                                                       "tk",  "ru", "zh",  "kor", "jp"};

const std::string newGameMapName = "maison";
