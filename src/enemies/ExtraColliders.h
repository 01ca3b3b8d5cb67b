// Colliders an enemy keeps beside its main and trigger ones (touch boxes, weapon boxes). They are
// registered with the physics engine only while the enemy is in play: the engine holds a
// registered collider's owner, so they must leave with the enemy's own colliders.
#pragma once

#include <vector>

class Collider;

class ExtraColliders final {
public:
    ExtraColliders() = default;
    ExtraColliders(const ExtraColliders&) = delete;
    ExtraColliders& operator=(const ExtraColliders&) = delete;
    // Lets go of every collider kept.
    ~ExtraColliders();

    // Keeps `c` (one reference) and registers it; returns it.
    Collider* add(Collider* c);
    // Registers (on) or unregisters every collider kept.
    void setRegistered(bool on);

private:
    std::vector<Collider*> kept;
};
