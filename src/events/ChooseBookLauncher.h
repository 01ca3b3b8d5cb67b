// The spot of the library where she stands to choose a book; it carries the floating books and
// places them on the room object named by "BooksPositionID".
#pragma once

#include "actors/GameObject.h"
#include "actors/UpPlace.h"

class ChooseBook;

class ChooseBookLauncher final : public GameObject, public UpPlace {
public:
    static constexpr float kTriggerSize = 24.0f;

    static ChooseBookLauncher* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;

    // The stand answers Up over its trigger, measured against her whole body.
    Collider* upArea() const override { return triggerCollider; }
    bool answersUpNow() const override { return book != nullptr; }
    bool measuresHerBody() const override { return true; }
    void upGoesElsewhere() override;

    ChooseBook* getBook() const { return book; }

private:
    ChooseBookLauncher() = default;

    ChooseBook* book = nullptr;
    int booksPositionId = 0;
    GameObject* player = nullptr;
};
