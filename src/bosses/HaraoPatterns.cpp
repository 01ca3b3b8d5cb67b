// Harao's crawls: the entrance, the roaming crawl with its bombs, the flower reaction and its weak
// spell, the retreat to an opening, the final stand, and the choice of what comes next. Every crawl
// is built at once as scripts: the head's and each segment's moves on the objects, their turns on
// their body sprites; the segments run the head's route later, one behind the other.
#include "bosses/Harao.h"

#include "bosses/HaraoBody.h"
#include "bosses/HaraoBomb.h"
#include "core/GameRandom.h"
#include "objects/Flower.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"

#include <algorithm>
#include <cmath>

// Turns routes over grid cells into action scripts that start together and stay aligned by their
// timings alone. path holds the head's route and pathIndex the cell it is heading for; the
// segments keep their own index into the same route, which lets onFlowerTouched and retreat pick
// up a crawl broken off midway. The fight goes from enterArena through endIntro to roam, which
// repeats itself until a flower breaks it off; then come the weak spell, retreat and
// chooseNextPattern, which leads back to roam, to finalStand or to playDeathSequence.
USING_NS_CC;

namespace {
// Searches of a route with a length rule, and draws of an opening, before the fallback.
constexpr int kMaxSearches = 64;

using Steps = Vector<FiniteTimeAction*>;

// The turn of a step's vector, clockwise with 0 facing up; false for a vector that moves nothing.
bool turnAngle(Vec2 d, float& angle) {
    if (d.x > 1) angle = 90;
    else if (d.x < -1) angle = -90;
    else if (d.y > 1) angle = 0;
    else if (d.y < -1) angle = 180;
    else return false;
    return true;
}

void addTurn(Steps& turns, float duration, Vec2 d) {
    float angle = 0;
    if (turnAngle(d, angle)) turns.pushBack(RotateTo::create(duration, angle));
}

void runScript(Node* node, Steps& steps) {
    if (node && !steps.empty()) node->runAction(Sequence::create(steps));
}

void switchCollider(Collider* c, bool on) {
    if (!c) return;
    c->setEnabled(on);
}

Vec2 stepVector(const std::vector<Harao::Cell>& route, size_t i) {
    if (i == 0 || i >= route.size()) return Vec2::ZERO;
    return Vec2(Harao::kCellSize * (route[i].x - route[i - 1].x), Harao::kCellSize * (route[i].y - route[i - 1].y));
}

// The rest of a step: from where the node stands to a point, at 96 px a second.
float restTime(Vec2 d) { return std::max(std::fabs(d.x), std::fabs(d.y)) * 0.5f / Harao::kCellSize; }
} // namespace

// Open neighbours plus open pairs at a right angle: a dead end scores 1, a straight passage 2, a
// corner 2 + 1 = 3, a three-way junction 3 + 2 = 5, a crossing 4 + 4 = 8.
int Harao::junctionWeight(Cell c) {
    const bool right = c.x < kGridSize - 1 && isOpen(c.x + 1, c.y);
    const bool left = c.x > 0 && isOpen(c.x - 1, c.y);
    const bool up = c.y < kGridSize - 1 && isOpen(c.x, c.y + 1);
    const bool down = c.y > 0 && isOpen(c.x, c.y - 1);
    return right + left + up + down + (down && right) + (down && left) + (up && right) + (up && left);
}

// Weights up to 2 rule out dead ends and straight passages. Phase 0 drops nothing, phase 1 looks
// at steps 3, 6, 9 and so on, phase 2 at every step.
bool Harao::dropsBombAt(int phase, int step, Cell cell) {
    if (junctionWeight(cell) <= 2) return false;
    return phase == 2 || (phase == 1 && step % 3 == 0);
}

// The crawls move by relative steps, so head and segments must start exactly on the route's first
// cell, with every index back at 0.
void Harao::placeAtOpening(Cell cell) {
    pathIndex = 0;
    setObjectPosition(cellPosition(cell));
    for (HaraoBody* segment : segments) {
        segment->resetPathIndex();
        segment->setObjectPosition(getObjectPosition());
    }
}

void Harao::showCrawlingBody() {
    switchCollider(triggerCollider, true);
    if (sprite) sprite->setVisible(true);
    for (HaraoBody* segment : segments)
        switchCollider(segment->triggerCollider, true);
}

