// Tiles that burst apart, slow sideways, fall, and snap back at the end.
#include "effects/BreakShatterTiles.h"

#include "actions/ActionCreate.h"
#include "core/GameRandom.h"

#include <cmath>

// Plays a timed grid effect on a tiled NodeGrid. Starting it sizes one record per whole cell; the
// first update then throws the tiles apart and gives each a speed, and later updates slow, drop
// and redraw them from those records. The update that reaches t = 1 puts the original quads back,
// so nothing stays displaced. Records are matched to cells by a running index, so both tile loops
// must go through columns outside and rows inside.
USING_NS_CC;

namespace {

// An integer jitter of -range .. range - 1 pixels.
float jitter(int range) {
    // With range 5 the remainder is 0 to 9, so the result runs from -5 to 4. The range must not be
    // 0, which would divide by zero.
    return static_cast<float>(GameRandom::next() % (2 * range) - range);
}

} // namespace

BreakShatterTiles* BreakShatterTiles::create(float duration, const Size& gridSize) {
    auto* action = new (std::nothrow) BreakShatterTiles();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, gridSize));
}

bool BreakShatterTiles::initWithDuration(float duration, const Size& gridSize) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _randomRange = 5;
    _shatterZ = false;
    _once = false;
    return true;
}

BreakShatterTiles* BreakShatterTiles::clone() const {
    BreakShatterTiles* copy = create(_duration, _gridSize);
    if (copy) {
        // Initialising resets both settings to their defaults, so they are copied afterwards. The
        // tile records are left out because the copy builds its own when it starts.
        copy->_randomRange = _randomRange;
        copy->_shatterZ = _shatterZ;
    }
    return copy;
}

void BreakShatterTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // Whole cells only: the grid has no part columns or rows.
    _columns = static_cast<int>(_gridSize.width);
    _rows = static_cast<int>(_gridSize.height);
    _tiles.assign(static_cast<size_t>(_columns) * static_cast<size_t>(_rows), ShatterTile());
    // Cleared on every start, so an action that is run again breaks the tiles afresh instead of
    // moving blank records.
    _once = false;
    _previousTime = 0.0f;
}

void BreakShatterTiles::update(float t) {
    if (!_once) {
        breakApart();
        _once = true;
    } else {
        // The step is a share of the whole duration, not seconds.
        moveTiles(t - _previousTime);
    }
    if (t >= 1.0f) {
        for (int i = 0; i < _columns; ++i)
            for (int j = 0; j < _rows; ++j) {
                const Vec2 cell(static_cast<float>(i), static_cast<float>(j));
                setTile(cell, getOriginalTile(cell));
            }
    }
    _previousTime = t;
}

void BreakShatterTiles::breakApart() {
    const float width = _gridSize.width;
    // For 4 columns this is 2: columns 0 and 1 go left, column 3 goes right, and column 2 picks a
    // side at random.
    const int middle = static_cast<int>(std::floor(width * 0.5f + 0.5f));
    size_t index = 0;
    for (int i = 0; i < _columns; ++i) {
        for (int j = 0; j < _rows; ++j, ++index) {
            const Vec2 cell(static_cast<float>(i), static_cast<float>(j));
            Quad3 coords = getOriginalTile(cell);
            for (Vec3* corner : {&coords.bl, &coords.br, &coords.tl, &coords.tr})
                corner->x += jitter(_randomRange);
            for (Vec3* corner : {&coords.bl, &coords.br, &coords.tl, &coords.tr})
                corner->y += jitter(_randomRange);
            if (_shatterZ)
                for (Vec3* corner : {&coords.bl, &coords.br, &coords.tl, &coords.tr})
                    corner->z += jitter(_randomRange);
            setTile(cell, coords);

            ShatterTile& tile = _tiles[index];
            tile.position = coords;
            const float speed = static_cast<float>(GameRandom::next() % 15) / 10.0f + 0.5f;
            tile.velocity.y = static_cast<float>(GameRandom::next() % 30) / 10.0f + 1.0f;
            // The middle column goes either way; the others away from the middle.
            if (i == middle)
                tile.velocity.x = GameRandom::next() % 2 == 1 ? speed : -speed;
            else
                tile.velocity.x = static_cast<float>(i) < width * 0.5f ? -speed : speed;
        }
    }
}

void BreakShatterTiles::moveTiles(float dt) {
    size_t index = 0;
    for (int i = 0; i < _columns; ++i) {
        for (int j = 0; j < _rows; ++j, ++index) {
            ShatterTile& tile = _tiles[index];
            // Sideways drag that stops the tile rather than turning it round.
            const float vx = tile.velocity.x - 2.0f * dt * tile.velocity.x;
            // At dt = 0.1 a speed of 1.5 becomes 1.2; from dt = 0.5 upward the result would be
            // zero or reversed, so 0 is stored.
            tile.velocity.x = (vx == 0.0f || (vx > 0.0f) != (tile.velocity.x > 0.0f)) ? 0.0f : vx;
            // The upward start speed makes a tile rise first: one starting at 2 turns downward
            // after about a fifth of the run.
            tile.velocity.y -= 10.0f * dt;
            for (Vec3* corner :
                 {&tile.position.bl, &tile.position.br, &tile.position.tl, &tile.position.tr}) {
                corner->x += tile.velocity.x;
                corner->y += tile.velocity.y;
            }
            setTile(Vec2(static_cast<float>(i), static_cast<float>(j)), tile.position);
        }
    }
}
