// Engine-wide macros: namespace, create factories, callback binding, logging and safe release.
#pragma once

#include <cfloat>
#include <functional>
#include <sys/types.h>

// Expands into small pieces of code that engine and game classes share, so ownership and error
// handling read the same everywhere they are used. The multi-statement ones are wrapped in
// do/while(0), which makes them a single statement that takes a semicolon and fits under an if
// without braces. Arguments are pasted as text and may be evaluated more than once, so pass plain
// variables rather than calls with side effects.
#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
// Unlike the two macros above, this one needs a semicolon after it.
#define USING_NS_CC using namespace cocos2d

namespace cocos2d {
// printf-style log line to stderr, newline added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace cocos2d

// The three levels differ in name only: each writes the same kind of line, in every build, with
// nothing to filter by.
#define CCLOG(...) ::cocos2d::log(__VA_ARGS__)
#define CCLOGERROR(...) ::cocos2d::log(__VA_ARGS__)
#define CCLOGWARN(...) ::cocos2d::log(__VA_ARGS__)

// Engine misuse: log where and why, then carry on with the given fallback.
#define CC_GUARD(cond, ret, ...)                                                                            \
    do {                                                                                                    \
        if (!(cond)) {                                                                                      \
            ::cocos2d::log("%s:%d: %s", __FILE__, __LINE__, #cond);                                         \
            ::cocos2d::log(__VA_ARGS__);                                                                    \
            return ret;                                                                                     \
        }                                                                                                   \
    } while (0)

// allocate, init, autorelease; null when init reports failure
#define CREATE_FUNC(__TYPE__)                                                                               \
    static __TYPE__* create() {                                                                             \
        __TYPE__* pRet = new (std::nothrow) __TYPE__();                                                     \
        if (pRet && pRet->init()) {                                                                         \
            pRet->autorelease();                                                                            \
            return pRet;                                                                                    \
        }                                                                                                   \
        delete pRet;                                                                                        \
        return nullptr;                                                                                     \
    }

// Binds a member function to its object, with any extra arguments fixed at this point. The ##
// drops the comma when there are none. std::bind ignores surplus call arguments, so the result
// also fits a std::function that passes some. The target is stored as given, so a raw pointer must
// outlive the callback.
#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
// The caller's argument comes first and the fixed ones follow: CC_CALLBACK_1(A::f, this, 5) called
// with x runs this->f(x, 5).
#define CC_CALLBACK_1(__selector__, __target__, ...)                                                        \
    std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
// As above with two arguments from the caller. Here the callback must be called with at least two,
// or it does not compile.
#define CC_CALLBACK_2(__selector__, __target__, ...)                                                        \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#define CC_CALLBACK_3(__selector__, __target__, ...)                                                        \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2,                      \
              std::placeholders::_3, ##__VA_ARGS__)

// Deleting null does nothing, so no test is needed. Setting the pointer to null makes a second use
// harmless; p must therefore be assignable.
#define CC_SAFE_DELETE(p)                                                                                   \
    do {                                                                                                    \
        delete (p);                                                                                         \
        (p) = nullptr;                                                                                      \
    } while (0)
// For memory from new[]; mixing the two forms of delete is undefined behaviour.
#define CC_SAFE_DELETE_ARRAY(p)                                                                             \
    do {                                                                                                    \
        delete[] (p);                                                                                       \
        (p) = nullptr;                                                                                      \
    } while (0)
// Leaves the pointer as it was, so it may dangle afterwards. Use it where the variable is
// overwritten next or its owner is being destroyed.
#define CC_SAFE_RELEASE(p)                                                                                  \
    do {                                                                                                    \
        if (p) (p)->release();                                                                              \
    } while (0)
// For fields that live on: a later test for null then sees that the reference is gone.
#define CC_SAFE_RELEASE_NULL(p)                                                                             \
    do {                                                                                                    \
        if (p) {                                                                                            \
            (p)->release();                                                                                 \
            (p) = nullptr;                                                                                  \
        }                                                                                                   \
    } while (0)
// When swapping a field, retain the new object before releasing the old one, in case they are the
// same.
#define CC_SAFE_RETAIN(p)                                                                                   \
    do {                                                                                                    \
        if (p) (p)->retain();                                                                               \
    } while (0)

// The factor is pi / 180 as a float, so 180 gives about 3.14159. A float or integer angle gives a
// float result, a double stays double.
#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__) * 57.29577951f)
// Fixed at 1, so multiplying or dividing by it leaves sizes unchanged.
#define CC_CONTENT_SCALE_FACTOR() 1.0f

// Names the parameter without using its value, which silences the unused-parameter warning.
#define CC_UNUSED_PARAM(unusedparam) (void)unusedparam
