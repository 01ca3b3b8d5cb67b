// Reading a text of the current language, with the key itself as the fallback.
#include "shell/GameTexts.h"

#include "cocos2d.h"
#include "shell/GameGlobals.h"
#include "shell/LanguageCodes.h"

USING_NS_CC;

std::string gameTextFileName() {
    const int index = languageIndex >= 0 && languageIndex < kLanguageCount ? languageIndex : 0;
    return "textes-" + languageFileCodes[index] + ".plist";
}

std::string gameText(const std::string& section, const std::string& key) {
    const std::string file = gameTextFileName();
    ValueMap texts = FileUtils::getInstance()->getValueMapFromFile(file);
    auto part = texts.find(section);
    if (part == texts.end() || part->second.getType() != Value::Type::MAP) {
        CCLOG("%s has no section %s (wanted %s)", file.c_str(), section.c_str(), key.c_str());
        return key;
    }
    const ValueMap& values = part->second.asValueMap();
    auto value = values.find(key);
    if (value == values.end()) {
        CCLOG("%s has no %s in %s", file.c_str(), key.c_str(), section.c_str());
        return key;
    }
    return value->second.asString();
}
