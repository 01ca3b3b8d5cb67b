// The current language of the texts.
#include "effects/TextLanguage.h"

namespace {

constexpr int kLanguageCount = 17;
const char* const kFileCodes[kLanguageCount] = {"en", "fr", "esp", "ita", "ger", "prt", "bra", "sw", "no",
                                                "da", "fi", "po",  "tk",  "ru",  "zh",  "kor", "jp"};
int s_languageIndex = 0;

} // namespace

int textLanguageIndex() {
    return s_languageIndex;
}

void setTextLanguageIndex(int index) {
    s_languageIndex = index;
}

std::string languageTextFile() {
    // An index outside the table (an edited settings file) reads the reference language.
    const int index = s_languageIndex >= 0 && s_languageIndex < kLanguageCount ? s_languageIndex : 0;
    return std::string("textes-") + kFileCodes[index] + ".plist";
}