// Starts the segments' scripts itself but hands the head's moves back, with its turns in
// headTurns, so that the caller can append what follows the crawl before running them. A step
// takes 0.5 t on both tracks: 0.15 t of turning plus 0.35 t of waiting beside one MoveBy. A route
// of one cell yields no moves.
Steps Harao::buildCrawl(float t, Steps& headTurns) {
    Steps moves;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec2 d = stepVector(path, i);
        addTurn(headTurns, 0.15f * t, d);
        headTurns.pushBack(wait(0.35f * t));
        // The index advances before the move, so during a step it names the cell being approached.
        moves.pushBack(call([this] { advancePathIndex(); }));
        moves.pushBack(MoveBy::create(0.5f * t, d));
        if (dropsBombAt(phase, static_cast<int>(i), path[i])) moves.pushBack(call([this] { dropBomb(); }));
    }
    for (size_t k = 0; k < segments.size(); ++k) {
        HaraoBody* segment = segments[k];
        Steps segMoves, segTurns;
        // Each segment trails the one before it by 0.6 t, a little over one step of 0.5 t: at t =
        // 0.85 the first starts after 0.51 s, the second after 1.02 s.
        const float lag = 0.6f * t * static_cast<float>(k + 1);
        segMoves.pushBack(wait(lag));
        segTurns.pushBack(wait(lag));
        for (size_t i = 1; i < path.size(); ++i) {
            const Vec2 d = stepVector(path, i);
            addTurn(segTurns, 0.15f * t, d);
            segTurns.pushBack(wait(0.35f * t));
            segMoves.pushBack(call([segment] { segment->advancePathIndex(); }));
            segMoves.pushBack(MoveBy::create(0.5f * t, d));
        }
        runScript(segment, segMoves);
        runScript(segment->sprite, segTurns);
    }
    return moves;
}

void Harao::enterArena() {
    const float noted = stepTime;
    // buildCrawl reads stepTime while building, so the faster pace holds for this crawl although
    // the old value returns at the end.
    stepTime = 0.67f * noted;
    hitCount = 0;
    showCrawlingBody();

    const Cell from = entryCells[0], to = entryCells[4];
    auto acceptable = [this] { return path.size() >= 16 && path.size() <= 32; };
    ClosedCell closed = closeHeroCell(false);
    int searches = 0;
    do {
        path = findPath({}, from.x, from.y, to.x, to.y);
    } while (!acceptable() && ++searches < kMaxSearches);
    reopen(closed);
    // Where she stands can cut the bottom stub off: the route then goes through her cell.
    for (searches = 0; !acceptable() && searches < kMaxSearches; ++searches)
        path = findPath({}, from.x, from.y, to.x, to.y);
    // The last route found is used whatever its length; with none at all, the single cell makes
    // the head wait at the opening, and endIntro still comes.
    if (path.empty()) path = {from};

    placeAtOpening(from);
    Steps turns;
    Steps moves = buildCrawl(stepTime, turns);
    moves.pushBack(wait(4.0f));
    moves.pushBack(call([this] { endIntro(); }));
    runScript(this, moves);
    runScript(sprite, turns);
    stepTime = noted;
}

void Harao::endIntro() {
    if (Camera2D* camera = Camera2D::current) {
        camera->setEasedFollow(true);
        if (player) camera->setTarget(player);
    }
    runAction(Sequence::create(wait(2.0f), call([this] {
                                   if (Camera2D::current) Camera2D::current->setEasedFollow(false);
                                   roam();
                                   if (player) player->unlockControls();
                               }),
                               nullptr));
}

void Harao::roam() {
    hitCount = 0;
    showCrawlingBody();
    isFire = GameRandom::next() % 2 == 0;
    isIce = !isFire;
    setHaraoState(this, isFire ? HeadFire : HeadIce);
    for (HaraoBody* segment : segments)
        setHaraoState(segment, isFire ? BodyFire : BodyIce);
    for (GameObject* object : flowers)
        if (auto* flower = dynamic_cast<Flower*>(object))
            if (flower->isFrost == isFire) flower->toggleElement();

    const int s = GameRandom::next() % 5;
    int e = GameRandom::next() % 5;
    while (e == s)
        e = GameRandom::next() % 5;
    path = findPath({}, entryCells[s].x, entryCells[s].y, entryCells[e].x, entryCells[e].y);
    if (path.empty()) path = {entryCells[s]};
    placeAtOpening(entryCells[s]);
    Steps turns;
    Steps moves = buildCrawl(stepTime, turns);
    // The wait also covers the tail: segment k finishes 0.6 t (k + 1) after the head, so a fifth
    // segment at t = 1 needs 3 s more. roam does not stop the segments' scripts, so they have to
    // be over when it places everyone anew.
    moves.pushBack(wait(8.0f));
    moves.pushBack(call([this] { roam(); }));
    runScript(this, moves);
    runScript(sprite, turns);
}

