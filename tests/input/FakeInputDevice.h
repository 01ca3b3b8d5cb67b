// A scripted input device: keys and pads set by the test, every slot read recorded.
#pragma once

#include "InputDevice.h"

#include <map>
#include <set>
#include <vector>

class FakeInputDevice final : public platform::InputDevice {
public:
    std::set<int> keysDown;
    // Pads plugged in, by slot.
    std::map<int, platform::JoystickReading> pads;
    // Every slot the joystick layer asked about, in order.
    std::vector<int> slotsRead;
    int polls = 0;

    // A pad with all eight axes at rest in the middle and 12 buttons up.
    static platform::JoystickReading pad(unsigned int vendorId, unsigned int productId) {
        platform::JoystickReading reading;
        reading.buttonCount = 12;
        for (bool& has : reading.hasAxis)
            has = true;
        reading.identification.name = "Test pad";
        reading.identification.vendorId = vendorId;
        reading.identification.productId = productId;
        return reading;
    }

    bool isKeyPressed(int key) override { return keysDown.count(key) != 0; }
    void poll() override { ++polls; }
    bool readJoystick(int slot, platform::JoystickReading& out) override {
        slotsRead.push_back(slot);
        auto it = pads.find(slot);
        if (it == pads.end()) return false;
        out = it->second;
        return true;
    }
};
