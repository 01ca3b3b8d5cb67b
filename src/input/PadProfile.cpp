// Pad detection by USB vendor and product id.
#include "input/PadProfile.h"

#include "JoystickSlots.h"
#include "input/InputBinding.h"

namespace {

constexpr unsigned int kMicrosoft = 0x045E;
constexpr unsigned int kSony = 0x054C;
constexpr unsigned int kSonyDualShock3 = 0x0268;
constexpr unsigned int kSonyDualShock4 = 0x05C4;
// A maker of PS3-style pads; only its one known model gets the PS3 buttons.
constexpr unsigned int kThirdParty = 0x8888;
constexpr unsigned int kThirdPartyPs3Style = 0x0308;

} // namespace

int padProfile(int slot) {
    if (!platform::JoystickSlots::isConnected(slot)) return InputProfile::Other;
    const platform::JoystickIdentification id = platform::JoystickSlots::getIdentification(slot);
    switch (id.vendorId) {
    case kMicrosoft:
        return InputProfile::Xbox;
    case kSony:
        if (id.productId == kSonyDualShock3) return InputProfile::PS3;
        if (id.productId == kSonyDualShock4) return InputProfile::PS4;
        return InputProfile::Other;
    case kThirdParty:
        return id.productId == kThirdPartyPs3Style ? InputProfile::PS3 : InputProfile::Other;
    default:
        return InputProfile::Other;
    }
}
