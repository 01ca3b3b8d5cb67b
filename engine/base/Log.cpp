// The engine's log line: printf formatting to stderr.
#include "base/LogOnce.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace cocos2d {

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

bool firstReportOf(const std::string& what) {
    // The texture loader's thread reports too.
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    return reported.insert(what).second;
}

} // namespace cocos2d
