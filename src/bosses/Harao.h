// Harao: the serpent of the maze arena. Its head (this object) and a chain of body segments crawl cell
// by cell along the corridors of a fixed 13 x 13 grid of 48 px cells, in and out of five openings,
// each crawl in fire or in ice. The arena's flowers take Harao's element at the start of every
// crawl; a flower of the other element under the head stuns it for 8 s, and four sword blows in one
// stun move the fight on by a phase. After three phases the head rises from the bottom opening for a
// final stand that only a downward air strike ends, with a long death show and the boss reward.
// The crawls are in HaraoPatterns.cpp, the death show in HaraoDeath.cpp.
#pragma once

#include "actors/Boss.h"

#include <string>
#include <vector>

class Collider;
class HaraoBody;
class PlayerObject;

enum HaraoState : int {
    HeadNormal,
    HeadFire,
    HeadIce,
    HeadWeak,
    BodyNormal,
    BodyFire,
    BodyIce,
    HaraoStateCount
};

// Plays a state's animation, looping, on the head or on a segment; a current one runs on.
void setHaraoState(GameObject* object, HaraoState state);

class Harao final : public Boss {
public:
    struct Cell {
        int x = 0;
        int y = 0;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
        bool operator!=(const Cell& o) const { return !(*this == o); }
    };

    static constexpr int kGridSize = 13;
    static constexpr float kCellSize = 48;
    static constexpr int kSegmentsAtStart = 10;

    // The animation of each state and its delay per frame.
    static const char* const stateNames[HaraoStateCount];
    static const float stateFrameDelays[HaraoStateCount];
    // The maze, row by row from the bottom row: 1 where a corridor runs. Shared by every fight.
    static unsigned char grid[kGridSize * kGridSize];
    // The openings: bottom, left, right, top left, top right.
    static const Cell entryCells[5];

    static Harao* create(cocos2d::ValueMap& data);
    ~Harao() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void reset() override;
    // The segments go with the head: none of them outlives the object that moves them.
    void destroyObject() override;
    void startBattle() override;
    void onDefeated() override;
    void playDeathSequence() override;
    void removeBody() override;
    void die() override;

    // A random route through open cells from (x, y) to the target, empty when there is none.
    static std::vector<Cell> findPath(std::vector<Cell> visited, int x, int y, int targetX, int targetY);
    static void setCell(Cell cell, int value);
    static bool isOpen(int x, int y);
    // The cell nearest to a position; halfway between two goes to the lower one.
    Cell cellAt(cocos2d::Vec2 position) const;
    cocos2d::Vec2 cellPosition(Cell cell) const;

    void setNormal();
    void setWeak();

    // --- the patterns ---
    void enterArena();
    void endIntro();
    void roam();
    void onFlowerTouched();
    void retreat();
    void finalStand();
    void chooseNextPattern();
    void dropBomb();
    void advancePathIndex() { ++pathIndex; }
    void setPathIndex(int value) { pathIndex = value; }
    // The weight of a cell for the bomb rule: its open neighbours and its open diagonal pairs.
    static int junctionWeight(Cell cell);
    static bool dropsBombAt(int phase, int step, Cell cell);

    // --- the death show ---
    void whiten();
    void startDeathBursts();
    void finalBlast();
    void spawnDeathBurst();
    void spawnEggLight(int direction);

    int phase = 0;
    cocos2d::Vec2 gridOrigin;
    bool isFire = false;
    bool isIce = false;
    std::vector<Cell> path;
    int pathIndex = 0;
    int hitCount = 0;
    Collider* hitBox = nullptr; // retained
    PlayerObject* player = nullptr;
    std::vector<HaraoBody*> segments; // each retained
    std::vector<GameObject*> flowers;
    float stepTime = 1.0f;

private:
    Harao() = default;
    // The hero's cell, closed for one search, and given its byte back after it.
    struct ClosedCell {
        Cell cell;
        bool inGrid = false;
        unsigned char before = 0;
    };
    ClosedCell closeHeroCell(bool clamp);
    void reopen(const ClosedCell& closed);
    // The standard crawl over `path` at the time scale t: the head's and every segment's scripts.
    // The head's move script is returned for the pattern's own tail.
    cocos2d::Vector<cocos2d::FiniteTimeAction*> buildCrawl(float t,
                                                            cocos2d::Vector<cocos2d::FiniteTimeAction*>& headTurns);
    void placeAtOpening(Cell cell);
    void showCrawlingBody();
    void stopBodyScripts();
    void stopScripts();
    // The cell the fourth blow closed while the retreat plans its route, when it did.
    const ClosedCell* retreatClosed = nullptr;
};
