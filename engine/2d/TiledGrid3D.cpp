// Tiled grids: their quads and drawing the picture through them.
#include "2d/TiledGrid3D.h"

#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// Cuts a picture into cells and draws each one as a separate quad, so a cell can move without
// dragging its neighbours. calculateVertexPoints lays out the resting quads in _original and
// copies them to _tiles; setTile changes _tiles alone. blit pairs the two by index, taking screen
// positions from _tiles and picture coordinates from _original. calculateVertexPoints must have
// run before tiles are read or set, because indexOf checks against the grid size and not against
// the arrays.
TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    auto* grid = new (std::nothrow) TiledGrid3D();
    if (grid && grid->initWithSize(gridSize)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

// Cells are numbered column by column: in a grid of 4 columns and 3 rows, tile (2, 1) is 2 * 3 + 1
// = 7. Fractions are cut off, and -1 means outside the grid. calculateVertexPoints fills the
// arrays with the same formula, so the two must change together.
int TiledGrid3D::indexOf(const Vec2& position) const {
    const int columns = static_cast<int>(_gridSize.width), rows = static_cast<int>(_gridSize.height);
    const int i = static_cast<int>(position.x), j = static_cast<int>(position.y);
    if (i < 0 || j < 0 || i >= columns || j >= rows) return -1;
    return i * rows + j;
}

void TiledGrid3D::calculateVertexPoints() {
    const int columns = static_cast<int>(_gridSize.width), rows = static_cast<int>(_gridSize.height);
    _original.assign(static_cast<size_t>(columns * rows), Quad3());
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const float x1 = static_cast<float>(i) * _step.x, y1 = static_cast<float>(j) * _step.y;
            // With a step of 32, cell (1, 0) spans x 32 to 64 and y 0 to 32. Neighbours repeat
            // their common corners instead of sharing them, which is what lets them part.
            const float x2 = x1 + _step.x, y2 = y1 + _step.y;
            Quad3& q = _original[static_cast<size_t>(i * rows + j)];
            q.bl = Vec3(x1, y1, 0.0f);
            q.br = Vec3(x2, y1, 0.0f);
            q.tl = Vec3(x1, y2, 0.0f);
            q.tr = Vec3(x2, y2, 0.0f);
        }
    }
    // Every tile starts at rest, and running this again discards earlier setTile changes.
    _tiles = _original;
}

Quad3 TiledGrid3D::getTile(const Vec2& position) const {
    const int index = indexOf(position);
    CC_GUARD(index >= 0, Quad3(), "TiledGrid3D::getTile: (%g, %g) is outside the grid", position.x,
             position.y);
    return _tiles[static_cast<size_t>(index)];
}

// Unaffected by setTile, so an effect can work out each new position from the resting one without
// adding up errors.
Quad3 TiledGrid3D::getOriginalTile(const Vec2& position) const {
    const int index = indexOf(position);
    CC_GUARD(index >= 0, Quad3(), "TiledGrid3D::getOriginalTile: (%g, %g) is outside the grid", position.x,
             position.y);
    return _original[static_cast<size_t>(index)];
}

void TiledGrid3D::setTile(const Vec2& position, const Quad3& coords) {
    const int index = indexOf(position);
    CC_GUARD(index >= 0, , "TiledGrid3D::setTile: (%g, %g) is outside the grid", position.x, position.y);
    _tiles[static_cast<size_t>(index)] = coords;
}

void TiledGrid3D::blit(Renderer* renderer) {
    Texture2D* texture = _target->getTexture();
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    const Color4B white(255, 255, 255, 255);
    std::vector<V2F_C4B_T2F_Quad> quads;
    quads.reserve(_tiles.size());
    for (size_t k = 0; k < _tiles.size(); ++k) {
        const Quad3& tile = _tiles[k];
        const Quad3& from = _original[k];
        // The picture's rows run bottom-up, like design y: v is y over the height.
        auto vertex = [&](const Vec3& at, const Vec3& source) {
            V2F_C4B_T2F v;
            v.x = at.x;
            v.y = at.y;
            v.color = white;
            // Texture coordinates come from the resting corner, so a moved tile carries its own
            // piece of the picture along. At x = 64 in a texture 256 pixels wide, u is 0.25
            // wherever the tile now stands.
            v.u = source.x / width;
            v.v = source.y / height;
            return v;
        };
        V2F_C4B_T2F_Quad quad;
        quad.bl = vertex(tile.bl, from.bl);
        quad.br = vertex(tile.br, from.br);
        quad.tl = vertex(tile.tl, from.tl);
        quad.tr = vertex(tile.tr, from.tr);
        quads.push_back(quad);
    }
    renderer->addQuads(texture, BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), quads.size());
}

} // namespace cocos2d
