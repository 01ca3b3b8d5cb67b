// What the leaping fish share: the one collider switched on for a leap and off after it, its
// contacts forgotten each time so that the overlaps of the moment count anew; and the splash test
// of a contact, a fish not rising meeting the area of a water surface.
#pragma once

#include "cocos2d.h"

class GameObject;
struct ContactInfo;

namespace WaterLeap {

// Appends a leap: the collider on, `height` px up in `riseTime` (slowing), what `atTop` holds,
// back down in `fallTime` (speeding up) to the very height it left (`leapStart` keeps it), the
// collider off.
void appendLeap(GameObject* fish, cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, float height, float riseTime,
                float fallTime, const cocos2d::Vector<cocos2d::FiniteTimeAction*>& atTop, float& leapStart);

void switchTrigger(GameObject* fish, bool on);
// The water surface the fish has just entered or left, or null when the contact is no splash.
GameObject* splashedWater(const GameObject* fish, const ContactInfo& contact);

} // namespace WaterLeap
