// Harao's construction, its grid and route search, its states, the heroine's blows, the per-frame
// flower check, the start of the fight, its reset and its removal.
#include "bosses/Harao.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/BossDeathShow.h"
#include "bosses/BossRoomEvent.h"
#include "bosses/HaraoBody.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/OneShotEffects.h"
#include "objects/Flower.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Drives a boss made of a head and a chain of retained segments over a shared grid of open and
// closed cells. Construction prepares colliders, animations and segments but leaves the colliders
// off; startBattle then finds the heroine and the flowers and hands over to enterArena. Each frame
// moves the head's hit box and compares the head's element with the flowers, while sword contacts
// count blows towards a retreat or the next pattern. The retreat plans its route with the
// heroine's cell closed, and that cell must be given back. reset readies the object for another
// start; destroyObject and removeBody let go of what it holds.
USING_NS_CC;

// Indexed by HaraoState, so the order must match the enum. The same strings name the animations in
// the sheet and key them in each object's animation map.
const char* const Harao::stateNames[HaraoStateCount] = {"harao_head_normal", "harao_head_fire", "harao_head_ice",
                                                         "harao_head_weak",   "harao_body_normal", "harao_body_fire",
                                                         "harao_body_ice"};
const float Harao::stateFrameDelays[HaraoStateCount] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};

namespace {
const char* const kHaraoSheet = "harao";
constexpr int kHaraoLife = 1000;

// The maze at start, row by row from the bottom: a square ring crossed by column 6 and row 6, with
// two spurs above the ring.
struct GridTable {
    unsigned char cells[Harao::kGridSize * Harao::kGridSize] = {};
    constexpr GridTable() {
        constexpr int n = Harao::kGridSize;
        // Cells lie at y * 13 + x, so (6, 0) is byte 6 and (0, 6) is byte 78. Column 6 stops at
        // row 10, so the top has no middle exit and the spurs in columns 5 and 7 lead up to row 12
        // instead. Where corridors cross, the cell is simply set to 1 again.
        auto open = [this](int x, int y) { cells[y * n + x] = 1; };
        for (int y = 0; y <= 10; ++y)
            open(6, y);
        for (int x = 0; x < n; ++x)
            open(x, 6);
        for (int i = 2; i <= 10; ++i) {
            open(i, 2);
            open(i, 10);
            open(2, i);
            open(10, i);
        }
        for (int y = 11; y <= 12; ++y) {
            open(5, y);
            open(7, y);
        }
    }
};
constexpr GridTable kStartGrid;

void setColliderOn(Collider* c, bool on) {
    if (!c) return;
    c->setEnabled(on);
}
} // namespace

unsigned char Harao::grid[kGridSize * kGridSize] = {};
// Each opening is the outer end of a corridor in kStartGrid. If the maze changes, these must move
// with it, because findPath steps only onto open cells.
const Harao::Cell Harao::entryCells[5] = {{6, 0}, {0, 6}, {12, 6}, {5, 12}, {7, 12}};

namespace {
// The table is a process-wide value the fights share; it starts as the maze.
struct GridStart {
    // Runs once at load; kStartGrid is a compile-time constant, so it is already filled by then.
    // reset does not copy the maze again, so a cell that is closed and not reopened stays closed
    // for later fights.
    GridStart() { std::copy(std::begin(kStartGrid.cells), std::end(kStartGrid.cells), Harao::grid); }
} gridStart;
} // namespace

// Looks the animation up in the object's own map, so the head and the segments share this
// function. An out-of-range state or a missing animation leaves the current picture as it is. The
// delay is passed on as its inverse: 0.1 s per frame becomes 10.
void setHaraoState(GameObject* object, HaraoState state) {
    if (!object || state < 0 || state >= HaraoStateCount) return;
    auto found = object->animations.find(Harao::stateNames[state]);
    if (found == object->animations.end()) return;
    object->runAnimation(found->second, 1.0f / Harao::stateFrameDelays[state], true, false);
}

Harao* Harao::create(ValueMap& data) {
    auto* boss = new Harao();
    if (!boss->initWithData(data)) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

// destroyObject and removeBody empty the segment list, and removeBody nulls hitBox, so nothing
// they have released is released again here.
Harao::~Harao() {
    // A head that never went through removeBody still holds its box and segments.
    if (hitBox) {
        PhysicEngine::getInstance()->removeCollider(hitBox);
        hitBox->release();
    }
    for (HaraoBody* segment : segments)
        segment->release();
}

bool Harao::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    Boss::init();
    return init();
}

