// The input controllers over keyboard and pads.
// For now only the release of every controller at exit, which the input work fills in.
#pragma once

class GameController {
public:
    // Releases every input controller.
    static void purgeAll();
};
