// The engine's log line: printf formatting to stderr.
#include "base/Macros.h"

#include <cstdarg>
#include <cstdio>

namespace cocos2d {

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace cocos2d
