// Fuzzes font files through the label: the input is a TrueType file a label is made with.
#include "FuzzFiles.h"

#include "2d/FontAtlasCache.h"

USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_files::writeInput(data, size, "fuzz_font.ttf");
    const TTFConfig config(path.c_str(), 24);
    if (Label* label = Label::createWithTTF(config, "Brambleway 2: AVWay, gjpq 0123 \xc3\xa9\xc3\xa0",
                                            TextHAlignment::CENTER, 200)) {
        label->setString("Second line\nwith a break");
        (void)label->getContentSize();
    }
    AutoreleasePool::getInstance()->clear();
    FontAtlasCache::purgeCachedData();
    return 0;
}
