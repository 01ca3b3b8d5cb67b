// Fuzzes the language text files: every section the game reads, and a label made from a menu text.
#include "FuzzFiles.h"

#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "core/GameGlobals.h"

USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        languageIndex = 0;
        FileUtils::getInstance()->addSearchPath(fuzz_files::folder(), true);
        return true;
    }();
    (void)ready;
    fuzz_files::writeInput(data, size, languageTextFile());
    for (const char* section : {"Menus", "MapsName", "NewTips", "Lexicom", "Intro"}) {
        const ValueMap texts = localizedSection(section);
        for (const auto& entry : texts)
            (void)entry.second.asString();
    }
    if (CustomLabel* label = createLocalizedLabel("New", 0)) {
        label->retain();
        label->release();
    }
    AutoreleasePool::getInstance()->clear();
    return 0;
}