bool Harao::init() {
    // Blows, not life, move the fight on: hitCount reaching 4 sets off the retreat.
    life = maxLife = kHaraoLife;
    phase = 0;
    isFire = isIce = false;
    pathIndex = 0;
    hitCount = 0;
    stepTime = 1.0f;
    // The position at construction becomes the centre of cell (0, 0), and every conversion between
    // cells and pixels counts from it.
    gridOrigin = getObjectPosition();

    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }
    Collider* touch = Collider::create(44, 44, "TouchBox", "Harao", this);
    setColliderOn(touch, false);
    setTriggerCollider(touch);
    hitBox = Collider::create(48, 48, "HitBox", "HitBox", this);
    hitBox->trigger = true;
    setColliderOn(hitBox, false);
    // The object's own collider slot is taken by the touch box, so this second box is retained and
    // registered by hand. It must likewise be unregistered and released by hand.
    hitBox->retain();
    PhysicEngine::getInstance()->addCollider(hitBox);

    loadSpriteSheetFromArchive("harao.dat", kHaraoSheet);
    setSpriteSheet(true, kHaraoSheet + std::to_string(zDepth), kHaraoSheet);
    setSprite(Sprite::create());
    for (int i = 0; i < HaraoStateCount; ++i)
        if (Animation* animation = buildAnimation(stateNames[i], kHaraoSheet)) addAnimation(animation, stateNames[i]);
    setHaraoState(this, HeadNormal);
    if (sprite) sprite->setVisible(false);
    BossDeathShow::registerLightRayFrame();

    for (int i = 0; i < kSegmentsAtStart; ++i) {
        HaraoBody* segment = HaraoBody::create();
        if (!segment) continue;
        // The list owns one reference to each segment; every path that empties it must release
        // them. A segment that fails to build is skipped, so code must go by the list's size and
        // not by kSegmentsAtStart.
        segment->retain();
        segment->setObjectPosition(getObjectPosition());
        setColliderOn(segment->triggerCollider, false);
        segments.push_back(segment);
    }
    setName("Harao");
    addType("Harao");
    if (!isRunning()) onEnter();
    return true;
}

// --- the grid -----------------------------------------------------------------------------------------------

bool Harao::isOpen(int x, int y) {
    // Cells outside the grid count as closed, which lets findPath probe past the edge, such as
    // (-1, 6) from the left opening.
    return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize && grid[y * kGridSize + x] != 0;
}

void Harao::setCell(Cell cell, int value) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= kGridSize || cell.y >= kGridSize) return;
    grid[cell.y * kGridSize + cell.x] = value ? 1 : 0;
}

// Taking off half a cell before rounding up gives the nearest cell: an offset of 24 px gives 0, 25
// gives 1, 72 still gives 1 and 73 gives 2. ceil also rounds correctly left of and below the
// origin, where a bare cast would pull towards zero.
Harao::Cell Harao::cellAt(Vec2 position) const {
    const Vec2 c = position - gridOrigin - Vec2(24, 24);
    return {static_cast<int>(std::ceil(c.x / kCellSize)), static_cast<int>(std::ceil(c.y / kCellSize))};
}

Vec2 Harao::cellPosition(Cell cell) const {
    return gridOrigin + Vec2(kCellSize * cell.x, kCellSize * cell.y);
}

// Depth-first search in which visited is both the barred cells and the route so far. It is passed
// by value so that each branch keeps its own route, and the result therefore starts with the cells
// given by the caller. The start cell is not tested for being open.
std::vector<Harao::Cell> Harao::findPath(std::vector<Cell> visited, int x, int y, int targetX, int targetY) {
    const Cell here{x, y};
    if (std::find(visited.begin(), visited.end(), here) != visited.end()) return {};
    visited.push_back(here);
    if (x == targetX && y == targetY) return visited;
    static const int dx[4] = {0, 1, 0, -1};
    static const int dy[4] = {1, 0, -1, 0};
    std::vector<Cell> results[4];
    for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d], ny = y + dy[d];
        if (isOpen(nx, ny)) results[d] = findPath(visited, nx, ny, targetX, targetY);
    }
    // Every open neighbour has been searched by now; the draw only sets the order of choice. With
    // r = 2 the order is down, left, up, right. A result is either empty or ends at the target, so
    // the last one can be returned untested: it is empty only when all four failed.
    const int r = GameRandom::next() % 4;
    for (int k = 0; k < 3; ++k) {
        const std::vector<Cell>& result = results[(r + k) % 4];
        if (!result.empty() && result.back() == Cell{targetX, targetY}) return result;
    }
    return results[(r + 3) % 4];
}

