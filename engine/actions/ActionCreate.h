// The create pattern every action factory shares: hand a made action to the autorelease pool, or free
// it and give null when its initialisation failed.
#pragma once

#include <new>

namespace cocos2d {

template <class T> T* autoreleaseIfInit(T* action, bool initialised) {
    if (action && initialised) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

} // namespace cocos2d
