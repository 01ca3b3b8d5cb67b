// Reading the language text files.
#include "effects/LocalizedText.h"

#include "effects/CustomLabel.h"
#include "effects/TextLanguage.h"

USING_NS_CC;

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
