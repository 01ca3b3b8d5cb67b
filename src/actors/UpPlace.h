// A place that answers the heroine's Up: a door taken with Up, a chest, a pad, the start point's way
// back to the library, the book stand, the shop's goods. Where she touches more than one at once, her
// Up goes to one only, the one the heroine names (PlayerObject::upTarget); each place asks her before
// it shows its prompt or answers, so what the screen offers is what Up does.
#pragma once

class Collider;

class UpPlace {
public:
    // The part of the room that answers Up; null for a place of its kind that never does (a start
    // point that leads nowhere, an exit taken on contact, a door that leads nowhere).
    virtual Collider* upArea() const = 0;
    // Whether it would answer now, touched: awake, not used up, not spent.
    virtual bool answersUpNow() const { return true; }
    // Which of her colliders it measures her by: her trigger, or her whole body (the book stand).
    virtual bool measuresHerBody() const { return false; }
    // Her Up goes to another place now: a prompt this one shows, or still fades out, goes at once,
    // so that no frame offers this place while Up would take the other.
    virtual void upGoesElsewhere() {}

protected:
    ~UpPlace() = default;
};
