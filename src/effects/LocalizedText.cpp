// Reading the language text files.
#include "effects/LocalizedText.h"

#include "effects/CustomLabel.h"
#include "core/GameGlobals.h"
#include "core/LanguageCodes.h"

#include <sys/stat.h>

USING_NS_CC;

namespace {

// The language file as last read, kept while the file on disk stays the same: a room reads many
// texts (every prompt and sign), and reading the whole file for each was most of entering it.
const ValueMap& languageTexts(const std::string& file) {
    static std::string keptPath;
    static struct timespec keptTime {};
    static off_t keptSize = -1;
    static ValueMap kept;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    struct stat info {};
    const bool known = !path.empty() && ::stat(path.c_str(), &info) == 0;
    if (!known || path != keptPath || info.st_size != keptSize || info.st_mtim.tv_sec != keptTime.tv_sec ||
        info.st_mtim.tv_nsec != keptTime.tv_nsec) {
        kept = FileUtils::getInstance()->getValueMapFromFile(file);
        keptPath = known ? path : std::string();
        keptTime = info.st_mtim;
        keptSize = known ? info.st_size : -1;
    }
    return kept;
}

} // namespace

std::string languageTextFile() {
    // An index outside the table reads the reference language rather than past the table.
    const int index = languageIndex >= 0 && languageIndex < kLanguageCount ? languageIndex : 0;
    return "textes-" + languageFileCodes[index] + ".plist";
}

namespace {

// The section as kept, or null (logged): a text is read from it without copying the section.
const ValueMap* keptSection(const std::string& file, const std::string& section) {
    const ValueMap& texts = languageTexts(file);
    const auto found = texts.find(section);
    if (found == texts.end() || found->second.getType() != Value::Type::MAP) {
        CCLOG("%s has no section %s", file.c_str(), section.c_str());
        return nullptr;
    }
    return &found->second.asValueMap();
}

} // namespace

ValueMap localizedSection(const std::string& section) {
    const ValueMap* texts = keptSection(languageTextFile(), section);
    return texts ? *texts : ValueMap();
}

std::string localizedText(const std::string& section, const std::string& key) {
    const std::string file = languageTextFile();
    static const ValueMap none;
    const ValueMap* texts = keptSection(file, section);
    if (!texts) texts = &none; // logged as a missing section, then as a missing text, as ever
    const auto found = texts->find(key);
    if (found == texts->end()) {
        CCLOG("%s: no text \"%s\" in %s", file.c_str(), key.c_str(), section.c_str());
        return std::string();
    }
    return found->second.asString();
}

CustomLabel* createLocalizedLabel(const std::string& key, int hAlign) {
    return CustomLabel::create(localizedText("Menus", key), hAlign);
}
