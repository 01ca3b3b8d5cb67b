// PhysicEngine: registration, contact queries (grid or all pairs, same results in the same order),
// dispatch to the owners' callbacks, moves with push-out, and the per-frame step.
#include "physics/PhysicEngine.h"

#include "physics/PhysicsOwner.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

USING_NS_CC;

namespace {

PhysicEngine* s_physicEngine = nullptr;

const std::vector<int>* listOf(const std::unordered_map<int, std::vector<int>>& map, int id) {
    auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

// Rect equality as the engine's Rect::equals has it (within FLT_EPSILON), against all zero.
bool isZeroRect(const Rect& r) {
    return std::fabs(r.origin.x) < FLT_EPSILON && std::fabs(r.origin.y) < FLT_EPSILON &&
           std::fabs(r.size.width) < FLT_EPSILON && std::fabs(r.size.height) < FLT_EPSILON;
}

bool listHolds(const std::vector<int>* list, int id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

void addPair(std::unordered_map<int, std::vector<int>>& map, int a, int b) {
    std::vector<int>& list = map[a];
    if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
}

void removePair(std::unordered_map<int, std::vector<int>>& map, int a, int b) {
    auto found = map.find(a);
    if (found == map.end()) return;
    auto& list = found->second;
    auto at = std::find(list.begin(), list.end(), b);
    if (at != list.end()) list.erase(at);
}

// Barycentric test with v1 as base; the edge from v2 to v3 itself counts as outside.
bool insideTriangle(const Vec2& v1, const Vec2& v2, const Vec2& v3, const Vec2& corner) {
    const Vec2 a = v3 - v1, b = v2 - v1, p = corner - v1;
    const float d00 = a.dot(a), d01 = a.dot(b), d02 = a.dot(p), d11 = b.dot(b), d12 = b.dot(p);
    const float i = 1.0f / (d00 * d11 - d01 * d01);
    const float s = (d11 * d02 - d01 * d12) * i;
    const float t = (d00 * d12 - d01 * d02) * i;
    return s >= 0.0f && t >= 0.0f && s + t < 1.0f;
}

// The height of a slope's surface at x: the diagonal of its rectangle, falling (from the top left
// to the bottom right) or rising.
float slopeSurfaceY(const Rect& r, float x, bool falling) {
    const float minX = r.getMinX(), maxX = r.getMaxX(), minY = r.getMinY(), maxY = r.getMaxY();
    return falling ? maxY - (maxY - minY) * (x - minX) / (maxX - minX)
                   : minY + (maxY - minY) * (x - minX) / (maxX - minX);
}

// Asks for memory that will be read shortly, so that the loads of the next object overlap with the
// work on this one instead of each waiting in turn: a step walks thousands of objects, bodies and
// colliders spread over the heap, far more than the caches hold.
inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The parts of an object a move reads: its reference count, the line with its position, bodies and
// flips, and the line after the owner's fields, where the derived class keeps what its move reads.
inline void prefetchObject(const PhysicsOwner* o) {
    prefetch(o);
    prefetch(&o->body);
    prefetch(reinterpret_cast<const char*>(o) + sizeof(PhysicsOwner));
}

// Once the object is at hand: its body and main collider (the query reads both its lines).
inline void prefetchBodies(const PhysicsOwner* o) {
    if (const RigidBody* b = o->body) prefetch(&b->platform);
    if (const Collider* c = o->collider) {
        prefetch(&c->id);
        prefetch(&c->ignoreList);
    }
}

// What the first pass reads of every object: its position and its bodies, in one line.
inline void prefetchPlace(const PhysicsOwner* o) {
    prefetch(&o->body);
}

// How many objects ahead a plain pass over them asks for their memory.
constexpr size_t kAhead = 8;

// Up to this many known partners, a query scans its collider's list for each one it meets; beyond,
// it marks their slots first.
constexpr size_t kFewKnown = 8;

// The objects one pass of the step visits, by their place in the step's list, in order. While no
// object has gained a body or a trigger collider since the objects were noted at the start of the
// step, and the pass's own condition holds, only the noted objects can have anything to do: the pass
// goes from one to the next. From the first change on, it looks at every object left.
class StepPass {
public:
    StepPass(const std::vector<size_t>& noted, size_t count, const std::uint64_t& changes,
             std::uint64_t changesWhenNoted)
        : noted(noted), count(count), changes(changes), changesAtStart(changesWhenNoted) {}

    bool next(size_t& at, bool onlyNoted) {
        if (!onlyNoted || changes != changesAtStart) all = true;
        if (all) {
            if (following >= count) return false;
            at = following;
        } else {
            if (k == noted.size()) return false;
            at = noted[k++];
        }
        following = at + 1;
        return true;
    }
    bool everyObject() const { return all; }

private:
    const std::vector<size_t>& noted;
    const size_t count;
    const std::uint64_t& changes;
    const std::uint64_t changesAtStart;
    size_t k = 0;
    size_t following = 0;
    bool all = false;
};

void cutPlatform(RigidBody* body) {
    body->platform = nullptr;
    body->grounded = false;
}

// Holds the querying colliders and their owners while callbacks run, so a callback that removes or
// destroys one leaves the rest of the list pointing at live memory. The partners need no hold: they
// are registered colliders and their listed owners, on which the engine keeps its own references
// and gives them back only once its outermost call returns (PhysicEngine::Busy).
class HoldDuring {
public:
    explicit HoldDuring(const std::vector<ContactInfo>& list) {
        // The records of one query share their collider: it is held once.
        const Collider* last = nullptr;
        for (const ContactInfo& c : list) {
            if (!c.colliderA || c.colliderA == last) continue;
            last = c.colliderA;
            hold(c.colliderA);
            hold(c.colliderA->owner);
        }
    }
    ~HoldDuring() {
        for (size_t i = 0; i < count && i < kInline; ++i)
            inline_[i]->release();
        for (Ref* r : spill)
            r->release();
    }
    HoldDuring(const HoldDuring&) = delete;
    HoldDuring& operator=(const HoldDuring&) = delete;

private:
    void hold(Ref* r) {
        if (!r) return;
        r->retain();
        if (count < kInline)
            inline_[count] = r;
        else
            spill.push_back(r);
        ++count;
    }
    // Most lists come from one or two queries: no allocation for them.
    static constexpr size_t kInline = 4;
    Ref* inline_[kInline] = {};
    size_t count = 0;
    std::vector<Ref*> spill;
};

} // namespace

PhysicEngine* PhysicEngine::getInstance() {
    if (!s_physicEngine) {
        s_physicEngine = new (std::nothrow) PhysicEngine();
        if (s_physicEngine && s_physicEngine->init()) {
            s_physicEngine->autorelease();
        } else {
            delete s_physicEngine;
            s_physicEngine = nullptr;
        }
    }
    return s_physicEngine;
}

PhysicEngine::~PhysicEngine() {
    if (s_physicEngine == this) s_physicEngine = nullptr;
    for (Collider* c : withContacts)
        c->contactsEntry = -1;
}

bool PhysicEngine::init() {
    for (Collider* c : colliders) {
        c->engineSlot = -1;
        giveBack(c);
    }
    colliders.clear();
    for (PhysicsOwner* o : objects)
        giveBack(o);
    objects.clear();
    listedObjects.clear();
    registeredPerOwner.clear();
    slots.clear();
    slotKeys.clear();
    knownMarks.clear();
    freeSlots.clear();
    slotById.clear();
    solidGrid.clear();
    triggerGrid.clear();
    // The engine keeps itself to the end of the process; a second init only schedules the step again.
    if (!initialised) retain();
    initialised = true;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, kStepPriority, false);
    return true;
}

void PhysicEngine::update(float dt) {
    step(dt);
}

// --- registration --------------------------------------------------------------------------------

void PhysicEngine::addCollider(Collider* c) {
    if (!c || c->engineSlot >= 0) return;
    colliders.push_back(c);
    c->retain();

    int index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<int>(slots.size());
        slots.emplace_back();
        slotKeys.emplace_back();
        knownMarks.push_back(0);
    }
    const size_t at = static_cast<size_t>(index);
    Slot& slot = slots[at];
    slot = Slot();
    slot.collider = c;
    ContactGrid::Key& key = slotKeys[at];
    key = ContactGrid::Key();
    key.order = nextOrder++;
    key.id = c->id;
    c->engineSlot = index;
    slotById[c->id] = index;
    fileInGrid(index);