Harao::ClosedCell Harao::closeHeroCell(bool clamp) {
    ClosedCell closed;
    if (!player) return closed;
    Cell c = cellAt(player->getObjectPosition());
    // Clamping moves a heroine outside the ring onto its edge: (12, 6) becomes (10, 6), the
    // crossing of row 6 with the ring's right side.
    if (clamp) {
        c.x = std::clamp(c.x, 2, 10);
        c.y = std::clamp(c.y, 2, 10);
    }
    closed.cell = c;
    closed.inGrid = c.x >= 0 && c.y >= 0 && c.x < kGridSize && c.y < kGridSize;
    if (!closed.inGrid) return closed;
    // The old byte is kept because the cell may already be a wall; reopening it with a plain 1
    // would cut a new corridor. Without a player or outside the grid, inGrid stays false and
    // reopen does nothing.
    closed.before = grid[c.y * kGridSize + c.x];
    setCell(c, 0);
    return closed;
}

void Harao::reopen(const ClosedCell& closed) {
    if (closed.inGrid) setCell(closed.cell, closed.before);
}

// --- states -------------------------------------------------------------------------------------------------

void Harao::setNormal() {
    // With both flags clear no flower counts as opposite, and with the hit box off the sword
    // cannot hurt the head.
    isFire = isIce = false;
    setColliderOn(hitBox, false);
    setHaraoState(this, HeadNormal);
    for (HaraoBody* segment : segments)
        setHaraoState(segment, BodyNormal);
}

void Harao::setWeak() {
    isFire = isIce = false;
    // This is the state that turns the hit box on, so blows can land. The segments have no weak
    // picture and show the normal one.
    setColliderOn(hitBox, true);
    setHaraoState(this, HeadWeak);
    for (HaraoBody* segment : segments)
        setHaraoState(segment, BodyNormal);
}

// --- per frame ----------------------------------------------------------------------------------------------

void Harao::update(float dt) {
    Boss::update(dt);
    if (hitBox) {
        // The hit box is moved before its contacts are tested, so blows are judged at this frame's
        // position.
        hitBox->setPosition(getPosition());
        if (hitBox->enabled) PhysicEngine::getInstance()->processContacts(hitBox, 0);
    }
    if (!triggerCollider) return;
    for (GameObject* object : flowers) {
        auto* flower = dynamic_cast<Flower*>(object);
        if (!flower || !flower->triggerCollider) continue;
        // Fire reacts to a frost flower, ice to one that is not frost. The flags are read afresh
        // for each flower, so once they are cleared the remaining flowers no longer count.
        const bool opposite = (isFire && flower->isFrost) || (isIce && !flower->isFrost);
        if (opposite && flower->triggerCollider->getRect().intersectsRect(triggerCollider->getRect()))
            onFlowerTouched();
    }
}

// --- the heroine's blows ------------------------------------------------------------------------------------

void Harao::onTriggerEnter(ContactInfo& contact) {
    Collider* own = contact.colliderA;
    Collider* sword = contact.colliderB;
    if (!own || !sword || !own->hasTag("HitBox") || !sword->hasTag("Sword")) return;
    auto* heroine = dynamic_cast<PlayerObject*>(static_cast<GameObject*>(sword->owner));
    // In phase 3 life is not touched: one downward attack moves on to the next pattern at once,
    // and any other blow is turned away.
    if (phase == 3) {
        if (heroine && heroine->attacking && heroine->attackKind == AttackDown) {
            ++hitCount;
            chooseNextPattern();
        } else if (heroine) {
            heroine->deflectSword();
        }
        return;
    }
    // Read before takeDamage, which may change the flashing state. A blow during the flash is then
    // not mistaken for one that should deflect the sword.
    const bool wasFlashing = flashing && invulnerabilityTimer > 0;
    const int before = life;
    Boss::takeDamage(1);
    if (life < before) {
        ++hitCount;
        // The effect sits on the sword's side facing the head: half the sword's size along the
        // unit direction, so 20 px to the right for a sword 40 px wide with the head straight to
        // its right.
        Vec2 d = hitBox->getPosition() - sword->getPosition();
        d.normalize();
        const Vec2 at = sword->getPosition() + Vec2(sword->getSize().x / 2 * d.x, sword->getSize().y / 2 * d.y);
        playSheetFx("hitmonstre", at, "fxsSpriteSheet", 20, false, 0.03f);
        playSound(AudioStrut::player_hitmonster);
        // Tested for equality so that only the fourth blow starts the retreat. Stopping the
        // running scripts first keeps the old pattern from going on during the 0.4 s pause.
        if (hitCount == 4) {
            stopAllActions();
            runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] {
                                           playSound(AudioStrut::hitboss);
                                           setNormal();
                                           const ClosedCell closed = closeHeroCell(true);
                                           // The pointer refers to a local, so it is set only for
                                           // the length of the retreat call and cleared before the
                                           // cell is reopened.
                                           retreatClosed = &closed;
                                           retreat();
                                           retreatClosed = nullptr;
                                           reopen(closed);
                                       }),
                                       nullptr));
        }
        if (Camera2D* camera = Camera2D::current) {
            camera->setShake(true);
            camera->setShakeAmplitude(Vec2(1, 2));
        }
        // Queued after the fourth blow's stopAllActions; placed earlier, it would be cancelled and
        // the camera would keep shaking.
        runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([] {
                                       if (Camera2D::current) Camera2D::current->setShake(false);
                                   }),
                                   nullptr));
    } else if (!wasFlashing && life == 0 && heroine) {
        heroine->deflectSword();
    }
}

