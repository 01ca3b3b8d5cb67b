// What the final boss's ending asks of the game run above it: the way into the last map. The run
// installs it when the object table is linked (shell/ObjectClasses.cpp); unset, it does nothing.
#pragma once

struct EndingRun {
    // The white fade, then the Eden map.
    static void (*goToEden)();
};