    PhysicsOwner* owner = c->owner;
    if (!owner) return;
    registeredPerOwner[owner].push_back(c);
    c->ownerHasBody = owner->body != nullptr;
    if (listedObjects.insert(owner).second) {
        objects.push_back(owner);
        owner->retain();
    }
}

void PhysicEngine::ownerBodyChanged(PhysicsOwner* o) {
    auto entry = registeredPerOwner.find(o);
    if (entry == registeredPerOwner.end()) return;
    for (Collider* c : entry->second)
        c->ownerHasBody = o->body != nullptr;
}

void PhysicEngine::releaseSlot(Collider* c) {
    const int index = c->engineSlot;
    if (index < 0) return;
    unfileFromGrid(index);
    slots[static_cast<size_t>(index)] = Slot();
    freeSlots.push_back(index);
    slotById.erase(c->id);
    c->engineSlot = -1;
    if (c->owner) {
        auto entry = registeredPerOwner.find(c->owner);
        if (entry != registeredPerOwner.end()) {
            std::vector<Collider*>& owned = entry->second;
            owned.erase(std::remove(owned.begin(), owned.end(), c), owned.end());
            if (owned.empty()) registeredPerOwner.erase(entry);
        }
    }
}

void PhysicEngine::cutPlatformsOnto(const std::unordered_set<PhysicsOwner*>& gone) {
    for (PhysicsOwner* o : objects)
        if (o->body && o->body->platform && gone.count(o->body->platform)) cutPlatform(o->body);
}

