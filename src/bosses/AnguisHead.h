// The final villain's head: it bobs, shows his faces and shoots; it has no collider of its own (the
// boss's head zone follows it).
#pragma once

#include "bosses/AnguisPart.h"

class AnguisHead final : public AnguisPart {
public:
    static AnguisHead* create();
    bool init() override;

    void stopIdle() override;
    void startIdle() override;
    void loadResources() override;

private:
    AnguisHead() = default;
    const char* whitePicture() const override { return "anguis_face_white.png"; }
};
