// A level piece drawn as a grid of tile pictures from a sprite sheet (blocks, slopes, ropes,
// editor decorations, repeated strips).
#pragma once

#include "cocos2d.h"

#include <string>
#include <utility>
#include <vector>

class TiledSprite : public cocos2d::Sprite {
public:
    using IdGrid = std::vector<std::vector<int>>; // [column][row], row 0 at the bottom

    // Counts above this per axis are cut down (with a log line): no map piece is near it, and a
    // damaged size must not allocate millions of sprites.
    static constexpr int kMaxTilesPerAxis = 1024;

    // From a map object's dictionary ("TiledSize", "TileSize", "SpriteSize", "TiledTileName",
    // "TilesIDs", "NewMethod").
    static TiledSprite* create(const cocos2d::ValueMap& data);
    // Every cell shows the frame `frameName` + ".png".
    static TiledSprite* createWithFrame(const std::string& frameName, const cocos2d::Size& tiledSize,
                                        const cocos2d::Size& tileSize);

    // A whole, non-negative tile count from a size component: fractions are dropped, so the grid
    // and the loops that fill it always agree.
    static int tileCount(float value);
    // Both tile counts of a tiled size; a piece of more than kMaxTilesPerPiece tiles loses rows
    // (with a log line), since each tile is a sprite of its own.
    static constexpr int kMaxTilesPerPiece = 16384;
    static std::pair<int, int> gridOf(const cocos2d::Size& tiledSize);
    // The sheet a tiled piece draws from: the shared blue sheet for "blue_" tiles, else its own.
    static std::string sheetForTile(const std::string& tileName);
    // "TilesIDs" decoded into a columns x rows grid (both encodings of the map files).
    static IdGrid decodeTileIds(const std::string& text, bool numeric, int columns, int rows);

    virtual bool initWithFrame(const std::string& name, const cocos2d::Size& tiledSize,
                               const cocos2d::Size& tileSize, bool fixed, bool single, int id);
    virtual bool initWithTiles(const std::string& name, const cocos2d::Size& tiledSize,
                               const cocos2d::Size& tileSize, bool fixed, const IdGrid& ids);
    virtual bool initWithData(const cocos2d::ValueMap& data);
    virtual void resizeTiles(const cocos2d::Size& newTiledSize, int fillId);
    virtual void setTileIds(const IdGrid& ids);
    virtual void resetTiles(const cocos2d::Size& newTiledSize, int fillId);
    virtual std::string getTileSuffix(int id) const;
    virtual bool acceptsTileName(const std::string& name) const;
    virtual void setTileId(int column, int row, int id);
    virtual void setTileSprite(int column, int row, cocos2d::Sprite* sprite);
    virtual void clearTiles();
    virtual void fillTiles(int id);
    virtual void removeTile(int column, int row);
    virtual void setTileName(const std::string& name);
    virtual cocos2d::Size getSize() const;
    virtual cocos2d::Size getGridSize() const;
    virtual cocos2d::Size getTileSize() const;

    // The sprite in a cell, null for an empty cell or one outside the grid.
    cocos2d::Sprite* getTileSprite(int column, int row) const;
    const std::string& getTileName() const { return tileName; }

protected:
    TiledSprite() = default;

    // A sprite of the frame, null when the sprite-frame cache lacks it.
    static cocos2d::Sprite* spriteOfFrame(const std::string& frameName);
    // The grid resized to whole counts, every new cell empty.
    void shapeGrid(int columns, int rows);
    void fillFromIds(const IdGrid& ids);
    void setContentToGrid();

    cocos2d::Size tileSize;
    cocos2d::Size tiledSize;
    std::string tileName;
    bool fixedTileName = false;
    bool singleFrame = false;
    std::vector<std::vector<cocos2d::Sprite*>> tiles;
};