void PhysicEngine::takeOwnerOut(PhysicsOwner* owner) {
    if (!owner || !listedObjects.erase(owner)) return;
    objects.erase(std::find(objects.begin(), objects.end(), owner));
    // Nobody may keep standing on an object that left the engine: it may be gone by the next frame.
    cutPlatformsOnto({owner});
    owner->autorelease();
}

void PhysicEngine::removeCollider(Collider* c) {
    if (!c || c->engineSlot < 0) return;
    forgetContacts(c);
    colliders.erase(std::find(colliders.begin(), colliders.end(), c));
    PhysicsOwner* owner = c->owner;
    releaseSlot(c);
    // The engine's references go with the registration; through the pool, so a caller in the middle
    // of its own clean-up may still touch both until the frame ends.
    if (owner && !registeredPerOwner.count(owner)) takeOwnerOut(owner);
    c->autorelease();
}

void PhysicEngine::forgetContacts(Collider* c) {
    if (!c) return;
    dropContactList(c);
    for (Collider* other : withContacts)
        other->contacts.remove(c->id);
    suppressedContacts.erase(c->id);
    for (auto& entry : suppressedContacts) {
        auto& list = entry.second;
        list.erase(std::remove(list.begin(), list.end(), c->id), list.end());
    }
}

void PhysicEngine::dropContactList(Collider* c) {
    c->contacts.clear();
    const int at = c->contactsEntry;
    if (at < 0) return;
    Collider* last = withContacts.back();
    withContacts[static_cast<size_t>(at)] = last;
    last->contactsEntry = at;
    withContacts.pop_back();
    c->contactsEntry = -1;
}

void PhysicEngine::removeAll() {
    PhysicEngine* engine = getInstance();
    const std::vector<Collider*> registered = engine->colliders;
    const std::vector<PhysicsOwner*> owners = engine->objects;
    for (Collider* c : registered)
        engine->releaseSlot(c);
    engine->cutPlatformsOnto(engine->listedObjects);
    engine->colliders.clear();
    engine->objects.clear();
    engine->listedObjects.clear();
    engine->registeredPerOwner.clear();
    for (Collider* c : registered)
        engine->giveBack(c);
    for (PhysicsOwner* o : owners)
        engine->giveBack(o);
    clearContacts();
}

void PhysicEngine::clearContacts() {
    PhysicEngine* engine = getInstance();
    for (Collider* c : engine->withContacts) {
        c->contacts.clear();
        c->contactsEntry = -1;
    }
    engine->withContacts.clear();
    engine->suppressedContacts.clear();
}

void PhysicEngine::removeAllExcept(const std::string& tag) {
    std::vector<Collider*> kept, dropped;
    for (Collider* c : colliders) {
        if (c->hasTag(tag) || (c->owner && c->owner->isType(tag)))
            kept.push_back(c);
        else
            dropped.push_back(c);
    }
    colliders = kept;
    for (Collider* c : dropped)
        releaseSlot(c);

    std::vector<PhysicsOwner*> stay, leave;
    for (PhysicsOwner* o : objects)
        (o->isType("Player") ? stay : leave).push_back(o);
    objects = stay;
    std::unordered_set<PhysicsOwner*> gone;
    for (PhysicsOwner* o : leave) {
        listedObjects.erase(o);
        gone.insert(o);
    }
    cutPlatformsOnto(gone);

    for (Collider* c : dropped)
        giveBack(c);
    for (PhysicsOwner* o : leave)
        giveBack(o);
}

void PhysicEngine::giveBack(Ref* r) {
    // A call that runs callbacks reads the colliders and owners it started with to its end: what a
    // callback takes out of the engine meanwhile is released once the outermost call returns.
    if (busyDepth > 0)
        heldWhileBusy.push_back(r);
    else
        r->release();
}

PhysicEngine::Busy::Busy(PhysicEngine* e) : engine(e) {
    ++engine->busyDepth;
}

PhysicEngine::Busy::~Busy() {
    if (--engine->busyDepth > 0 || engine->heldWhileBusy.empty()) return;
    // Releasing may free objects whose destructors call the engine again: work on a copy.
    std::vector<Ref*> held;
    held.swap(engine->heldWhileBusy);
    for (Ref* r : held)
        r->release();
}

// --- grid ----------------------------------------------------------------------------------------

void PhysicEngine::fileInGrid(int index) {
    const size_t at = static_cast<size_t>(index);
    Slot& slot = slots[at];
    slot.inTriggers = slot.collider->trigger;
    const Rect& r = slot.collider->rectRef();
    slotKeys[at].bounds = ContactGrid::boundsOf(r);
    gridOf(slot).insert(index, r, slot.filing);
}

void PhysicEngine::unfileFromGrid(int index) {
    Slot& slot = slots[static_cast<size_t>(index)];
    gridOf(slot).remove(index, slot.filing);
}