// Breaks the crawl off wherever the head is: it completes the step at hand, takes one more cell in
// a second, stays weak for 8 s and then retreats, while the segments close up behind it. Without a
// route everything just stays stopped in the normal state.
void Harao::onFlowerTouched() {
    isFire = isIce = false;
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    stopAnimation();
    stopBodyScripts();
    setNormal();
    if (path.empty()) return;

    const int last = static_cast<int>(path.size()) - 1;
    const int P = std::clamp(pathIndex, 0, last);
    const Cell target = path[P];
    const Vec2 d = cellPosition(target) - getObjectPosition();
    const float t = restTime(d);
    // On the last cell of its route the head has no step left to take: it stays on its cell.
    const int next = std::min(P + 1, last);
    const Vec2 d2 = cellPosition(path[next]) - cellPosition(target);

    runAction(Sequence::create(MoveBy::create(t, d), MoveBy::create(1.0f, d2), call([this, next] { setPathIndex(next); }),
                               call([this] { setWeak(); }), wait(8.0f), call([this] {
                                   setNormal();
                                   retreat();
                               }),
                               nullptr));
    if (sprite) {
        Steps turns;
        addTurn(turns, 0.1f, d);
        turns.pushBack(wait(std::max(t - 0.1f, 0.0f)));
        addTurn(turns, 0.15f, d2);
        runScript(sprite, turns);
    }

    int c = 0;
    // Segment k is to rest on cell P - k: with P = 5 the first ends on 5, the second on 4.
    // Segments whose place would be cell 0 or before it get no script and stay where they are.
    for (int k = 0; k < static_cast<int>(segments.size()) && P - k > 0; ++k) {
        HaraoBody* segment = segments[static_cast<size_t>(k)];
        const int L = P - k;
        const int s = std::clamp(segment->pathIndex, 0, last);
        Steps moves, turns;
        // Still waiting at the opening: c spaces these out, the first leaving after 0.6 s, the
        // second after 1.2 s.
        if (s == 0) {
            ++c;
            moves.pushBack(wait(0.6f * c));
            turns.pushBack(wait(0.6f * c));
        } else {
            const Vec2 e = cellPosition(path[static_cast<size_t>(s)]) - segment->getObjectPosition();
            const float u = restTime(e);
            addTurn(turns, 0.1f, e);
            // A segment's last step takes 1 s a cell instead of 0.5 s, like the head's; one
            // already on its last step keeps that half pace by doubling the time left.
            const float move = s == L ? 2 * u : u;
            moves.pushBack(MoveBy::create(move, e));
            turns.pushBack(wait(std::max(move - 0.1f, 0.0f)));
        }
        for (int i = s + 1; i <= L - 1; ++i) {
            const Vec2 step = stepVector(path, static_cast<size_t>(i));
            moves.pushBack(MoveBy::create(0.5f, step));
            addTurn(turns, 0.15f, step);
            turns.pushBack(wait(0.35f));
        }
        if (s != L) {
            const Vec2 step = stepVector(path, static_cast<size_t>(L));
            moves.pushBack(MoveBy::create(1.0f, step));
            addTurn(turns, 0.15f, step);
        }
        // The index is not advanced on the way, so it is set here; retreat reads it to learn how
        // much of the route the segment has left.
        moves.pushBack(call([segment, L] { segment->setPathIndex(L); }));
        runScript(segment, moves);
        runScript(segment->sprite, turns);
    }
}

void Harao::retreat() {
    // A copy, because path is overwritten below while the segments still have to finish the old
    // route.
    const std::vector<Cell> old = path.empty() ? std::vector<Cell>{cellAt(getObjectPosition())} : path;
    const int P = std::clamp(pathIndex, 0, static_cast<int>(old.size()) - 1);
    const Cell from = old[static_cast<size_t>(P)];
    auto excluded = [&old](int e) { return entryCells[e] == old.front() || entryCells[e] == old.back(); };
    path.clear();
    for (int draws = 0; path.empty() && draws < kMaxSearches; ++draws) {
        int e = GameRandom::next() % 5;
        while (excluded(e))
            e = GameRandom::next() % 5;
        path = findPath({}, from.x, from.y, entryCells[e].x, entryCells[e].y);
    }
    // Her closed cell can shut the head in its stub: the route then goes through her cell, and
    // should no opening be reachable at all, the head stays where it is.
    if (path.empty() && retreatClosed) {
        reopen(*retreatClosed);
        for (int e = 0; e < 5 && path.empty(); ++e)
            if (!excluded(e)) path = findPath({}, from.x, from.y, entryCells[e].x, entryCells[e].y);
    }
    if (path.empty()) path = {from};
    pathIndex = 0;

    Steps moves, turns;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec2 d = stepVector(path, i);
        addTurn(turns, 0.1f, d);
        turns.pushBack(wait(0.25f));
        moves.pushBack(call([this] { advancePathIndex(); }));
        moves.pushBack(MoveBy::create(0.35f, d));
    }
    moves.pushBack(wait(8.0f));
    moves.pushBack(call([this] { chooseNextPattern(); }));
    runScript(this, moves);
    runScript(sprite, turns);

    int c = 0;
    for (size_t k = 0; k < segments.size(); ++k) {
        HaraoBody* segment = segments[k];
        const int s = segment->pathIndex;
        // Segments on the route start almost together, 0.05 s apart in order, as they are already
        // spread out. Of those still at the opening the first does the same, the next wait 0.4 s
        // and 0.8 s, just over a step of 0.35 s.
        float delay = 0.05f * static_cast<float>(k);
        if (s == 0 && c == 0) {
            c = 1;
        } else if (s == 0) {
            delay = 0.4f * static_cast<float>(c);
            ++c;
        }
        Steps segMoves, segTurns;
        segMoves.pushBack(wait(delay));
        segTurns.pushBack(wait(delay));
        // With s = 3 and P = 5 the segment walks old cells 4 and 5, then the new route from its
        // cell 1; the new route starts on old cell P, so the two join without a gap.
        for (int i = s + 1; i <= P; ++i) {
            const Vec2 d = stepVector(old, static_cast<size_t>(i));
            addTurn(segTurns, 0.1f, d);
            segTurns.pushBack(wait(0.25f));
            segMoves.pushBack(call([segment] { segment->advancePathIndex(); }));
            segMoves.pushBack(MoveBy::create(0.35f, d));
        }
        segMoves.pushBack(call([segment] { segment->resetPathIndex(); }));
        for (size_t i = 1; i < path.size(); ++i) {
            const Vec2 d = stepVector(path, i);
            addTurn(segTurns, 0.1f, d);
            segTurns.pushBack(wait(0.25f));
            segMoves.pushBack(call([segment] { segment->advancePathIndex(); }));
            segMoves.pushBack(MoveBy::create(0.35f, d));
        }
        runScript(segment, segMoves);
        runScript(segment->sprite, segTurns);
    }
}

