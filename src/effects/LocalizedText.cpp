// Reading the language text files.
#include "effects/LocalizedText.h"

#include "effects/CustomLabel.h"
#include "core/GameGlobals.h"
#include "core/LanguageCodes.h"

USING_NS_CC;

std::string languageTextFile() {
    // An index outside the table reads the reference language rather than past the table.
    const int index = languageIndex >= 0 && languageIndex < kLanguageCount ? languageIndex : 0;
    return "textes-" + languageFileCodes[index] + ".plist";
}

ValueMap localizedSection(const std::string& section) {
    const std::string file = languageTextFile();
    ValueMap texts = FileUtils::getInstance()->getValueMapFromFile(file);
    const auto found = texts.find(section);
    if (found == texts.end() || found->second.getType() != Value::Type::MAP) {
        CCLOG("%s has no section %s", file.c_str(), section.c_str());
        return ValueMap();
    }
    return found->second.asValueMap();
}

std::string localizedText(const std::string& section, const std::string& key) {
    ValueMap texts = localizedSection(section);
    const auto found = texts.find(key);
    if (found == texts.end()) {
        CCLOG("%s: no text \"%s\" in %s", languageTextFile().c_str(), key.c_str(), section.c_str());
        return std::string();
    }
    return found->second.asString();
}

CustomLabel* createLocalizedLabel(const std::string& key, int hAlign) {
    return CustomLabel::create(localizedText("Menus", key), hAlign);
}