void PhysicEngine::colliderMoved(Collider* c) {
    const int index = c->engineSlot;
    if (index < 0) return;
    const size_t at = static_cast<size_t>(index);
    Slot& slot = slots[at];
    const Rect& r = c->rectRef();
    slotKeys[at].bounds = ContactGrid::boundsOf(r);
    gridOf(slot).update(index, r, slot.filing);
}

void PhysicEngine::colliderChangedKind(Collider* c) {
    if (c->engineSlot < 0) return;
    unfileFromGrid(c->engineSlot);
    fileInGrid(c->engineSlot);
}

void PhysicEngine::gatherCandidates(Collider* self, int filter) {
    candidates.clear();
    if (++queryStamp == 0) {
        for (ContactGrid::Key& key : slotKeys)
            key.stamp = 0;
        queryStamp = 1;
    }
    // The query never reports itself.
    if (self->engineSlot >= 0) slotKeys[static_cast<size_t>(self->engineSlot)].stamp = queryStamp;
    const Rect& r = self->rectRef();
    if (filter != ContactFilterTriggers) solidGrid.gather(r, slotKeys.data(), queryStamp, candidates);
    if (filter != ContactFilterSolids) triggerGrid.gather(r, slotKeys.data(), queryStamp, candidates);
    // Partners still in contact may have moved away: they are due an exit, or a silent drop.
    const size_t near = candidates.size();
    for (size_t k = 0; k < knownScratch.size(); ++k) {
        int index;
        if (knownMarked) {
            // Looked up once already; one still touching was stamped by the gathering just now.
            index = knownSlots[k];
            if (index < 0) continue;
        } else {
            // A handful: usually still touching, so already among the candidates; no lookup then.
            const int id = knownScratch[k];
            bool seen = false;
            for (size_t i = 0; i < near && !seen; ++i)
                seen = slotKeys[static_cast<size_t>(candidates[i])].id == id;
            if (seen) continue;
            auto found = slotById.find(id);
            if (found == slotById.end()) continue;
            index = found->second;
        }
        const size_t at = static_cast<size_t>(index);
        // A partner of the other kind is passed over by the query's filter anyway.
        const bool trigger = slots[at].inTriggers;
        if ((trigger && filter == ContactFilterSolids) || (!trigger && filter == ContactFilterTriggers)) continue;
        if (slotKeys[at].stamp == queryStamp) continue;
        slotKeys[at].stamp = queryStamp;
        candidates.push_back(index);
    }
    // Last registered first, as the scan of the whole list goes. Usually a handful: insertion sort.
    const ContactGrid::Key* keys = slotKeys.data();
    auto later = [keys](int a, int b) { return keys[a].order > keys[b].order; };
    if (candidates.size() > 24) {
        std::sort(candidates.begin(), candidates.end(), later);
        return;
    }
    for (size_t i = 1; i < candidates.size(); ++i) {
        const int moving = candidates[i];
        size_t k = i;
        for (; k > 0 && later(moving, candidates[k - 1]); --k)
            candidates[k] = candidates[k - 1];
        candidates[k] = moving;
    }
}

// --- queries -------------------------------------------------------------------------------------

std::vector<ContactInfo> PhysicEngine::getContacts(Collider* self, int filter) {
    std::vector<ContactInfo> out;
    collectContacts(self, filter, out);
    return out;
}

void PhysicEngine::collectContacts(Collider* self, int filter, std::vector<ContactInfo>& out) {
    if (!self) return;
    if (broadPhase) {
        // Nothing registered of the kinds asked for: the scan would pass every collider over.
        const bool solids = filter != ContactFilterTriggers && !solidGrid.empty();
        const bool triggers = filter != ContactFilterSolids && !triggerGrid.empty();
        if (!solids && !triggers) return;
    }
    const ContactList* mine = &self->contacts;
    knownScratch.clear();
    mine->copyTo(knownScratch);
    // A crowd: every candidate asking the list, and every known partner looked for among the
    // candidates, would cost the square of the crowd. Their slots are marked instead.
    knownMarked = knownScratch.size() > kFewKnown;
    if (knownMarked) {
        if (++knownStamp == 0) {
            std::fill(knownMarks.begin(), knownMarks.end(), 0u);
            knownStamp = 1;
        }
        knownSlots.clear();
        for (int id : knownScratch) {
            auto found = slotById.find(id);
            const int index = found == slotById.end() ? -1 : found->second;
            knownSlots.push_back(index);
            if (index >= 0) knownMarks[static_cast<size_t>(index)] = knownStamp;
        }
    }

    if (broadPhase) {
        gatherCandidates(self, filter);
        for (int index : candidates)
            examine(self, slots[static_cast<size_t>(index)].collider, filter, mine, out);
    } else {
        for (size_t i = colliders.size(); i-- > 0;)
            examine(self, colliders[i], filter, mine, out);
    }
}