void Harao::finalStand() {
    phase = 3;
    hitCount = 0;
    setObjectPosition(cellPosition(entryCells[0]));
    if (sprite) sprite->setRotation(0);
    pathIndex = 0;
    for (HaraoBody* segment : segments) {
        if (segment->sprite) segment->sprite->setRotation(0);
        segment->setObjectPosition(getObjectPosition());
        segment->resetPathIndex();
    }
    // Column 6 from row 0 to 4 is stored as the route, so that a retreat after the stand can start
    // from the cell the head has reached.
    path.clear();
    for (int y = 0; y <= 4; ++y)
        path.push_back({6, y});
    Steps moves;
    for (int i = 0; i < 4; ++i) {
        moves.pushBack(call([this] { advancePathIndex(); }));
        moves.pushBack(MoveBy::create(0.6f, Vec2(0, kCellSize)));
    }
    // The hit box is open for these 8 s, once the climb of 4 * 0.6 = 2.4 s is over.
    moves.pushBack(call([this] { switchCollider(hitBox, true); }));
    moves.pushBack(wait(8.0f));
    moves.pushBack(call([this] { switchCollider(hitBox, false); }));
    moves.pushBack(call([this] { chooseNextPattern(); }));
    runScript(this, moves);
    // Up to three segments stop below the head: they climb 3, 2 and 1 cells and end on rows 3, 2
    // and 1. Others stay at the opening.
    for (size_t k = 0; k < segments.size() && k < 3; ++k) {
        HaraoBody* segment = segments[k];
        Steps segMoves;
        segMoves.pushBack(wait(0.7f * static_cast<float>(k + 1)));
        for (int i = 1; i <= 3 - static_cast<int>(k); ++i) {
            segMoves.pushBack(call([segment] { segment->advancePathIndex(); }));
            segMoves.pushBack(MoveBy::create(0.6f, Vec2(0, kCellSize)));
        }
        runScript(segment, segMoves);
    }
}

// Reads hitCount as the score of the pattern just finished. Four hits raise the phase; the final
// stand needs one, and without it the phase falls back to 2 and the head retreats. With phase 1
// and 4 hits, a segment joins, the phase becomes 2 and stepTime 0.7.
void Harao::chooseNextPattern() {
    stopAllActions();
    if (phase == 3) {
        if (hitCount == 0) {
            phase = 2;
            retreat();
            return;
        }
        phase = 4;
    } else if (hitCount >= 4) {
        if (phase < 2) {
            if (HaraoBody* segment = HaraoBody::create()) {
                segment->retain();
                segment->setObjectPosition(getObjectPosition());
                segment->player = player;
                segments.push_back(segment);
            }
        }
        ++phase;
    }
    if (phase == 0) stepTime = 1.0f;
    else if (phase == 1) stepTime = 0.85f;
    else if (phase == 2) stepTime = 0.7f;
    if (phase == 4) playDeathSequence();
    else if (phase == 3) finalStand();
    else roam();
}

void Harao::dropBomb() {
    if (HaraoBomb* bomb = HaraoBomb::create()) bomb->setPosition(getPosition());
}
