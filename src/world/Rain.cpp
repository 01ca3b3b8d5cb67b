// The rain layer: drops made once per cell, moved every frame, put back at the top.
#include "world/Rain.h"

#include "core/GameRandom.h"
#include "world/Camera2D.h"

#include <cmath>

USING_NS_CC;

Rain* Rain::create(Camera2D* camera, float intensity, float scale) {
    auto* layer = new (std::nothrow) Rain();
    if (layer && layer->init(intensity, camera, scale)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

int Rain::dropTotal(float level, float w, float h, float scale) {
    // Ten drops per screen (480 x 270 = 129600) at intensity 1 and scale 1.
    const float n = level * 10.0f * w * h / 129600.0f / scale;
    // Past an int (or NaN) saturates; the layer cuts the count to its own limit.
    return Value(std::floor(n)).asInt();
}

int Rain::cellsAcross(float w) {
    return Value(std::ceil(w / 480.0f)).asInt();
}

int Rain::cellsDown(float h) {
    return Value(std::ceil(h / 270.0f)).asInt();
}

bool Rain::init(float level, Camera2D* cam, float scale) {
    if (!initArea(level, cam, scale)) return false;
    const Size area = getContentSize();
    // In a room far larger than any of the game's, no more drops than the limit are dealt over no
    // more cells than the limit, from the room's corner; too few for one a cell, none fall.
    const std::string where = source(kind());
    const int n = clampedInt(Value(dropTotal(level, area.width, area.height, scale)), 0, kMaxDrops, where, "drops");
    const int columns = clampedInt(Value(cellsAcross(area.width)), 0, kMaxCellsASide, where, "cells across");
    const int rows = clampedInt(Value(cellsDown(area.height)), 0, kMaxCellsASide, where, "cells down");
    // A room of no extent (no camera limits) has no cell to rain in.
    if (columns <= 0 || rows <= 0 || n <= 0) return true;
    const int perCell = n / (columns * rows);
    dropCount = perCell * columns * rows;
    drops.reserve(size_t(dropCount));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < perCell; ++k) {
                const int picture = GameRandom::next() % 4 + 1;
                Sprite* sprite = Sprite::createWithSpriteFrameName("rain" + std::to_string(picture) + "_0000.png");
                if (!sprite) sprite = Sprite::create();
                sprite->setScale(scale);
                addChild(sprite);
                Drop drop;
                drop.sprite = sprite;
                drop.speed = float(GameRandom::next() % 480 + 450) / 100.0f;
                drop.cell = Vec2(float(i), float(j));
                const float x = float(GameRandom::next() % 480 + 480 * i);
                const float y = float(270 * j + 12 + GameRandom::next() % 270);
                sprite->setPosition(x, y);
                drops.push_back(drop);
            }
    return true;
}

void Rain::update(float dt) {
    if (!active) return;
    setPosition(centre - camera->getPosition());
    const float height = getContentSize().height;
    for (Drop& drop : drops) {
        Sprite* sprite = drop.sprite;
        Vec2 at = sprite->getPosition();
        at.y -= drop.speed * dt * 60.0f;
        if (at.y < -height / 2.0f - sprite->getContentSize().height) {
            // Back at the top of the room, in its own column; the row no longer matters.
            at = Vec2(float(GameRandom::next() % 480) + 480.0f * drop.cell.x, height + 12.0f);
        }
        sprite->setPosition(at);
    }
}
