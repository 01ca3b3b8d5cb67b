// The fire snake's names and bite.
#include "enemies/FireSnake.h"

// Hands the fire snake's names and its strength to RisingSnake, which does the rest; create
// returns null when initWithData fails.
USING_NS_CC;

const RisingSnake::Kind FireSnake::kKind = {"firesnakes", "firesnake", "FireSnake", "FireSnakeArea", "FireSnake", 2};

FireSnake* FireSnake::create(ValueMap& data) {
    auto* snake = new FireSnake();
    if (!snake->initWithData(data)) {
        delete snake;
        return nullptr;
    }
    snake->autorelease();
    return snake;
}