void PhysicEngine::examine(Collider* self, Collider* other, int filter, const ContactList* mine,
                           std::vector<ContactInfo>& out) {
    if (other == self) return;
    if (other->trigger && filter == ContactFilterSolids) return;
    if (!other->trigger && filter == ContactFilterTriggers) return;

    // A partner without a body is not even read: usually a block, far from the last one read.
    PhysicsOwner* partner = other->ownerHasBody ? other->owner : nullptr;
    const bool live =
        other->enabled && (!partner || !partner->body || (partner->body->active && partner->body->enabled));
    if (live) {
        const Rect r = intersection(self, other);
        const bool was = knows(mine, other);
        if (!isZeroRect(r)) {
            if (ignores(self, other)) return;
            if (out.capacity() == 0) out.reserve(4);
            ContactInfo record(self, other);
            record.rect = r;
            record.state = was ? Stay : Enter;
            out.push_back(record);
        } else if (was) {
            if (ignores(self, other)) {
                dropSilently(self, other);
                return;
            }
            ContactInfo record(self, other);
            record.state = Exit;
            out.push_back(record);
        }
        return;
    }
    // A switched-off partner ends only the most recent contact of self.
    if (knownScratch.empty() || knownScratch.back() != other->id) return;
    if (ignores(self, other)) {
        dropSilently(self, other);
        return;
    }
    ContactInfo record(self, other);
    record.state = Exit;
    out.push_back(record);
}

bool PhysicEngine::knows(const ContactList* mine, const Collider* other) const {
    // self's list keeps its address while this query runs: only self's own pairs change, and a pair
    // dropped meanwhile is never asked about again (each partner is examined once).
    if (knownMarked && other->engineSlot >= 0)
        return knownMarks[static_cast<size_t>(other->engineSlot)] == knownStamp;
    return mine->holds(other->id);
}

void PhysicEngine::dropSilently(Collider* self, Collider* other) {
    if (self->owner && self->owner->body && self->owner->body->platform == other->owner)
        cutPlatform(self->owner->body);
    removeContact(self, other);
}

void PhysicEngine::processContacts(Collider* self, int filter) {
    std::vector<ContactInfo> list = getContacts(self, filter);
    Busy busy(this);
    HoldDuring hold(list);
    dispatchAll(list, false);
}

std::vector<ContactInfo> PhysicEngine::getSolidContacts(PhysicsOwner* o) {
    if (!o || !o->collider || !o->collider->enabled) return {};
    return getContacts(o->collider, ContactFilterSolids);
}

std::vector<ContactInfo> PhysicEngine::getObjectContacts(PhysicsOwner* o) {
    std::vector<ContactInfo> list;
    collectObjectContacts(o, list);
    return list;
}

void PhysicEngine::collectObjectContacts(PhysicsOwner* o, std::vector<ContactInfo>& out) {
    if (!o) return;
    if (o->triggerCollider && o->triggerCollider->enabled)
        collectContacts(o->triggerCollider, ContactFilterBoth, out);
    // The main collider hears of triggers only: with none registered, its memory is not even read.
    if (broadPhase && triggerGrid.empty()) return;
    if (o->collider && o->collider->enabled) collectContacts(o->collider, ContactFilterTriggers, out);
}

bool PhysicEngine::ignores(Collider* a, Collider* b) const {
    for (const std::string& s : a->ignoreList) {
        if (b->owner && b->owner->isType(s)) return true;
        if (b->hasTag(s)) return true;
    }
    return false;
}

// --- pairs ---------------------------------------------------------------------------------------

void PhysicEngine::addContact(Collider* a, Collider* b) {
    a->contacts.add(b->id);
    if (a->contactsEntry >= 0) return;
    a->contactsEntry = static_cast<int>(withContacts.size());
    withContacts.push_back(a);
}
void PhysicEngine::removeContact(Collider* a, Collider* b) {
    a->contacts.remove(b->id);
}
bool PhysicEngine::isInContact(Collider* a, Collider* b) const {
    return a->contacts.holds(b->id);
}
void PhysicEngine::suppressContact(Collider* a, Collider* b) {
    addPair(suppressedContacts, a->id, b->id);
}
bool PhysicEngine::isSuppressed(Collider* a, Collider* b) const {
    // Nothing is suppressed in almost every frame of the game.
    if (suppressedContacts.empty()) return false;
    return listHolds(listOf(suppressedContacts, a->id), b->id);
}
void PhysicEngine::unsuppressContact(Collider* a, Collider* b) {
    removePair(suppressedContacts, a->id, b->id);
}

// --- dispatch ------------------------------------------------------------------------------------

