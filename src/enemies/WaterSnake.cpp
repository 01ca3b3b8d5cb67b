// The water snake's names and bite.
#include "enemies/WaterSnake.h"

// Supplies the constant names and numbers that the rising-snake base is built with, and a factory
// returning an autoreleased snake or null.
USING_NS_CC;

const RisingSnake::Kind WaterSnake::kKind = {"watersnakes", "watersnake", "WaterSnake", "WaterSnakeArea", "WaterSnake", 1};

WaterSnake* WaterSnake::create(ValueMap& data) {
    auto* snake = new WaterSnake();
    if (!snake->initWithData(data)) {
        delete snake;
        return nullptr;
    }
    snake->autorelease();
    return snake;
}
