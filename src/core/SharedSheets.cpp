// The users of each shared sheet.
#include "core/SharedSheets.h"

#include "core/ResourceArchives.h"

#include "cocos2d.h"

#include <map>

namespace {
// Built on the first call, so the map exists even for a caller that runs during static
// initialisation.
std::map<std::string, int>& counts() {
    static std::map<std::string, int> users;
    return users;
}
} // namespace

// An unknown sheet starts at 0, so only its first take loads it. A name listed twice counts twice.
void SharedSheets::take(const std::string& archive, const std::vector<std::string>& sheets) {
    for (const std::string& sheet : sheets)
        if (counts()[sheet]++ == 0) loadSpriteSheetFromArchive(archive, sheet);
}

void SharedSheets::giveBack(const std::vector<std::string>& sheets) {
    for (const std::string& sheet : sheets) {
        auto found = counts().find(sheet);
        // A give-back without a matching take is skipped, so no count falls below zero.
        if (found == counts().end() || found->second <= 0) continue;
        if (--found->second > 0) continue;
        // With the entry gone, the next take loads the sheet again.
        counts().erase(found);
        unloadSpriteSheet(sheet);
        cocos2d::Director::getInstance()->getTextureCache()->removeTextureForKey(sheet + ".png");
    }
}

int SharedSheets::users(const std::string& sheet) {
    auto found = counts().find(sheet);
    return found == counts().end() ? 0 : found->second;
}