void PhysicEngine::dispatchContact(ContactInfo& c) {
    Collider* a = c.colliderA;
    Collider* b = c.colliderB;
    if (!a || !b) return;
    const bool trigger = a->trigger || b->trigger;
    PhysicsOwner* owner = a->owner;

    switch (c.state) {
    case Enter:
        addContact(a, b);
        if (owner) trigger ? owner->onTriggerEnter(c) : owner->onCollisionEnter(c);
        if (c.suppress) {
            c.ignore = true;
            suppressContact(a, b);
        }
        break;
    case Stay:
        if (owner && !isSuppressed(a, b)) trigger ? owner->onTriggerStay(c) : owner->onCollisionStay(c);
        break;
    case Exit:
        if (isSuppressed(a, b))
            unsuppressContact(a, b);
        else if (owner)
            trigger ? owner->onTriggerExit(c) : owner->onCollisionExit(c);
        removeContact(a, b);
        // The owner may have lost its body in its own callback: read it again.
        if (!a->trigger && b->owner && a->owner && a->owner->body && a->owner->body->platform == b->owner)
            cutPlatform(a->owner->body);
        break;
    default:
        break;
    }
    if (a->owner && a->owner->body && b->owner && a->owner->body->platform == b->owner && c.ignore)
        cutPlatform(a->owner->body);
}

void PhysicEngine::dispatchAll(std::vector<ContactInfo>& list, bool exitsFirst) {
    if (!exitsFirst) {
        for (ContactInfo& c : list)
            dispatchContact(c);
        return;
    }
    for (ContactInfo& c : list)
        if (c.state == Exit) dispatchContact(c);
    for (ContactInfo& c : list)
        if (c.state != Exit) dispatchContact(c);
}

