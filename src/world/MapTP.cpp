// MapTP: the door keys of a map object and the base sequences, which only call back.
#include "world/MapTP.h"

USING_NS_CC;

bool MapTP::initWithData(ValueMap& dictionary) {
    if (!GameObject::initWithData(dictionary)) return false;
    auto read = [&](const char* key) -> const Value* {
        auto found = dictionary.find(key);
        return found == dictionary.end() ? nullptr : &found->second;
    };
    if (const Value* v = read("LinkedMap")) linkedMap = v->asString();
    if (const Value* v = read("LinkedRoom")) linkedRoom = v->asInt();
    if (const Value* v = read("LinkedDoor")) linkedDoor = v->asInt();
    if (const Value* v = read("Locked")) locked = v->asBool();
    return true;
}

void MapTP::enter(const std::function<void()>& callback) {
    if (callback) callback();
}

void MapTP::open(const std::function<void()>& callback) {
    if (callback) callback();
}

void MapTP::close(const std::function<void()>& callback) {
    if (callback) callback();
}
