// The shared empty Data.
#include "base/Data.h"

namespace cocos2d {
const Data Data::Null;
}
