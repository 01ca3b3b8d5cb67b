// The root of every object that lives in a room: identity, registry entry, life cycle, and the body
// sprite with its named animations.
//
// The node itself draws nothing. Its body sprite lives in a batch node or layer of the current world
// layer (LayersGesture) and follows the node's position every frame.
//
// Who keeps an object alive: while it is listed in `allObjects` the registry holds one reference on
// it. When it leaves the registry without being destroyed (deactivated with its room) that reference
// stays with the object, so it survives until its room brings it back; `destroyObject` drops it.
// An object destroyed while listed is taken out of the registry and the caller releases the
// registry's reference, as the map's deferred removal does.
#pragma once

#include "cocos2d.h"
#include "physics/PhysicsOwner.h"

#include <map>
#include <string>
#include <vector>

class PlayerObject;

// Its colliders, body and mirror flags are the physics owner's, which lays them out beside the
// node's position.
class GameObject : public PhysicsOwner {
public:
    // Runs on the sprite the object's current animation.
    static constexpr int kAnimationActionTag = 1313;
    // The first id the counter gives to objects made by code.
    static constexpr int kFirstCodeId = 100000;

    // The object registry, in order of registration; each entry holds one reference.
    static std::vector<GameObject*> allObjects;
    // The next id for an object made by code; only grows.
    static int nextId;

    static GameObject* create();
    ~GameObject() override;

    // --- engine node operations ---
    void setVisible(bool visible) override;
    bool isVisible() const override;
    // Stored as whole degrees; neither the node nor the sprite turns.
    void setRotation(float degrees) override;
    float getRotation() const override;
    void update(float dt) override;
    bool init() override;

    // --- own operations ---
    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    // The common set-up of an object made from a map-object dictionary; every override calls it first.
    virtual bool initWithData(cocos2d::ValueMap& dictionary);
    virtual void snapToPixel();
    virtual void syncPosition();
    // Where an object read at `at` stands once placed: each coordinate to the nearest whole pixel,
    // as syncPosition leaves every object the factory builds.
    static cocos2d::Vec2 wholePixel(const cocos2d::Vec2& at);
    virtual void destroyObject();
    virtual void reset();
    virtual void pauseObject();
    virtual void resumeObject();
    virtual void activate();
    virtual void deactivate();
    virtual void customUpdate() {}
    // Told to the objects that belong to no room (the heroine, her companion) when a room is left:
    // the room's objects go away with it, so a pointer kept to one must be dropped here.
    virtual void roomLeft() {}

    // Joins the registry (nothing when listed already) / leaves it and drops the attachment links.
    void addToWorld();
    void removeFromWorld();
    bool isInWorld() const;

    cocos2d::Vec2 getInitialPosition() const { return initialPosition; }
    // The heroine answers with herself; every other object with null.
    virtual PlayerObject* toPlayerObject() { return nullptr; }

    // --- position ---
    cocos2d::Vec2 getObjectPosition() const { return getPosition(); }
    void setObjectPosition(const cocos2d::Vec2& position);
    void setObjectPositionY(float y);
    void setParentOffset(const cocos2d::Vec2& offset);
    // Moves by delta, rounding the position to two decimals; the sprite follows at once.
    void moveBy(const cocos2d::Vec2& delta) override;
    void detachFromOwner();
    void detachAll();

    // --- sprite and animations ---
    cocos2d::Sprite* getSprite() const { return sprite; }
    void setSpriteOffset(float x, float y);
    // Gives the object its body sprite, once; later calls are ignored.
    void setSprite(cocos2d::Sprite* newSprite);
    void removeSprite();
    // Puts the sprite into its batch node or layer of the current world layer.
    void attachSprite();
    void setSpriteSheet(bool batch, const std::string& sheet, const std::string& texture);
    // Keeps the first animation given under a name.
    void addAnimation(cocos2d::Animation* animation, const std::string& animationName);
    void playAnimation(const std::string& animationName, float fps, bool loop, bool reverse);
    void runAnimation(cocos2d::Animation* animation, float fps, bool loop, bool reverse);
    void setAnimation(cocos2d::Animation* animation, float fps, bool reverse);
    void stopAnimation();
    // The shown frame's index in the animation's own order; 0 without an animation.
    int getCurrentFrameIndex() const;

    // --- bodies, contacts, type tags and saved state ---
    // The first main collider is kept, retained and registered with the physics engine.
    void setCollider(Collider* c);
    // The same for the trigger collider, which is marked as a trigger first.
    void setTriggerCollider(Collider* c);
    void removeCollider();
    void removeTriggerCollider();
    // Takes the body once: retains it and becomes its owner.
    void setRigidBody(RigidBody* b);
    void removeRigidBody();
    // Registers the colliders again and activates the body / unregisters and deactivates them.
    void enableBodies();
    void disableBodies();
    // The latest tag becomes the object's type; every tag is kept, duplicates too.
    void addType(const std::string& tag);
    bool isType(const std::string& tag) const override;
    std::vector<std::string> getTypes() const { return types; }
    // The object's own entry in a progress-state dictionary: "Object_" + id.
    std::string savedStateKey() const;
    virtual void loadState(cocos2d::ValueMap&) {}
    virtual void saveState(cocos2d::ValueMap&) {}

    // Fields. The object name is the node's own name (setName / getName). What a move reads
    // comes first, in the line after the physics owner's: the physics step asks for it ahead.
    cocos2d::Sprite* sprite = nullptr; // owning reference
    cocos2d::Vec2 spriteOffset;
    cocos2d::Vec2 parentOffset;
    cocos2d::Animation* currentAnimation = nullptr;
    // One reference on each animation, so one the cache does not keep cannot go from under us.
    std::map<std::string, cocos2d::Animation*> animations;
    std::string spriteSheet;
    bool inBatch = false;
    std::string batchTexture;
    bool autoSync = true;
    bool objectVisible = true;
    cocos2d::Size objectSize;
    int rotationAngle = 0;
    std::string type;
    cocos2d::Animate* currentAnimate = nullptr; // owning reference
    bool markedForRemoval = false;
    std::vector<std::string> types;
    cocos2d::ValueMap data;
    int id = 0;
    int zDepth = 0;
    bool paused = false;
    cocos2d::Vec2 initialPosition;
    std::vector<GameObject*> attachedObjects;
    GameObject* owner = nullptr;
    bool disabled = false;
    bool cullable = true;
    int roomId = -1;
    bool destroyed = false;
    bool animationReversed = false;
    bool pausedSpriteVisible = false;
    bool pausedTriggerEnabled = false;
    bool pausedColliderEnabled = false;
    bool pausedBodyActive = false;

protected:
    GameObject() = default;

    // For saveState: the object's entry in dict, made empty when absent.
    cocos2d::ValueMap& savedStateEntry(cocos2d::ValueMap& dict) const;
    // For loadState: the object's entry in dict, or null when it has none.
    const cocos2d::ValueMap* loadedStateEntry(const cocos2d::ValueMap& dict) const;

private:
    static int takeCodeId();
    static void claimMapId(int mapId);

    void schedulePerFrameUpdate();
    // The sprite's container for the current sheet settings; null without a current world layer.
    cocos2d::Node* spriteContainer() const;
    void placeSprite(bool mirrored);
    void roundPosition();

    // --- bodies ---
    // Each collider present goes to the object's position.
    void placeColliders();
    // The size of the main collider, else of the trigger collider; false without either.
    bool colliderSize(cocos2d::Size& size) const;
    void pauseBodies();
    void resumeBodies();
    void releaseBodies();

    // The registry's reference, kept by the object itself while it is out of the registry.
    bool _holdsOwnReference = false;
};
