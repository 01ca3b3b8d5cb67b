// The base of every computer-controlled character: facing, an AI switch, one running action that
// carries the current behaviour, behaviour records and their sequences, hazard tags, and a
// per-frame update split into steps subclasses replace.
#pragma once

#include "actors/ActionIA.h"
#include "actors/GameObject.h"

#include <string>
#include <vector>

class NonPlayable : public GameObject {
public:
    // Frees the behaviour records it owns.
    ~NonPlayable() override;

    bool initWithData(cocos2d::ValueMap& dictionary) override;
    bool init() override;
    void update(float dt) override;
    void reset() override;

    virtual void syncBody(float dt);
    virtual void updateBehaviour(float dt);
    virtual void updateFacing(float dt);
    virtual void applyFacing();
    virtual void updateAI(float dt);
    virtual void updateIdle(float) {}
    virtual void onActionFinished();
    virtual void think() {}
    virtual void stopCurrentAction();

    // The common onActionFinished of the planning classes: stop what runs, then plan again.
    void nextAction();

    void setDirection(int value) { direction = value; }
    // Faces and heads the same way.
    void setMoveDirection(int value) { direction = moveDirection = value; }
    void playNamedAnimation(const std::string& name, float frameDelay, bool loop);
    // Whether the animation of that name in the animation map is the one shown.
    bool isShowingAnimation(const std::string& name) const;
    bool hasListedType(const std::string& tag) const;
    bool hasAnyListedType(std::vector<std::string> tags) const;

    // Keeps the record for the character's whole life and returns it.
    template <class Kind> Kind* addRecord(Kind* record) {
        records.push_back(record);
        return record;
    }
    // Turns `actions` into the current action sequence run on the node; nothing for an empty list.
    void runPlan(cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, cocos2d::Node* runner = nullptr);

    int direction = 1;
    int moveDirection = 0;
    int walkDirection = 1;
    int stepState = 0;
    cocos2d::Action* currentAction = nullptr; // owning reference
    std::vector<std::vector<ActionIA*>> sequences;
    std::vector<ActionIA*> records; // owning, one reference each
    std::vector<std::string> listedTypes;
    bool aiEnabled = true;
    bool stepFlag = false;
    // Set by a walker that found its way blocked on both sides; only a reset clears it.
    bool stuck = false;

protected:
    NonPlayable() = default;
    using GameObject::init;
};
