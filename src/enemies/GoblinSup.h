// The goblin chief: the goblin with its own sheet and a shield twice as tall. It answers to the
// goblin's name and type.
#pragma once

#include "enemies/Goblin.h"

class GoblinSup final : public Goblin {
public:
    static const std::array<std::string, 4> animationNames;

    static GoblinSup* create(cocos2d::ValueMap& data);

private:
    GoblinSup();
};
