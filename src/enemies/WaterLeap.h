// What the leaping fish share: the one collider switched on for a leap and off after it, its
// contacts forgotten each time so that the overlaps of the moment count anew; and the splash test
// of a contact, a fish not rising meeting the area of a water surface.
#pragma once

class GameObject;
struct ContactInfo;

namespace WaterLeap {

void switchTrigger(GameObject* fish, bool on);
// The water surface the fish has just entered or left, or null when the contact is no splash.
GameObject* splashedWater(const GameObject* fish, const ContactInfo& contact);

} // namespace WaterLeap
