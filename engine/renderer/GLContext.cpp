// The current context generation.
#include "renderer/GLContext.h"

namespace cocos2d {

unsigned int GLContext::s_current = 0;
unsigned int GLContext::s_lastGeneration = 0;

} // namespace cocos2d
