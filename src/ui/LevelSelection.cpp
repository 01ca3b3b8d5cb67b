// The level selection grid and its keyboard handling.
#include "ui/LevelSelection.h"

// Lays out a grid of map thumbnails with their names and lets the keyboard move a glowing frame
// over them. The cursor indexes both the name list and the thumbnails, so the two must keep the
// same length and order. Enter stops the keyboard handling, fades the layer out, removes it and
// only then calls the callback with the chosen name.
USING_NS_CC;

namespace {
constexpr float kThumbnailScale = 0.5f;
constexpr float kSelectionFadeOutDuration = 0.5f;
} // namespace

const std::vector<std::string>& LevelSelection::zoneNameList() {
    static const std::vector<std::string> names = {
        "waterpalace", "forest",    "forestcave", "biblioin",   "nutcity",     "jardin",    "cimetiere",
        "cave",        "eggs",      "swamp",      "tutocave",   "earthpalace", "swampcave", "snow",
        "snowcave",    "icepalace", "volcano",    "darkpalace", "catacombs",   "starroad",  "QuickTest"};
    return names;
}

// Cells are 80 by 54 units, filled left to right from the top. Index 8 is column 2 of row 1, so
// its centre is (200, 189).
Vec2 LevelSelection::thumbnailPosition(int index) {
    return Vec2(80.0f * float(index % kColumns) + 40.0f, 243.0f - 54.0f * float(index / kColumns));
}

LevelSelection* LevelSelection::create(const std::function<void(std::string)>& onSelect) {
    auto* screen = new LevelSelection();
    if (!screen->initWithCallback(onSelect)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The listener's lambda holds a raw pointer to this layer, so it must not outlive it.
LevelSelection::~LevelSelection() {
    EventDispatcher::getInstance()->removeEventListenersForTarget(this);
}

bool LevelSelection::initWithCallback(const std::function<void(std::string)>& select) {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // Shifts the layer by half the screen, so that positions counted from the bottom left fit a
    // parent whose origin is at the screen's centre.
    setPosition(-visible.width / 2, -visible.height / 2);
    // Lets the fade started by Enter reach the thumbnails, labels and glow.
    setCascadeOpacityEnabled(true);

    onSelect = select;
    cursor = 0;
    zoneNames = zoneNameList();
    thumbnails.reserve(10);

    for (size_t i = 0; i < zoneNames.size(); ++i) {
        Sprite* thumbnail = Sprite::create("level_selection_" + zoneNames[i] + ".png");
        // A blank sprite stands in for a missing picture, so each name keeps a thumbnail at its
        // own index.
        if (!thumbnail) thumbnail = Sprite::create();
        thumbnail->setScale(kThumbnailScale);
        thumbnail->setPosition(thumbnailPosition(int(i)));
        addChild(thumbnail);
        Label* name = Label::createWithTTF(zoneNames[i], "Pixel.ttf", 50);
        if (name) {
            name->setScale(0.2f);
            name->setPosition(thumbnailPosition(int(i)));
            addChild(name);
        }
        thumbnails.push_back(thumbnail);
    }

    // Added after the thumbnails so that it draws over them; moveGlow also needs the thumbnail
    // list filled.
    glow = Sprite::create("level_selection_glow.png");
    if (!glow) glow = Sprite::create();
    glow->setScale(kThumbnailScale);
    addChild(glow);
    moveGlow();

    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](EventKeyboard::KeyCode key, EventKeyboard* event) {
        onKeyPressed(key, event);
    };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void LevelSelection::moveGlow() {
    glow->setPosition(thumbnails[size_t(cursor)]->getPosition());
}

void LevelSelection::onKeyPressed(EventKeyboard::KeyCode key, EventKeyboard* /*event*/) {
    const int n = int(zoneNames.size());
    switch (key) {
    case EventKeyboard::KeyCode::KEY_RIGHT_ARROW:
        cursor = (cursor + 1) % n;
        break;
    case EventKeyboard::KeyCode::KEY_LEFT_ARROW:
        cursor = (cursor - 1 + n) % n;
        break;
    case EventKeyboard::KeyCode::KEY_UP_ARROW:
        // Adding n keeps the left side of the remainder from going negative. The wrap follows the
        // list, not the column: with 21 maps, up from 2 gives 17 and down from 20 gives 5.
        cursor = (cursor - kColumns + n) % n;
        break;
    case EventKeyboard::KeyCode::KEY_DOWN_ARROW:
        cursor = (cursor + kColumns) % n;
        break;
    case EventKeyboard::KeyCode::KEY_ENTER: {
        // Done before the fade, so that further keys during that half second can neither move the
        // cursor nor choose a second time.
        EventDispatcher::getInstance()->removeEventListenersForTarget(this);
        const std::string chosen = zoneNames[size_t(cursor)];
        auto select = onSelect;
        runAction(Sequence::create(FadeOut::create(kSelectionFadeOutDuration),
                                   CallFunc::create([this, chosen, select] {
                                       // Keep this alive until the call is done: removing it drops
                                       // the parent's reference.
                                       retain();
                                       removeFromParent();
                                       if (select) select(chosen);
                                       // Balances the retain above, but the release waits for the
                                       // pool to drain, so the layer outlives this callback.
                                       autorelease();
                                   }),
                                   nullptr));
        return;
    }
    default:
        return;
    }
    moveGlow();
}
