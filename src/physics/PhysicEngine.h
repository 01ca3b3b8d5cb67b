// The process-wide collision engine: the registry of colliders and of the objects that own them,
// the per-frame step that moves every body and pushes it out of solid colliders, and the enter, stay
// and exit contacts it reports to the owners.
//
// Contacts are one-sided: the pair (A, B) is kept in A's list and told to A's owner only.
//
// A query tests the querying collider against the registered colliders from the last registered to
// the first. A uniform grid over the colliders' rectangles picks the partners a query can possibly
// report (those whose rectangles touch it, plus those it is still in contact with), and they are
// then tested in that same order, so the grid changes nothing but the cost. The plain all-pairs scan
// stays available as the reference the grid is checked against.
#pragma once

#include "cocos2d.h"
#include "physics/Collider.h"
#include "physics/ContactGrid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PhysicsOwner;

class PhysicEngine : public cocos2d::Ref {
public:
    // On the main scheduler: after the objects (0) and the rigid bodies (5), before the camera (15).
    static constexpr int kStepPriority = 10;

    static PhysicEngine* getInstance();
    ~PhysicEngine() override;

    // Empties the registry and schedules the step.
    virtual bool init();
    virtual void update(float dt);

    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    // Drops every contact and suppression that names c, on either side.
    void forgetContacts(Collider* c);
    // Only c's own list of contacts: for a collider that is going away.
    void dropContactList(Collider* c);
    static void removeAll();
    static void clearContacts();
    // Keeps the colliders with the tag or whose owner has that type, and the "Player" objects.
    void removeAllExcept(const std::string& tag);

    std::vector<ContactInfo> getContacts(Collider* self, int filter);
    void processContacts(Collider* self, int filter);
    std::vector<ContactInfo> getSolidContacts(PhysicsOwner* o);
    std::vector<ContactInfo> getObjectContacts(PhysicsOwner* o);
    void dispatchContact(ContactInfo& c);
    void moveObject(PhysicsOwner* o, const cocos2d::Vec2& delta);
    void step(float dt);

    void addContact(Collider* a, Collider* b);
    void removeContact(Collider* a, Collider* b);
    bool isInContact(Collider* a, Collider* b) const;
    void suppressContact(Collider* a, Collider* b);
    bool isSuppressed(Collider* a, Collider* b) const;
    void unsuppressContact(Collider* a, Collider* b);

    bool ignores(Collider* a, Collider* b) const;
    // The union of both rectangles when the shapes touch, else all zero.
    static cocos2d::Rect intersection(Collider* a, Collider* b);
    static bool slopeTouchesBox(int orientation, const cocos2d::Rect& box, const cocos2d::Rect& slope);
    // Moves the body of the records' collider back out of the solid partners it met in one move.
    void resolveOverlaps(std::vector<ContactInfo>& list);

    const std::vector<Collider*>& getColliders() const { return colliders; }
    const std::vector<PhysicsOwner*>& getObjects() const { return objects; }

    // The grid (true, the default) or the plain scan of every registered collider.
    void setBroadPhase(bool on) { broadPhase = on; }
    bool usesBroadPhase() const { return broadPhase; }
    // A registered collider's rectangle changed, or it became or stopped being a trigger; called by
    // the collider itself.
    void colliderMoved(Collider* c);
    void colliderChangedKind(Collider* c);
    // An object gained a rigid body or a trigger collider: a step under way looks at every object
    // from then on. Called by the object itself.
    void objectGainedBody() { ++bodyChanges; }
    // An object gained or lost its rigid body. Called by the object itself.
    void ownerBodyChanged(PhysicsOwner* o);

protected:
    PhysicEngine() = default;

private:
    struct Slot {
        Collider* collider = nullptr;
        ContactGrid::Filing filing;
        // Filed with the triggers rather than the solids.
        bool inTriggers = false;
    };
    using IdList = std::vector<int>;

    // Tests one partner as the all-pairs scan does and appends what it reports.
    void examine(Collider* self, Collider* other, int filter, const ContactList* live,
                 std::vector<ContactInfo>& out);
    void dropSilently(Collider* self, Collider* other);
    // The query behind getContacts, appending to out.
    void collectContacts(Collider* self, int filter, std::vector<ContactInfo>& out);
    void gatherCandidates(Collider* self, int filter);
    void collectObjectContacts(PhysicsOwner* o, std::vector<ContactInfo>& out);
    // Dispatches the records in the given order, holding the colliders and their owners meanwhile.
    void dispatchAll(std::vector<ContactInfo>& list, bool exitsFirst);
    void fileInGrid(int slotIndex);
    void unfileFromGrid(int slotIndex);
    ContactGrid& gridOf(const Slot& slot) { return slot.inTriggers ? triggerGrid : solidGrid; }
    void releaseSlot(Collider* c);
    void takeOwnerOut(PhysicsOwner* owner);
    // Gives back the engine's reference on a collider or object it no longer lists; while a call
    // that runs callbacks is under way, once the outermost one returns.
    void giveBack(cocos2d::Ref* r);
    // Marks such a call for its duration.
    class Busy {
    public:
        explicit Busy(PhysicEngine* e);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        PhysicEngine* engine;
    };
    void cutPlatformsOnto(const std::unordered_set<PhysicsOwner*>& gone);

    // Record lists for moves and the contact pass, reused from frame to frame; a callback may move
    // another object meanwhile, so each nesting level has its own.
    class Scratch;
    std::vector<ContactInfo>& takeScratch();
    void giveScratchBack();

    std::vector<Collider*> colliders;
    std::vector<PhysicsOwner*> objects;
    // The colliders whose own list of contacts may hold something (each knows its place here).
    std::vector<Collider*> withContacts;
    std::unordered_map<int, IdList> suppressedContacts;

    std::unordered_set<PhysicsOwner*> listedObjects;
    // The registered colliders of each owner.
    std::unordered_map<PhysicsOwner*, std::vector<Collider*>> registeredPerOwner;

    bool broadPhase = true;
    bool initialised = false;
    std::vector<Slot> slots;
    // Per slot, flat, what the queries read of each collider.
    std::vector<ContactGrid::Key> slotKeys;
    std::vector<int> freeSlots;
    std::unordered_map<int, int> slotById;
    ContactGrid solidGrid;
    ContactGrid triggerGrid;
    std::uint64_t nextOrder = 0;
    std::vector<int> candidates;
    std::uint32_t queryStamp = 0;
    IdList knownScratch;
    // A query whose collider knows many partners marks their slots with its own stamp (knownMarks,
    // per slot) and notes the slot of each (knownSlots, beside knownScratch, -1 when gone): finding
    // whether a partner is known then costs the same however many there are.
    std::vector<std::uint32_t> knownMarks;
    std::vector<int> knownSlots;
    std::uint32_t knownStamp = 0;
    bool knownMarked = false;
    // Whether the query's collider knows other as a partner.
    bool knows(const ContactList* mine, const Collider* other) const;
    std::vector<std::unique_ptr<std::vector<ContactInfo>>> scratchLists;
    int busyDepth = 0;
    std::vector<cocos2d::Ref*> heldWhileBusy;
    std::uint64_t bodyChanges = 0;
    size_t scratchDepth = 0;
};
