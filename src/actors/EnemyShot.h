// What a shot that can hit the heroine offers her side of the contact: its damage, whether her
// guard and blade can stop it, and its own end. The shot classes live above her; she reaches them
// through this.
#pragma once

class EnemyShot {
public:
    virtual ~EnemyShot() = default;

    virtual int shotDamage() const = 0;
    // Whether her guard can take the blow and her blade cut the shot.
    virtual bool shotGuardable() const = 0;
    // The shot's own end (its burst or removal), queued as a call action on its sprite so it takes
    // effect at the next action step, never inside the contact that asks for it.
    virtual void queueShotEnd() = 0;

    // A shot hits once: the first contact with her spends it, and the reports of the same overlap
    // that come before its end find it spent.
    bool shotSpent() const { return spentOnHeroine; }
    void spendShot() { spentOnHeroine = true; }

private:
    bool spentOnHeroine = false;
};
