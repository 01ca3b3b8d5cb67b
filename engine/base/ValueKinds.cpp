// The kinds of values read from the player's files, and the log line for keys of the wrong kind.
#include "base/ValueKinds.h"

#include <mutex>
#include <set>

namespace cocos2d {

namespace {

bool isNumberKind(Value::Type type) {
    return type == Value::Type::BYTE || type == Value::Type::INTEGER || type == Value::Type::FLOAT ||
           type == Value::Type::DOUBLE || type == Value::Type::BOOLEAN;
}

} // namespace

bool isKindOf(const Value& value, Value::Type expected) {
    if (isNumberKind(expected)) return isNumberKind(value.getType());
    return value.getType() == expected;
}

void reportWrongKinds(const std::string& file, const std::vector<std::string>& keys, const std::string& outcome) {
    if (keys.empty()) return;
    std::string named;
    for (const std::string& key : keys)
        named += (named.empty() ? "\"" : ", \"") + key + "\"";
    // Once per file and keys, however often the file is read.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(file + '\n' + named).second) return;
    CCLOG("%s: %s hold%s the wrong kind of value; %s", file.c_str(), named.c_str(), keys.size() == 1 ? "s" : "",
          outcome.c_str());
}

} // namespace cocos2d
