// Reference counting and the per-frame autorelease pool.
#include "base/Ref.h"

#include <algorithm>

namespace cocos2d {

// Counts references from 1 at construction and deletes the object when the last is released.
// Autorelease does not change the count: it queues one later release, so an object queued twice is
// released twice by clear.
Ref::~Ref() = default;

void Ref::retain() {
    CC_GUARD(_referenceCount > 0, , "retain of an object that was already freed");
    ++_referenceCount;
}

void Ref::release() {
    CC_GUARD(_referenceCount > 0, , "release of an object that was already freed");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Destructors run by the loop may autorelease more objects; those go into the emptied _objects
    // and leave the vector being walked alone.
    draining.swap(_objects);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace cocos2d
