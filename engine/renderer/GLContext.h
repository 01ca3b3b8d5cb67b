// Which OpenGL context, if any, the engine draws into.
//
// Every window the view opens gets a new generation number. GL objects remember the generation
// they were made in: one made in a context that has since gone is stale and is neither used nor
// deleted (deleting it would touch a context that no longer exists).
#pragma once

namespace cocos2d {

class GLContext {
public:
    // The generation of the current context, 0 when there is none (headless runs).
    static unsigned int current() { return s_current; }
    static bool isReady() { return s_current != 0; }
    // The view calls these when its window's context becomes current and when it goes away.
    static void begin() { s_current = ++s_lastGeneration; }
    static void end() { s_current = 0; }

private:
    static unsigned int s_current;
    static unsigned int s_lastGeneration;
};

} // namespace cocos2d
