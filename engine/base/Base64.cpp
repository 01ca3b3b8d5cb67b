// Placeholder: Base64 arrives with the files-and-data work.
#include "base/Base64.h"

#include <cstddef>

namespace cocos2d {

int base64Decode(const unsigned char*, unsigned int, unsigned char** out) {
    *out = nullptr;
    return 0;
}

int base64Encode(const unsigned char*, unsigned int, char** out) {
    *out = nullptr;
    return 0;
}

} // namespace cocos2d
