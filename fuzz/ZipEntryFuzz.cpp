// Fuzzes the zip reader: open the bytes as an archive and read every entry it lists.
#include "platform/ZipArchive.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto archive = cocos2d::ZipArchive::openMemory(data, size, "fuzz input");
    if (!archive) return 0;
    for (const std::string& name : archive->getEntryNames()) {
        ssize_t length = 0;
        unsigned char* bytes = archive->readEntry(name, &length);
        if (bytes && length > 0) {
            // Touch the first and last bytes so a short buffer shows up under ASan.
            volatile unsigned char edge = bytes[0] ^ bytes[length - 1];
            (void)edge;
        }
        std::free(bytes);
    }
    ssize_t length = 0;
    std::free(archive->readEntry("not in the archive", &length));
    return 0;
}
