// Log lines beyond the plain one: a report made once per process, and the developers' trace.
#pragma once

#include "base/Macros.h"

#include <string>

namespace cocos2d {
// True the first time `what` is asked about in this process: a missing resource that is asked for
// again and again is logged once.
bool firstReportOf(const std::string& what);
} // namespace cocos2d

// The developers' trace: compiled in only with COCOS2D_DEBUG above 1, so a player's session never
// prints it (the arguments are still checked, then thrown away).
#if defined(COCOS2D_DEBUG) && COCOS2D_DEBUG > 1
#define CCLOGINFO(...) ::cocos2d::log(__VA_ARGS__)
#else
#define CCLOGINFO(...)                                                                                      \
    do {                                                                                                    \
        if (false) ::cocos2d::log(__VA_ARGS__);                                                             \
    } while (0)
#endif
