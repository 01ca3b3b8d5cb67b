// The kinds of values read from the player's files: whether a key holds the kind the game reads it
// as, and the one log line naming the keys that do not.
#pragma once

#include "base/Value.h"

#include <string>
#include <vector>

namespace cocos2d {

// Whether a value read from a file has the kind the game reads it as: numbers and booleans read as
// one another; texts, lists and dictionaries only as themselves.
bool isKindOf(const Value& value, Value::Type expected);
// One log line for a file whose keys hold the wrong kind of value, naming them and what the game
// does with them (`outcome`); once per file and keys, nothing when `keys` is empty.
void reportWrongKinds(const std::string& file, const std::vector<std::string>& keys, const std::string& outcome);

} // namespace cocos2d
