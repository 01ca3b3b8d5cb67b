// Behaviour records: plain data naming one kind of step (stand, walk, jump, ...) with its
// parameters. A character's think() turns the records of a chosen sequence into engine actions;
// the records themselves carry no code and are told apart by their dynamic type.
#pragma once

#include "cocos2d.h"

class ActionIA : public cocos2d::Ref {
public:
    ~ActionIA() override = default;
    float parameter = -1.0f;
};

// The kinds that wait for a random time between two bounds.
class TimedActionIA : public ActionIA {
public:
    TimedActionIA(float minimum, float maximum) : minDuration(minimum), maxDuration(maximum) {}
    // minDuration + (maxDuration - minDuration) * r / 32767, one draw, in single precision.
    float drawDuration() const;
    float minDuration;
    float maxDuration;
};

class PointsActionIA : public ActionIA {
public:
    PointsActionIA(float param, cocos2d::Vec2 first, cocos2d::Vec2 second) : firstPoint(first), secondPoint(second) {
        parameter = param;
    }
    cocos2d::Vec2 firstPoint;
    cocos2d::Vec2 secondPoint;
};

#define BW_TIMED_ACTION(Name)                                                                                 \
    class Name final : public TimedActionIA {                                                                 \
    public:                                                                                                   \
        using TimedActionIA::TimedActionIA;                                                                   \
    };
#define BW_POINTS_ACTION(Name)                                                                                \
    class Name final : public PointsActionIA {                                                                \
    public:                                                                                                   \
        using PointsActionIA::PointsActionIA;                                                                 \
    };
#define BW_MARK_ACTION(Name)                                                                                  \
    class Name final : public ActionIA {};

BW_TIMED_ACTION(ActionStand)
BW_TIMED_ACTION(ActionShortStand)
BW_TIMED_ACTION(ActionShortWait)
BW_TIMED_ACTION(ActionLongWait)
BW_TIMED_ACTION(ActionDefense)
BW_POINTS_ACTION(ActionWalkTo)
BW_POINTS_ACTION(ActionLevitateTo)
BW_MARK_ACTION(ActionWalk)
BW_MARK_ACTION(ActionJump)
BW_MARK_ACTION(ActionAttack)
BW_MARK_ACTION(ActionShoots)
BW_MARK_ACTION(ActionRush)
BW_MARK_ACTION(ActionTurn)
BW_MARK_ACTION(ActionGuard)
BW_MARK_ACTION(ActionCrouch)
BW_MARK_ACTION(ActionCrouchAttack)
BW_MARK_ACTION(ActionContinueCrouch)
BW_MARK_ACTION(ActionGetUp)
BW_MARK_ACTION(ActionGetDown)
BW_MARK_ACTION(ActionFlyTo)
BW_MARK_ACTION(ActionHitten)

#undef BW_TIMED_ACTION
#undef BW_POINTS_ACTION
#undef BW_MARK_ACTION
