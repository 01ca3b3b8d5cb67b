// A level piece drawn as a grid of tile pictures from a sprite sheet.
#include "world/TiledSprite.h"

#include "world/ObjectFactory.h"

#include <cmath>
#include <cstdlib>

// Draws a piece as child sprites laid out column by column, their pictures looked up in the frame
// cache by tile name and id. For map data, gridOf limits the size, decodeTileIds turns the text
// into ids, and fillFromIds passes them through setTileId to setTileSprite, which places the
// sprite. The grid holds plain pointers while the node owns the sprites as its children, so a cell
// must be emptied with removeTile before the grid drops it. Tile size and naming mode must be set
// before tiles are placed, because positions and frame names are made from them.
USING_NS_CC;

TiledSprite* TiledSprite::create(const ValueMap& data) {
    auto* piece = new TiledSprite();
    if (!piece->initWithData(data)) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

TiledSprite* TiledSprite::createWithFrame(const std::string& frameName, const Size& tiledSize,
                                          const Size& tileSize) {
    auto* piece = new TiledSprite();
    // In single-frame mode the id plays no part: each cell shows the frame named frameName plus
    // ".png".
    if (!piece->initWithFrame(frameName, tiledSize, tileSize, true, true, 0)) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

// Fractions are dropped, so 3.9 gives 3. The limit is tested before the cast, since converting a
// float beyond the int range is undefined.
int TiledSprite::tileCount(float value) {
    if (!(value > 0.0f)) return 0; // negative, zero and NaN
    if (value >= float(kMaxTilesPerAxis)) {
        if (value > float(kMaxTilesPerAxis))
            CCLOG("TiledSprite: a tile count of %g is cut down to %d", double(value), kMaxTilesPerAxis);
        return kMaxTilesPerAxis;
    }
    return int(value);
}

std::pair<int, int> TiledSprite::gridOf(const Size& tiled) {
    const int columns = tileCount(tiled.width);
    int rows = tileCount(tiled.height);
    // Dividing the limit rather than multiplying the two counts avoids any overflow. Only the rows
    // give way; the columns are kept.
    if (columns > 0 && rows > kMaxTilesPerPiece / columns) {
        const int cut = kMaxTilesPerPiece / columns;
        CCLOG("TiledSprite: a piece of %d x %d tiles is cut down to %d x %d", columns, rows, columns, cut);
        rows = cut;
    }
    return {columns, rows};
}

// Both forms list the ids down each column in turn. In the numeric form, "5-12-9999" read into one
// column of four rows gives 5, 12, -1 and 0: 9999 marks an empty cell, and cells past the end of
// the text get id 0. In the character form, cells past the end stay at -1, which is empty.
TiledSprite::IdGrid TiledSprite::decodeTileIds(const std::string& text, bool numeric, int columns, int rows) {
    // Negative counts are raised to 0 first, as they would turn into huge sizes when cast to
    // size_t.
    IdGrid ids(size_t(std::max(columns, 0)), std::vector<int>(size_t(std::max(rows, 0)), -1));
    size_t at = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            int id = -1;
            if (numeric) {
                if (at >= text.size()) {
                    id = 0; // the text is used up
                } else {
                    size_t dash = text.find('-', at);
                    std::string entry =
                        text.substr(at, dash == std::string::npos ? std::string::npos : dash - at);
                    at = dash == std::string::npos ? text.size() : dash + 1;
                    id = std::atoi(entry.c_str());
                    if (id == 9999) id = -1;
                }
            } else {
                // With 3 rows, column 1 and row 2 read character 1 * 3 + 2 = 5.
                size_t index = size_t(c) * size_t(rows) + size_t(r);
                if (index < text.size()) {
                    char ch = text[index];
                    // Apart from the three special characters, the id is the character's own code,
                    // so "A" is 65. The signed cast gives bytes above 127 the same value on every
                    // platform.
                    id = ch == '~' ? -1 : ch == '}' ? 38 : ch == '|' ? 13 : int(static_cast<signed char>(ch));
                }
            }
            ids[size_t(c)][size_t(r)] = id;
        }
    return ids;
}

// An unknown frame gives null, which setTileSprite takes as an empty cell.
Sprite* TiledSprite::spriteOfFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

bool TiledSprite::initWithFrame(const std::string& name, const Size& tiled, const Size& tile, bool fixed,
                                bool single, int id) {
    if (!Sprite::init()) return false;
    // Both flags come before getTileSuffix, which reads singleFrame to build the frame name.
    fixedTileName = fixed;
    singleFrame = single;
    tileName = name;
    std::string key = name + getTileSuffix(id);
    tileSize = tile;
    if (tile.equals(Size::ZERO)) {
        // The probe sprite is only measured, never added; the tile takes the picture's own size.
        if (Sprite* probe = spriteOfFrame(key)) tileSize = probe->getContentSize();
    }
    clearTiles();
    const auto grid = gridOf(tiled);
    shapeGrid(grid.first, grid.second);
    for (size_t c = 0; c < tiles.size(); ++c)
        for (size_t r = 0; r < tiles[c].size(); ++r)
            setTileSprite(int(c), int(r), spriteOfFrame(key));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool TiledSprite::initWithTiles(const std::string& name, const Size& tiled, const Size& tile, bool fixed,
                                const IdGrid& ids) {
    if (!Sprite::init()) return false;
    fixedTileName = fixed;
    singleFrame = false;
    tileName = name;
    tileSize = tile;
    if (tile.equals(Size::ZERO)) {
        // Frame 1 stands for the whole set here, so tiles of one name are expected to share its
        // size.
        if (Sprite* probe = spriteOfFrame(name + "_0001.png"))
            tileSize = probe->getContentSize();
        else
            CCLOG("TiledSprite: no tile size and no frame %s_0001.png", name.c_str());
    }
    clearTiles();
    const auto grid = gridOf(tiled);
    shapeGrid(grid.first, grid.second);
    fillFromIds(ids);
    setCascadeOpacityEnabled(true);
    return true;
}

bool TiledSprite::initWithData(const ValueMap& data) {
    Size tiled = SizeFromString(valueOr(data, "TiledSize").asString());
    Size tile = SizeFromString(valueOr(data, "TileSize").asString());
    std::string name = valueOr(data, "TiledTileName").asString();
    // Only the presence of the key selects the numeric form; its value is not read.
    bool numeric = data.find("NewMethod") != data.end();
    const auto grid = gridOf(tiled);
    IdGrid ids = decodeTileIds(valueOr(data, "TilesIDs").asString(), numeric, grid.first, grid.second);
    if (!initWithTiles(name, tiled, tile, true, ids)) return false;
    // This has to follow initWithTiles, whose Sprite::init resets the content size. The map's size
    // stands until a resize or reset replaces it with the grid's.
    setContentSize(SizeFromString(valueOr(data, "SpriteSize").asString()));
    return true;
}

// Cells inside both the old and new shape keep their sprites, and new cells start null. Shrinking
// only forgets pointers, so the sprites in dropped cells must already have been removed or they
// would stay on screen.
void TiledSprite::shapeGrid(int columns, int rows) {
    tiledSize = Size(float(columns), float(rows));
    tiles.resize(size_t(columns));
    for (auto& column : tiles)
        column.resize(size_t(rows), nullptr);
}

void TiledSprite::fillFromIds(const IdGrid& ids) {
    for (size_t c = 0; c < tiles.size(); ++c)
        for (size_t r = 0; r < tiles[c].size(); ++r) {
            // A grid of ids smaller than the piece leaves the rest empty.
            int id = c < ids.size() && r < ids[c].size() ? ids[c][r] : -1;
            setTileId(int(c), int(r), id);
        }
}

void TiledSprite::setContentToGrid() {
    setContentSize(Size(tileSize.width * tiledSize.width, tileSize.height * tiledSize.height));
}

// Pads the id to four digits: 7 gives "_0007.png" and 1000 gives "_1000.png".
std::string TiledSprite::getTileSuffix(int id) const {
    if (singleFrame) return ".png";
    std::string suffix = "_";
    if (id < 1000) suffix += "0";
    if (id < 100) suffix += "0";
    if (id < 10) suffix += "0";
    return suffix + std::to_string(id) + ".png";
}

// Refuses a name only when the piece's name is fixed and differs from the given one.
bool TiledSprite::acceptsTileName(const std::string& name) const {
    return !(fixedTileName && name != tileName);
}

// A position outside the grid is ignored and the sprite is not added. Otherwise the old tile goes
// first, and a null sprite just leaves the cell empty.
void TiledSprite::setTileSprite(int column, int row, Sprite* sprite) {
    if (column < 0 || row < 0 || size_t(column) >= tiles.size() ||
        size_t(row) >= tiles[size_t(column)].size())
        return;
    removeTile(column, row);
    tiles[size_t(column)][size_t(row)] = sprite;
    if (!sprite) return;
    // Anchored at its lower left corner, a 32 x 32 tile in column 2, row 1 sits at (64, 32); row 0
    // is the bottom one.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(float(column) * tileSize.width, float(row) * tileSize.height);
    addChild(sprite);
}

// An id whose frame is not in the cache also empties the cell.
void TiledSprite::setTileId(int column, int row, int id) {
    if (id == -1)
        removeTile(column, row);
    else
        setTileSprite(column, row, spriteOfFrame(tileName + getTileSuffix(id)));
}

Sprite* TiledSprite::getTileSprite(int column, int row) const {
    if (column < 0 || row < 0 || size_t(column) >= tiles.size() ||
        size_t(row) >= tiles[size_t(column)].size())
        return nullptr;
    return tiles[size_t(column)][size_t(row)];
}

void TiledSprite::removeTile(int column, int row) {
    if (column < 0 || row < 0 || size_t(column) >= tiles.size() ||
        size_t(row) >= tiles[size_t(column)].size())
        return;
    Sprite*& cell = tiles[size_t(column)][size_t(row)];
    if (!cell) return;
    // Leaving the parent may free the sprite, so the pointer is cleared straight after.
    cell->removeFromParent();
    cell = nullptr;
}

void TiledSprite::clearTiles() {
    for (size_t c = 0; c < tiles.size(); ++c)
        for (size_t r = 0; r < tiles[c].size(); ++r)
            removeTile(int(c), int(r));
    tiles.clear();
}

void TiledSprite::fillTiles(int id) {
    for (size_t c = 0; c < tiles.size(); ++c)
        for (size_t r = 0; r < tiles[c].size(); ++r)
            setTileId(int(c), int(r), id);
}

// Keeps the tiles common to both shapes. Going from 3 x 2 to 4 x 1 removes the three tiles of row
// 1, then fills only the new cell at column 3, row 0. An empty or unchanged size does nothing.
void TiledSprite::resizeTiles(const Size& newTiledSize, int fillId) {
    const auto [columns, rows] = gridOf(newTiledSize);
    int oldColumns = int(tiles.size()), oldRows = tiles.empty() ? 0 : int(tiles[0].size());
    if (columns <= 0 || rows <= 0 || (columns == oldColumns && rows == oldRows)) return;
    for (int c = 0; c < oldColumns; ++c)
        for (int r = 0; r < oldRows; ++r)
            if (c >= columns || r >= rows) removeTile(c, r);
    shapeGrid(columns, rows);
    setContentToGrid();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (c >= oldColumns || r >= oldRows) setTileId(c, r, fillId);
}

// Unlike resizeTiles, this replaces each tile, even when the size is unchanged. An empty size
// leaves the piece as it was.
void TiledSprite::resetTiles(const Size& newTiledSize, int fillId) {
    const auto [columns, rows] = gridOf(newTiledSize);
    if (columns <= 0 || rows <= 0) return;
    clearTiles();
    shapeGrid(columns, rows);
    setContentToGrid();
    fillTiles(fillId);
}

void TiledSprite::setTileIds(const IdGrid& ids) {
    if (ids.empty() || ids[0].empty()) return;
    // The first column sets the row count for all: longer columns are cut, and shorter ones leave
    // empty cells.
    int columns = tileCount(float(ids.size())), rows = tileCount(float(ids[0].size()));
    if (float(columns) == tiledSize.width && float(rows) == tiledSize.height) return;
    clearTiles();
    shapeGrid(columns, rows);
    setContentToGrid();
    fillFromIds(ids);
}

// Tiles already placed keep their pictures; the new name counts from the next tile set by id.
void TiledSprite::setTileName(const std::string& name) {
    tileName = name;
}

Size TiledSprite::getSize() const {
    return getContentSize();
}

// Counted from the grid itself, so it is zero after clearTiles, while tiledSize still holds the
// last shape.
Size TiledSprite::getGridSize() const {
    if (tiles.empty()) return Size::ZERO;
    return Size(float(tiles.size()), float(tiles[0].size()));
}

Size TiledSprite::getTileSize() const {
    return tileSize;
}

// Names starting with "blue_" share one sheet; any other tile name is also its sheet's name. A
// name shorter than five characters simply fails the comparison.
std::string TiledSprite::sheetForTile(const std::string& tileName) {
    return tileName.compare(0, 5, "blue_") == 0 ? "blueSpriteSheet" : tileName;
}