// --- the fight ----------------------------------------------------------------------------------------------

void Harao::startBattle() {
    if (!isRunning()) onEnter();
    player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    for (HaraoBody* segment : segments)
        segment->player = player;
    if (player) player->lockControls();
    if (GameRoom* room = GameRoom::currentRoom())
        for (GameObject* object : room->findObjectsByType("Flower"))
            flowers.push_back(object);
    isFire = isIce = false;
    pathIndex = 0;
    hitCount = 0;
    stepTime = 1.0f;
    if (Camera2D* camera = Camera2D::current) camera->setTarget(this);
    enterArena();
    // The title runs on the sprite and not on the head, so stopping the head's own actions leaves
    // it running; stopScripts stops both.
    if (sprite)
        sprite->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { showTitle("Harao", 5); }),
                                           CallFunc::create([] {
                                               if (Camera2D::current) Camera2D::current->setEasedFollow(false);
                                           }),
                                           nullptr));
}

void Harao::die() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    stopAnimation();
    // Outside phase 4 this only halts the scripts. In phase 4 the room's event freezes the heroine
    // into the cutscene and starts the show on the boss it holds.
    if (phase != 4) return;
    GameRoom* room = GameRoom::currentRoom();
    auto* event = room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr;
    if (!event) return;
    if (event->player) event->player->inCutscene = true;
    if (event->boss) event->boss->playDeathSequence();
}

void Harao::stopBodyScripts() {
    for (HaraoBody* segment : segments) {
        segment->stopAllActions();
        if (segment->sprite) segment->sprite->stopAllActions();
        segment->stopAnimation();
    }
}

void Harao::stopScripts() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    stopAnimation();
    stopBodyScripts();
}

void Harao::reset() {
    GameObject::reset();
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    flashing = false;
    life = maxLife = kHaraoLife;
    phase = 0;
    // A fight begun before is over: its crawl would run on beside the next one, and the next start
    // gathers the room's flowers again.
    stopScripts();
    flowers.clear();
    isFire = isIce = false;
    setColliderOn(triggerCollider, false);
    setColliderOn(hitBox, false);
    if (sprite) {
        sprite->setVisible(false);
        sprite->setRotation(0);
    }
    setHaraoState(this, HeadNormal);
    for (HaraoBody* segment : segments) {
        // The segments gather under the head again with route index 0, as at construction.
        segment->setObjectPosition(getObjectPosition());
        segment->resetPathIndex();
        setColliderOn(segment->triggerCollider, false);
        if (segment->sprite) segment->sprite->setRotation(0);
        setHaraoState(segment, BodyNormal);
    }
}

void Harao::destroyObject() {
    if (destroyed) return;
    for (HaraoBody* segment : segments) {
        // The segment leaves the world while the list's reference still keeps it alive, and only
        // then is it released. The destroyed check above keeps this from running twice.
        segment->leaveForGood();
        segment->release();
    }
    segments.clear();
    flowers.clear();
    Boss::destroyObject();
}

void Harao::removeBody() {
    Boss::removeBody();
    if (hitBox) {
        PhysicEngine::getInstance()->removeCollider(hitBox);
        hitBox->setEnabled(false);
        hitBox->release();
        hitBox = nullptr;
    }
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    // Cleared along with the map, since the animation it pointed to may just have been freed.
    currentAnimation = nullptr;
    CC_SAFE_RELEASE_NULL(currentAnimate);
    for (HaraoBody* segment : segments) {
        if (segment->body) segment->body->setActive(false);
        segment->removeRigidBody();
        segment->removeTriggerCollider();
        if (segment->sprite) {
            segment->sprite->removeFromParentAndCleanup(false);
            segment->sprite->release();
            // Cleared before the segment leaves: its leave would touch the sprite it no longer holds.
            segment->sprite = nullptr;
        }
        for (auto& entry : segment->animations)
            CC_SAFE_RELEASE(entry.second);
        segment->animations.clear();
        segment->currentAnimation = nullptr;
        CC_SAFE_RELEASE_NULL(segment->currentAnimate);
        // Gone for good: a segment left only deactivated would keep the registry's reference.
        segment->leaveForGood();
        segment->release();
    }
    segments.clear();
    // The sheet and its texture go last, after the segments have given up the sprites and
    // animations that use them.
    unloadSpriteSheet(kHaraoSheet);
    Director::getInstance()->getTextureCache()->removeTextureForKey("harao.png");
}