class PhysicEngine::Scratch {
public:
    explicit Scratch(PhysicEngine* e) : engine(e), list(e->takeScratch()) {}
    ~Scratch() { engine->giveScratchBack(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    PhysicEngine* engine;
    std::vector<ContactInfo>& list;
};

std::vector<ContactInfo>& PhysicEngine::takeScratch() {
    if (scratchDepth == scratchLists.size()) scratchLists.push_back(std::make_unique<std::vector<ContactInfo>>());
    std::vector<ContactInfo>& list = *scratchLists[scratchDepth++];
    list.clear();
    return list;
}

void PhysicEngine::giveScratchBack() {
    --scratchDepth;
}

void PhysicEngine::moveObject(PhysicsOwner* o, const Vec2& delta) {
    if (!o) return;
    const Vec2 pre = o->collider ? o->collider->getPosition() : Vec2::ZERO;
    o->moveBy(delta);
    if (!o->collider || !o->collider->enabled) return;
    Scratch scratch(this);
    std::vector<ContactInfo>& list = scratch.list;
    collectContacts(o->collider, ContactFilterSolids, list);
    if (list.empty()) return;
    for (ContactInfo& c : list)
        c.positionA = pre;
    // The colliders and owners stay alive through the push-out too.
    Busy busy(this);
    HoldDuring hold(list);
    dispatchAll(list, true);
    resolveOverlaps(list);
}

void PhysicEngine::step(float dt) {
    // The objects registered now. A callback may take any of them out of the engine; they stay alive
    // to the end of the step all the same (giveBack), as its passes visit them all.
    const std::vector<PhysicsOwner*> listed = objects;
    Busy busy(this);
    auto movable = [](PhysicsOwner* o) {
        const RigidBody* b = o->body;
        return b && !b->frozen && b->active && b->enabled;
    };
    // Every pass over thousands of objects costs a trip to memory for each. This one notes where
    // they stand, which have a body or a trigger collider (the only ones the later passes can have
    // anything to do with until an object gains one), whether there is any whole move to make (as
    // nothing can change that before those moves start), and which objects are set to move axis by
    // axis, so their memory can be asked for in advance.
    const size_t count = listed.size();
    std::vector<Vec2> before;
    before.reserve(count);
    std::vector<size_t> withBody, withTrigger, movers;
    const std::uint64_t noted = bodyChanges;
    bool wholeMoves = false;
    for (size_t i = 0; i < count; ++i) {
        // Two loads deep: the object's line far ahead, then, once it is in, its body's.
        if (i + 2 * kAhead < count) prefetchPlace(listed[i + 2 * kAhead]);
        if (i + kAhead < count)
            if (const RigidBody* b = listed[i + kAhead]->body) prefetch(b);
        PhysicsOwner* o = listed[i];
        // The node's own position, read without the virtual call: the object's first cache line
        // stays where it is, for the thousands that will not move.
        before.push_back(o->Node::getPosition());
        if (o->triggerCollider) withTrigger.push_back(i);
        if (!o->body) continue;
        withBody.push_back(i);
        if (!movable(o)) continue;
        if (o->body->wholeMove)
            wholeMoves = true;
        else
            movers.push_back(i);
    }
    // Where an object stood when the step began; (0, 0) for one that was not registered then.
    auto startOf = [&](size_t visiting, PhysicsOwner* owner) {
        if (owner == listed[visiting]) return before[visiting];
        auto at = std::find(listed.begin(), listed.end(), owner);
        return at == listed.end() ? Vec2::ZERO : before[static_cast<size_t>(at - listed.begin())];
    };

    size_t i = 0;
    for (StepPass pass(withBody, count, bodyChanges, noted); wholeMoves && pass.next(i, true);) {
        PhysicsOwner* o = listed[i];
        if (!movable(o) || !o->body->wholeMove) continue;
        moveObject(o, o->body->velocity * dt * 60.0f);
    }
    // A callback may set any object moving or stop it, so every object with a body is asked again
    // in its turn; the list of those set to move at the start only says what to load ahead.
    size_t next = 0;
    for (StepPass pass(withBody, count, bodyChanges, noted); pass.next(i, true);) {
        while (next < movers.size() && movers[next] <= i)
            ++next;
        // A move is a long chain of dependent loads: start on the next movers' meanwhile.
        if (pass.everyObject() && i + kAhead < count) prefetchPlace(listed[i + kAhead]);
        if (next + 1 < movers.size()) prefetchObject(listed[movers[next + 1]]);
        if (next < movers.size()) prefetchBodies(listed[movers[next]]);
        PhysicsOwner* o = listed[i];
        if (!movable(o) || o->body->wholeMove) continue;
        moveObject(o, Vec2(o->body->velocity.x * dt * 60.0f, 0.0f));
        // The first move's callbacks may have changed the velocity, or taken the body away.
        if (!o->body) continue;
        moveObject(o, Vec2(0.0f, o->body->velocity.y * dt * 60.0f));
    }

    // Without trigger colliders registered, only an object's own trigger collider can make a contact
    // here (the main collider hears of triggers only).
    Scratch scratch(this);
    std::vector<ContactInfo>& list = scratch.list;
    for (StepPass pass(withTrigger, count, bodyChanges, noted); pass.next(i, broadPhase && triggerGrid.empty());) {
        if (pass.everyObject() && i + kAhead < count) prefetch(&listed[i + kAhead]->triggerCollider);
        list.clear();
        collectObjectContacts(listed[i], list);
        if (list.empty()) continue;
        for (ContactInfo& c : list)
            c.positionA = startOf(i, c.colliderA->owner) + c.colliderA->getOffset();
        HoldDuring hold(list);
        dispatchAll(list, false);
    }
}

// --- geometry ------------------------------------------------------------------------------------

Rect PhysicEngine::intersection(Collider* a, Collider* b) {
    const Rect& ra = a->rectRef();
    const Rect& rb = b->rectRef();
    if (ra.getMaxX() < rb.getMinX() || rb.getMaxX() < ra.getMinX() || ra.getMaxY() < rb.getMinY() ||
        rb.getMaxY() < ra.getMinY())
        return Rect::ZERO;
    const Rect u = ra.unionWithRect(rb);
    if (a->shape == ColliderShapeBox && b->shape == ColliderShapeBox) return u;
    if (a->shape == ColliderShapeBox && b->shape == ColliderShapeSlope)
        return slopeTouchesBox(b->orientation, ra, rb) ? u : Rect::ZERO;
    if (a->shape == ColliderShapeSlope && b->shape == ColliderShapeBox)
        return slopeTouchesBox(a->orientation, rb, ra) ? u : Rect::ZERO;
    return Rect::ZERO;
}

bool PhysicEngine::slopeTouchesBox(int orientation, const Rect& box, const Rect& slope) {
    const float x = slope.origin.x, y = slope.origin.y, w = slope.size.width, h = slope.size.height;
    // A flat slope has no triangle: it touches nothing.
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    Vec2 v1, v2, v3;
    switch (orientation) {
    case SlopeCeilingRising:
        v1 = Vec2(x, y), v2 = Vec2(x + w, y + h), v3 = Vec2(x, y + h);
        break;
    case SlopeCeilingFalling:
        v1 = Vec2(x + w, y), v2 = Vec2(x + w, y + h), v3 = Vec2(x, y + h);
        break;
    case SlopeFloorFalling:
        v1 = Vec2(x, y), v2 = Vec2(x, y + h + 1), v3 = Vec2(x + w + 1, y);
        break;
    case SlopeFloorRising:
        v1 = Vec2(x - 1, y), v2 = Vec2(x + w, y + h + 1), v3 = Vec2(x + w, y);
        break;
    default:
        return false;
    }
    for (const Vec2& v : {v1, v2, v3})
        if (box.containsPoint(v)) return true;
    const Vec2 corners[] = {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMaxY()),
                            Vec2(box.getMaxX(), box.getMinY()), Vec2(box.getMinX(), box.getMaxY())};
    for (const Vec2& corner : corners)
        if (insideTriangle(v1, v2, v3, corner)) return true;
    return false;
}

void PhysicEngine::resolveOverlaps(std::vector<ContactInfo>& list) {
    if (list.empty() || !list.front().colliderA) return;
    Collider* a = list.front().colliderA;
    PhysicsOwner* o = a->owner;
    if (!o) return;
    // A mover without a body is pushed out all the same; only the platform and velocity rules need one.
    RigidBody* body = o->body;

    const Rect& s = a->rectRef();
    const float sMinX = s.getMinX(), sMaxX = s.getMaxX(), sMinY = s.getMinY(), sMaxY = s.getMaxY();
    const Vec2 p = list.front().positionA;
    const float pMinX = p.x - s.size.width / 2.0f, pMaxX = p.x + s.size.width / 2.0f;
    const float pMinY = p.y - s.size.height / 2.0f, pMaxY = p.y + s.size.height / 2.0f;
    PhysicsOwner* startPlatform = body ? body->platform : nullptr;

    float left = sMinX, right = sMaxX, bottom = sMinY, top = sMaxY;

    auto land = [&](PhysicsOwner* on) {
        // A partner that left the engine in this move's callbacks still stops the body, but is
        // not stood on: it may be freed before the next frame.
        if (!body || (on && !listedObjects.count(on))) return;
        body->platform = on;
        body->grounded = on != nullptr;
    };

    for (ContactInfo& c : list) {
        if (c.ignore || c.state == Exit) continue;
        Collider* b = c.colliderB;
        const Rect& r = b->rectRef();
        const float oMinX = r.getMinX(), oMaxX = r.getMaxX(), oMinY = r.getMinY(), oMaxY = r.getMaxY();

        const bool fromLeft =
            pMaxX <= oMinX && oMinX <= sMaxX && pMaxX != sMaxX && sMaxY != oMinY && sMinY != oMaxY;
        const bool fromBelow =
            pMaxY <= oMinY && oMinY <= sMaxY && pMaxY != sMaxY && sMinX != oMaxX && sMaxX != oMinX;
        const bool fromRight =
            sMinX <= oMaxX && oMaxX <= pMinX && pMinX != sMinX && sMaxY != oMinY && sMinY != oMaxY;
        const bool fromAbove =
            sMinY <= oMaxY && oMaxY <= pMinY && pMinY != sMinY && sMinX != oMaxX && sMaxX != oMinX;

        if (b->shape == ColliderShapeBox) {
            if (fromLeft) right = std::min(right, oMinX);
            if (fromBelow) top = std::min(top, oMinY);
            if (fromRight) left = std::max(left, oMaxX);
            if (fromAbove) {
                bottom = std::max(bottom, oMaxY);
                if (!startPlatform) land(b->owner);
            }
            continue;
        }
        if (b->shape != ColliderShapeSlope) continue;

        const float vy = body ? body->velocity.y : 0.0f;
        auto ceilingUnderside = [&](float surfaceY) {
            top = std::min(top, surfaceY) - 2.0f;
            if (!body) return;
            body->velocity.y = std::min(body->velocity.y, -0.5f);
            body->velocity.x = 0.0f;
            body->direction.x = 0.0f;
        };
        switch (b->orientation) {
        case SlopeFloorFalling:
        case SlopeFloorRising: {
            const bool falling = b->orientation == SlopeFloorFalling;
            if (falling ? fromLeft : fromRight) {
                if (falling)
                    right = std::min(right, oMinX);
                else
                    left = std::max(left, oMaxX);
            } else if (fromBelow) {
                top = std::min(top, oMinY);
            } else if ((falling ? fromRight : fromLeft) && oMinY > sMinY) {
                if (falling)
                    left = std::max(left, oMaxX);
                else
                    right = std::min(right, oMinX);
            } else {
                const float x = falling ? std::max(sMinX, oMinX) : std::min(sMaxX, oMaxX);
                const float y = slopeSurfaceY(r, x, falling);
                const bool cameDown = sMinY <= y && y <= pMinY && pMinY != sMinY;
                if (cameDown || (body && vy <= 0.0f)) {
                    bottom = std::max(bottom, y);
                    land(b->owner);
                }
            }
            break;
        }
        case SlopeCeilingRising:
            if (fromLeft) {
                right = std::min(right, oMinX);
            } else if (fromAbove) {
                bottom = std::max(bottom, oMaxY);
                land(b->owner);
            } else if (fromRight && sMaxY > oMaxY) {
                left = std::max(left, oMaxX);
            } else {
                const float x = std::max(sMinX, oMinX);
                ceilingUnderside(slopeSurfaceY(r, x, false));
            }
            break;
        case SlopeCeilingFalling:
            if (fromRight) {
                left = std::max(left, oMaxX);
            } else if (fromAbove) {
                bottom = std::max(bottom, oMaxY);
                land(b->owner);
            } else if (fromLeft && oMinY > sMinY) {
                right = std::min(right, oMinX);
            } else {
                const float x = std::max(sMinX, oMinX);
                ceilingUnderside(slopeSurfaceY(r, x, true));
            }
            break;
        default:
            break;
        }
    }

    Vec2 delta = Vec2::ZERO;
    if (left > sMinX) delta.x = left - sMinX;
    if (bottom > sMinY) {
        delta.y = bottom - sMinY;
        if (body && body->velocity.y < 0.0f && body->platform) body->velocity.y = 0.0f;
    }
    if (right < sMaxX) delta.x = right - sMaxX;
    if (top < sMaxY) {
        delta.y = top - sMaxY;
        if (body) body->velocity.y = std::min(body->velocity.y, 0.0f);
    }
    o->moveBy(delta);
}
