// The HUD panel: hearts, vigor gauge, orb and skill panels, item boxes and the obtained-item shows.
#include "ui/Interface.h"

#include "base/Macros.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "core/SteamManager.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothScaleTo.h"
#include "effects/Smoothstep.h"
#include "effects/SmoothyMoveTo.h"

#include <algorithm>

// Draws the player's state over a 270-unit-high view. The numbers live in statics and in
// Inventory, which outlast any one panel; update reads them each frame and redraws hearts, vigor
// gauge and owned icons from them. Static calls such as show, hide and addHeartContainer reach the
// current panel through instance, which init sets and which may be null. Moves are tagged actions,
// and the tags serve as the busy state that later calls check before starting, cutting or dropping
// a request. Glows own their lights and hold a reference on the room's lighting until dropLight or
// the destructor gives both back.
USING_NS_CC;

// Seconds since the gauge began to fill. It runs on past full, because update times the flashes
// from the excess, and it is held at 0 while the scroll is not owned.
float vigorTimer = 0.0f;
// Seconds from empty to full; update rewrites it every frame the scroll is owned.
float vigorFillTime = Interface::kVigorFillTime;

// Counted in half hearts, two to a container, so 10 is five full hearts.
int Interface::life = 10;
int Interface::heartContainers = 5;
bool Interface::panelsShown = false;
Interface* Interface::instance = nullptr;
// Asked each time a glow starts, so the light goes to the room of that moment. It may be unset or
// return null, and then there is no glow.
std::function<LightingShader*()> Interface::roomLighting;

namespace {

constexpr float kHeartRowY = 260.0f;
constexpr float kGaugeWidth = 64.0f;
constexpr int kHeartsPerRow = 10;

// A sprite of a cached frame; an empty sprite (logged) when the frame is not loaded, so a missing
// picture leaves a gap instead of a crash.
Sprite* uiSprite(const std::string& frame) {
    if (SpriteFrame* found = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        return Sprite::createWithSpriteFrame(found);
    CCLOG("HUD: no sprite frame %s", frame.c_str());
    return Sprite::create();
}

// One number for both keys: category 2, index 3 gives 203. It stays unique only while indices are
// 0 to 99, since index 100 of one category would equal index 0 of the next.
int boxTag(StackableItem category, int index) {
    return index + 100 * int(category);
}

// A sprite without a picture used as a group: its size gives children a corner to be placed from,
// and the cascade lets one fade on the holder fade its children too.
Sprite* emptyHolder(const Size& size) {
    Sprite* holder = Sprite::create();
    holder->setContentSize(size);
    holder->setCascadeOpacityEnabled(true);
    return holder;
}

} // namespace

// --- item boxes -------------------------------------------------------------------------------------------

Interface::ItemBox* Interface::ItemBox::create(StackableItem category, int index) {
    auto* box = new ItemBox();
    if (box->initWithItem(category, index)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

// Builds the box with the count under tag 0 and the icon under tag 1; refreshCount and the pulse
// code find them again by those tags. Without the texture the box is still made, as an empty
// sprite of zero size, so the item's count and icon still show.
bool Interface::ItemBox::initWithItem(StackableItem category, int index) {
    Texture2D* texture = getTextureFromArchive("divers_menus.dat", "ui_itembox.png");
    if (texture) {
        if (!initWithTexture(texture)) return false;
        // Nearest-pixel sampling keeps the picture's pixels sharp when the panel scales it up.
        texture->setAliasTexParameters();
    } else if (!init()) {
        return false;
    }
    this->category = category;
    this->index = index;
    setTag(boxTag(category, index));
    setCascadeOpacityEnabled(true);
    const Size size = getContentSize();
    Label* count = Label::createWithTTF(std::to_string(Inventory::getItemCount(category, index)), "Pixel.ttf", 26);
    if (count) {
        // The text is rendered large and shrunk, 26 * 0.25 = 6.5 units, so it has pixels to spare
        // when the whole panel is scaled up to the screen.
        count->setScale(0.25f);
        count->setPosition(size.width / 4 + 3, size.height / 2 - 0.25f);
        addChild(count, 0, 0);
    }
    Sprite* icon = createItemUiSprite(category, index);
    icon->setPosition(3 * size.width / 4, size.height / 2);
    addChild(icon, 0, 1);
    // The scale does not change getContentSize, so the slide distances computed elsewhere from the
    // box's width use the unscaled width.
    setScale(0.8f);
    return true;
}

void Interface::ItemBox::refreshCount() {
    // The label is missing when its font could not be loaded; the cast then gives null and the box
    // simply shows no count.
    if (auto* count = dynamic_cast<Label*>(getChildByTag(0)))
        count->setString(std::to_string(Inventory::getItemCount(category, index)));
}

// --- life and containers ----------------------------------------------------------------------------------

Interface* Interface::create() {
    auto* panel = new Interface();
    if (panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

Interface::~Interface() {
    // Glows still running are given back here: the light leaves the lighting's list before the
    // reference is released, as the release may destroy the lighting, and before the light is
    // deleted, so the list never points to freed memory.
    for (auto& glow : glows) {
        if (glow.second) {
            glow.second->removeLight(glow.first);
            glow.second->release();
        }
        if (glow.first->halo) glow.first->halo->stopAllActions();
        delete glow.first;
    }
    // A newer panel may already have taken the place; only the current one clears it.
    if (instance == this) instance = nullptr;
}

float Interface::visibleWidth() const {
    const Size visible = Director::getInstance()->getVisibleSize();
    // The view is 270 units high whatever the screen, so the width follows its shape: 1920 by 1080
    // gives 480. That is also the fallback for a height of zero, which would otherwise divide by
    // zero.
    return visible.height > 0 ? 270.0f * visible.width / visible.height : 480.0f;
}

// The order is the meaning: picture 0 is empty, 1 half and 2 full, and update picks by that index.
// The sprites are owned by heartPanel, which must exist first; the returned vector holds plain
// pointers.
std::vector<Sprite*> Interface::makeHeart() {
    std::vector<Sprite*> heart = {uiSprite("ui_life0.png"), uiSprite("ui_life1.png"), uiSprite("ui_life2.png")};
    for (Sprite* s : heart) {
        s->setVisible(false);
        heartPanel->addChild(s);
    }
    heart[0]->setVisible(true);
    return heart;
}

void Interface::placeHearts() {
    for (size_t i = 0; i < heartRows.size(); ++i)
        for (Sprite* s : heartRows[i]) {
            const float w = s->getContentSize().width;
            // With hearts 10 wide, heart 0 stands at x 5, heart 9 at 131, and heart 10 starts the
            // second row at x 5, 14 lower.
            s->setPosition((w + 4) * float(i % kHeartsPerRow) + 5, 5 - (i >= kHeartsPerRow ? 14 : 0));
        }
}

void Interface::resizeHeartPanel() {
    // Ten hearts a row, 10 px each with 4 px between; no container at all is an empty row.
    const int n = int(heartRows.size());
    // Five hearts give 50 + 16 = 66, twelve give 100 + 36 = 136 as the first row is full, and none
    // gives -4, which the next line raises to 0.
    const float width = 10.0f * std::min(n, kHeartsPerRow) + 4.0f * std::min(n - 1, kHeartsPerRow - 1);
    heartPanel->setContentSize(Size(std::max(width, 0.0f), 10));
}

// Works from the end of the list, so hearts that remain keep their sprites. New ones show empty
// until the next update fills them from life.
void Interface::rebuildHearts(int count) {
    while (int(heartRows.size()) > count) {
        for (Sprite* s : heartRows.back())
            s->removeFromParent();
        heartRows.pop_back();
    }
    while (int(heartRows.size()) < count)
        heartRows.push_back(makeHeart());
    resizeHeartPanel();
    placeHearts();
}

void Interface::setHeartContainers(int count) {
    // A save or a start block may hold anything; the heart bar has room for twenty.
    count = std::max(0, std::min(count, kMaxHeartContainers));
    // The same count again keeps her life as it is: only a change of containers fills it.
    if (count == heartContainers) return;
    // Compared with the sprites and not with the old count, since the two can differ until update
    // has caught up with a directly written value.
    if (instance && count != int(instance->heartRows.size())) instance->rebuildHearts(count);
    heartContainers = count;
    // A change either way leaves her full: 25 asked becomes 20 containers and life 40, and a
    // negative count becomes 0 and life 0.
    life = 2 * count;
}

void Interface::addLife(int amount) {
    // Amounts may be negative. With five containers, life 9 plus 4 stops at 10, and life 1 minus 3
    // stops at 0.
    life = std::max(0, std::min(life + amount, 2 * heartContainers));
}

// Raises the count, fills life and then plays the new heart's entrance. At the maximum nothing
// changes, not even life; without a panel only the two numbers change.
void Interface::addHeartContainer() {
    if (heartContainers >= kMaxHeartContainers) return;
    heartContainers += 1;
    life = 2 * heartContainers;
    Interface* panel = instance;
    if (!panel) return;

    panel->heartRows.push_back(panel->makeHeart());
    if (heartContainers <= kHeartsPerRow) {
        // The row widens by one heart, keeping the old hearts where they stand, and glides back to
        // the centre; a heart given during the glide starts a new one from where the row is.
        panel->resizeHeartPanel();
        Node* row = panel->heartPanel;
        row->stopActionByTag(kHeartGlideTag);
        // The row is anchored at its centre and has just grown by 14, from 66 to 80 for the sixth
        // heart, so its left edge moved 7 left; moving the centre 7 right cancels that.
        row->setPositionX(row->getPositionX() + 7);
        Action* glide = SmoothyMoveTo::create(0.7f, Vec2(panel->visibleWidth() / 2, kHeartRowY));
        glide->setTag(kHeartGlideTag);
        row->runAction(glide);
    }
    panel->placeHearts();
    const std::vector<Sprite*>& heart = panel->heartRows.back();
    // Each of the heart's three pictures gets the same fade and swell, as update may switch which
    // one is visible while they run. The 0.7 second wait lets the glide finish first.
    for (Sprite* s : heart) {
        s->setOpacity(0);
        s->runAction(Sequence::create(DelayTime::create(0.7f), SmoothFadeIn::create(0.8f, 0, 255), nullptr));
        s->runAction(Sequence::create(DelayTime::create(0.7f), SmoothScaleTo::create(0.8f, 1.0f, 1.3f),
                                      SmoothScaleTo::create(0.8f, 1.3f, 1.0f), nullptr));
    }

    Sprite* spark = uiSprite("spark1_0000.png");
    const float w = heart[0]->getContentSize().width;
    const float c = heartContainers > kHeartsPerRow ? 7.0f : 0.0f;
    // The spark is a child of the panel, not of the row, so the heart's place is converted: the
    // row's lower left corner plus the heart's position inside it.
    const Vec2 heartPanelCorner = panel->heartPanel->getPosition() - Vec2(panel->heartPanel->getContentSize() / 2);
    // The spark is placed where the heart will be after the glide. From a centred row that is 7
    // left of now, (10 + 4) / 2 for a heart 10 wide; from the eleventh heart on the row does not
    // glide, and c adds the 7 back.
    spark->setPosition(heartPanelCorner + heart[0]->getPosition() + Vec2(-(w + 4) / 2, 0) + Vec2(c, 0));
    spark->setOpacity(0);
    panel->addChild(spark);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(DelayTime::create(1.25f));
    steps.pushBack(CallFunc::create([spark] { spark->setOpacity(255); }));
    if (Animation* sparkle = AnimationCache::getInstance()->getAnimation("spark1")) {
        // The cached animation is shared, so the frame time is set on a copy and other users keep
        // theirs.
        Animation* timed = sparkle->clone();
        timed->setDelayPerUnit(0.07f);
        steps.pushBack(Animate::create(timed));
    }
    steps.pushBack(RemoveSelf::create());
    spark->runAction(Sequence::create(steps));

    // The test at the top stops further calls at the maximum, so this is reached only by the heart
    // that completes the bar.
    if (heartContainers == kMaxHeartContainers) SteamManager::getInstance()->setAchievement("ACH_FULLLIFE");
}

// --- set-up and the frame ---------------------------------------------------------------------------------

bool Interface::init() {
    if (!Sprite::init()) return false;
    instance = this;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    // From here on children use units of a 270-high view: on a screen 1080 high the scale is 4.
    setScale(visible.height / 270.0f);
    // For a parent whose origin is mid-screen this puts the panel's origin at the lower left
    // corner, which is what the children's positions count from.
    setPosition(director->getVisibleOrigin() - Vec2(visible / 2));
    const float W = visibleWidth();

    // A new panel starts with five full hearts: a zone started from its own start data asks for
    // five again, which leaves life as it is, and the run's reset has left it at 0 by then.
    heartContainers = 5;
    life = 2 * heartContainers;
    heartPanel = emptyHolder(Size());
    heartPanel->setPosition(W / 2, kHeartRowY);
    addChild(heartPanel);
    // Needs heartPanel, which makeHeart adds the sprites to; this call also gives the holder its
    // real size.
    rebuildHearts(heartContainers);

    // Makes one gauge of three stacked pictures and hands its parts back through the references.
    // Both gauges are built on the same spot, and update shows one of them at most.
    auto makeGauge = [this, W](const char* stem, Sprite*& back, Sprite*& fill, Sprite*& flash, Rect& fillRect) {
        Sprite* gauge = emptyHolder(Size(kGaugeWidth, 10));
        gauge->setCascadeColorEnabled(true);
        gauge->setPosition(W / 2, 232);
        const std::string base = std::string("ui_") + stem;
        back = uiSprite(base + "0.png");
        fill = uiSprite(base + "1.png");
        flash = uiSprite(base + "2.png");
        for (Sprite* s : {back, fill, flash}) {
            s->setPosition(kGaugeWidth / 2, 5);
            gauge->addChild(s);
        }
        flash->setOpacity(0);
        // The full rectangle is kept because updateGauge cuts the sprite's own one down each
        // frame; read back later, it would only be the last cut.
        fillRect = fill->getTextureRect();
        addChild(gauge);
        return gauge;
    };
    vigorPanel = makeGauge("vigor", vigorBack, vigorFill, vigorFlash, vigorFillRect);
    vigorRingPanel = makeGauge("vigorb", vigorRingBack, vigorRingFill, vigorRingFlash, vigorRingFillRect);

    orbPanel = uiSprite("ui_orb_container.png");
    orbPanel->setCascadeOpacityEnabled(true);
    orbPanel->setScale(0.67f);
    orbPanel->setPosition(42, kHiddenPanelY);
    // Height and goal are set together: settlePanel starts a slide whenever it finds them
    // different.
    orbPanelGoal = PanelGoal();
    addChild(orbPanel);
    // The order matches the ItemOrb indices, because update and playOrbObtained use the same
    // number for the icon and the item.
    const char* const orbs[] = {"ui_orb_blue.png", "ui_orb_green.png", "ui_orb_red.png", "ui_orb_yellow.png"};
    for (int k = 0; k < 4; ++k) {
        Sprite* icon = uiSprite(orbs[k]);
        const Size s = icon->getContentSize();
        // Icons stand in a zigzag, lower edges at 3 and 15 in turn. With icons 16 wide, the third
        // is centred at 8 + 3 + 36 = 47.
        icon->setPosition(s.width / 2 + 3 + k * (s.width + 2), s.height / 2 + (k % 2 == 0 ? 3 : 15));
        icon->setVisible(false);
        orbPanel->addChild(icon);
        orbIcons.push_back(icon);
    }

    // The holder keeps scale 1 and only the backdrop inside it is shrunk, so the skill icons keep
    // their full size, unlike the orb icons, which shrink with their panel.
    skillPanel = emptyHolder(Size(67, 28));
    skillPanel->setPosition(W - 42, kHiddenPanelY);
    skillPanelGoal = PanelGoal();
    addChild(skillPanel);
    Sprite* backdrop = uiSprite("ui_orb_container.png");
    backdrop->setScale(0.67f);
    backdrop->setFlippedX(true);
    // The backdrop is anchored at its centre, so half its scaled size puts its lower left corner
    // on the holder's.
    backdrop->setPosition(Vec2(backdrop->getContentSize() * 0.67f / 2));
    skillPanel->addChild(backdrop);
    // As with the orbs, the place in this list is the ItemSkill index.
    const char* const skills[] = {"ui_skill_bouee.png", "ui_skill_doublejump.png", "ui_skill_masterscroll.png",
                                  "ui_skill_walljump.png"};
    for (int k = 0; k < 4; ++k) {
        Sprite* icon = uiSprite(skills[k]);
        const Size s = icon->getContentSize();
        icon->setPosition(s.width / 2 + 1.5f + k * s.width, s.height / 2 + (k % 2 == 0 ? 9 : 1));
        icon->setVisible(false);
        skillPanel->addChild(icon);
        skillIcons.push_back(icon);
    }

    itemBoxTop = 212;
    itemBoxStep = 32;
    // Making a panel also empties the inventory, so counts to be restored must be set after this.
    Inventory::clearCounts();
    // Goes with the panels just placed out of view: hide does nothing until show has been called.
    panelsShown = false;
    showTimer = 0;
    // Pick-ups reach the boxes of whichever panel is live at the time.
    Inventory::showItemBox = [](StackableItem category, int index) {
        if (instance) instance->showItemBox(kItemBoxDuration, category, index);
    };
    scheduleUpdate();
    setCascadeOpacityEnabled(true);
    return true;
}

void Interface::updateGauge(Sprite* panel, Sprite* fill, const Rect& fullRect, Sprite* flash, float width,
                            float flashOpacity) {
    panel->setVisible(true);
    // The picture is cropped, not squeezed, so the bar is uncovered from the left without its
    // pixels being stretched.
    fill->setTextureRect(Rect(fullRect.origin.x, fullRect.origin.y, std::min(width, fullRect.size.width),
                              fullRect.size.height));
    // Grows from the gauge's left end.
    fill->setPosition(kGaugeWidth / 2 + width / 2 - kGaugeWidth / 2, 5);
    flash->setOpacity(LightSource::clampOpacity(flashOpacity));
}

void Interface::update(float dt) {
    // Keeps falling below 0 once the slide is over; hide treats that as no wait.
    showTimer -= dt;
    // A panel asked elsewhere while it slid or dipped goes there now.
    settlePanel(orbPanel);
    settlePanel(skillPanel);

    // Containers written straight into the shared value still get their hearts.
    const int containers = std::max(0, std::min(heartContainers, kMaxHeartContainers));
    if (containers != int(heartRows.size())) rebuildHearts(containers);
    for (size_t i = 0; i < heartRows.size(); ++i) {
        // What is left of life for this heart. With life 7, heart 2 gets 3 and is full, heart 3
        // gets 1 and is half, heart 4 gets -1 and is empty.
        const int r = life - 2 * int(i);
        const int shown = r >= 2 ? 2 : (r == 1 ? 1 : 0);
        for (int k = 0; k < 3; ++k)
            heartRows[i][size_t(k)]->setVisible(k == shown);
    }

    if (!Inventory::hasItem(ItemSkill, SkillMasterScroll, 1)) {
        vigorPanel->setVisible(false);
        vigorRingPanel->setVisible(false);
        // The gauge therefore starts from empty when the scroll is gained.
        vigorTimer = 0;
    } else {
        const bool ring = Inventory::hasItem(ItemRing, 1, 1);
        vigorFillTime = ring ? 2.5f : 5.0f;
        vigorTimer += dt;
        const float t = vigorTimer;
        const float d = vigorFillTime;
        // At 1.25 of 5 seconds the bar is 16 of 64 units wide; past full it stays at 64 while the
        // timer runs on.
        const float width = std::min(t * kGaugeWidth / d, kGaugeWidth);
        // Full: three flashes in the first second, then a brightening and a fade.
        float flash = 0;
        // The windows follow each other by their speeds: a rise at 4 per second lasts 0.25 and a
        // fall at 3 per second lasts 0.333. With a fill time of 5 the flashes run from 5 to 6, the
        // rise to 6.25 and the fall to about 6.58; after that the flash stays at 0.
        if (t < d)
            flash = 0;
        else if (t < d + 1)
            flash = pingPongSmoothstep((t - d) * 6, 0, 1) * 255;
        else if (t < d + 1.25f)
            flash = pingPongSmoothstep((t - d - 1) * 4, 0, 1) * 255;
        else if (t < d + 1.58333f)
            flash = 255 - pingPongSmoothstep((t - d - 1.25f) * 3, 0, 1) * 255;
        // The other gauge is hidden each frame, since the ring may be gained or lost while the
        // panel lives.
        if (ring) {
            vigorPanel->setVisible(false);
            updateGauge(vigorRingPanel, vigorRingFill, vigorRingFillRect, vigorRingFlash, width, flash);
        } else {
            vigorRingPanel->setVisible(false);
            updateGauge(vigorPanel, vigorFill, vigorFillRect, vigorFlash, width, flash);
        }
    }

    for (int k = 0; k < 4; ++k) {
        skillIcons[size_t(k)]->setVisible(Inventory::getItemCount(ItemSkill, k) > 0);
        orbIcons[size_t(k)]->setVisible(Inventory::getItemCount(ItemOrb, k) > 0);
    }
}

void Interface::hidePanel() {
    // Only drawing stops: update, running slides and the vigor timer go on, and the panel stays
    // the current one.
    setVisible(false);
}

// --- the rest panels --------------------------------------------------------------------------------------

Interface::PanelGoal& Interface::goalOf(const Node* panel) {
    // Any node but the orb panel gets the skill panel's goal, so only those two may be passed.
    return panel == orbPanel ? orbPanelGoal : skillPanelGoal;
}

// Records where the panel should end and starts at once if it is free. If it is busy, update
// starts the slide later; only the latest goal is kept, so a show and a hide asked during one
// slide do not queue up.
void Interface::slidePanel(Sprite* panel, float y, float duration) {
    goalOf(panel) = PanelGoal{y, duration};
    settlePanel(panel);
}

void Interface::settlePanel(Sprite* panel) {
    // One slide or dip at a time, each to one of the two places, so the panel never ends between
    // them or beyond them, whatever was dropped or cut on the way.
    const PanelGoal& goal = goalOf(panel);
    // The comparison is exact, so a move has to end on the goal's own value or the next frame
    // would start another.
    if (panel->getActionByTag(kSlideTag) || panel->getPositionY() == goal.y) return;
    Action* move = SmoothyMoveTo::create(goal.duration, Vec2(panel->getPositionX(), goal.y));
    move->setTag(kSlideTag);
    panel->runAction(move);
}

void Interface::slideOrbPanelIn(float duration) {
    slidePanel(orbPanel, kShownPanelY, duration);
}

void Interface::slideOrbPanelOut(float duration) {
    slidePanel(orbPanel, kHiddenPanelY, duration);
}

void Interface::slideSkillPanelIn(float duration) {
    slidePanel(skillPanel, kShownPanelY, duration);
}

void Interface::slideSkillPanelOut(float duration) {
    slidePanel(skillPanel, kHiddenPanelY, duration);
}

void Interface::show() {
    Interface* panel = instance;
    if (panel) {
        // A hide still waiting to put the boxes away is overtaken.
        panel->stopActionByTag(kHideBoxesTag);
        panel->slideOrbPanelIn(0.7f);
        panel->slideSkillPanelIn(0.7f);
        // A duration of -1 gives the box no leaving action: it stays until it is put away or shown
        // again with a time.
        panel->showItemBox(-1, ItemPurse, 0);
        panel->showItemBox(-1, ItemKey, 0);
        panel->showItemBox(-1, ItemFirefly, 0);
        // Just over the 0.7 second slide, so a hide during it knows how much is left to wait.
        panel->showTimer = 0.71f;
    }
    // Set even without a panel.
    panelsShown = true;
}

void Interface::hide() {
    if (!panelsShown) return;
    panelsShown = false;
    Interface* panel = instance;
    if (!panel) return;
    // The panels finish what is left of their slide-in, then go up.
    panel->slideOrbPanelOut(0.7f);
    // If the slide-in is still running, this only changes the goal and update starts the way up
    // when it ends.
    panel->slideSkillPanelOut(0.7f);
    // The boxes wait for theirs too: a box still sliding in ignores being put away.
    Action* boxes = Sequence::create(DelayTime::create(std::max(panel->showTimer, 0.0f)), CallFunc::create([panel] {
                                         panel->hideItemBox(ItemPurse, 0);
                                         panel->hideItemBox(ItemKey, 0);
                                         panel->hideItemBox(ItemFirefly, 0);
                                     }),
                                     nullptr);
    // A hide 0.2 seconds after a show waits 0.51 seconds here. The tag lets a new show cancel the
    // wait, which would otherwise put away the boxes it had just asked for.
    boxes->setTag(kHideBoxesTag);
    panel->runAction(boxes);
}

// --- item boxes on the panel ------------------------------------------------------------------------------

Interface::ItemBox* Interface::findItemBox(StackableItem category, int index) const {
    for (ItemBox* box : itemBoxes)
        if (box->getTag() == boxTag(category, index)) return box;
    return nullptr;
}

void Interface::showItemBox(float duration, StackableItem category, int index) {
    // An empty name means there is no such item, so no box is made for it.
    if (Inventory::itemName(category, index).empty()) return;
    ItemBox* box = findItemBox(category, index);
    // A box on its way in only gets its new count; this call's duration is dropped and the first
    // one's holds.
    if (box && box->getActionByTag(kBoxSlideInTag)) {
        box->refreshCount();
        return;
    }
    if (box) {
        // Back to its shown place from wherever it is, at the speed of a full slide.
        const float w = box->getContentSize().width;
        const float y = box->getPositionY();
        // The share of the full way still to go. For a box 60 wide the way is 84, from -42 to 42,
        // so from x 0 it takes 42 / 84 * 0.3 = 0.15 seconds, and 0 when already in place.
        const float t = ((w / 2 + 12) - box->getPositionX()) / (w + 24) * 0.3f;
        // Cancels a leave that is waiting or under way, so the latest call's duration decides when
        // the box goes.
        box->stopAllActions();
        Action* in = SmoothyMoveTo::create(t, Vec2(w / 2 + 12, y));
        in->setTag(kBoxSlideInTag);
        box->runAction(in);
        if (duration > 0) {
            // The wait includes the way in, so the box stands in place for the full duration.
            Action* leave = Sequence::create(DelayTime::create(duration + t),
                                             SmoothyMoveTo::create(0.3f, Vec2(-w / 2 - 12, y)),
                                             CallFunc::create([this, box] { removeItemBox(box); }), nullptr);
            leave->setTag(kBoxLeaveTag);
            box->runAction(leave);
        }
        box->refreshCount();
        Node* icon = box->getChildByTag(1);
        // The icon is a node of its own, so stopping the box's actions leaves its pulse running.
        // The tag keeps quick pick-ups from stacking pulses that would fight over the scale.
        if (duration > 0 && icon && !icon->getActionByTag(kIconPulseTag)) {
            Action* pulse = Sequence::create(SmoothScaleTo::create(0.1f, 1.0f, 1.2f),
                                             SmoothScaleTo::create(0.1f, 1.2f, 1.0f), nullptr);
            pulse->setTag(kIconPulseTag);
            icon->runAction(pulse);
        }
        return;
    }

    box = ItemBox::create(category, index);
    if (!box) return;
    const float w = box->getContentSize().width;
    // Open boxes never move up: a new one goes under the ones still open.
    const Vec2 start(-w / 2 - 12, float(itemBoxTop - int(itemBoxes.size()) * itemBoxStep));
    box->setPosition(start);
    itemBoxes.push_back(box);
    addChild(box);
    if (duration > 0) {
        // Runs beside the slide-in below, so the 0.3 seconds that one takes are added to the wait.
        Action* leave =
            Sequence::create(DelayTime::create(duration + 0.3f), SmoothyMoveTo::create(0.3f, start),
                             CallFunc::create([this, box] { removeItemBox(box); }), nullptr);
        leave->setTag(kBoxLeaveTag);
        box->runAction(leave);
    }
    // From -w/2 - 12, moving by w + 24 ends at w/2 + 12, the same shown place the reopening branch
    // aims for.
    Action* in = SmoothyMoveTo::create(0.3f, start + Vec2(w + 24, 0));
    in->setTag(kBoxSlideInTag);
    box->runAction(in);
}

void Interface::hideItemBox(StackableItem category, int index) {
    ItemBox* box = findItemBox(category, index);
    // The request is dropped, not postponed, for a box still sliding in and, below, for one whose
    // icon is pulsing; a caller who needs it gone has to wait first, as hide does.
    if (!box || box->getActionByTag(kBoxSlideInTag)) return;
    Node* icon = box->getChildByTag(1);
    if (icon && icon->getActionByTag(kIconPulseTag)) return;
    const float w = box->getContentSize().width;
    Action* leave =
        Sequence::create(SmoothyMoveTo::create(0.3f, Vec2(-w / 2 - 12, box->getPositionY())),
                         CallFunc::create([this, box] { removeItemBox(box); }), nullptr);
    leave->setTag(kBoxLeaveTag);
    box->runAction(leave);
}

// The pointer is only compared until it is found in the list, so a second call for a box already
// removed does nothing. It leaves the list before its parent lets go of it, which may free it.
void Interface::removeItemBox(ItemBox* box) {
    auto found = std::find(itemBoxes.begin(), itemBoxes.end(), box);
    if (found == itemBoxes.end()) return;
    itemBoxes.erase(found);
    box->removeFromParent();
}

// --- obtained skills and orbs -----------------------------------------------------------------------------

void Interface::playSkillObtained(int skill) {
    static const char* const achievements[] = {"ACH_BUOY", "ACH_DOUBLEJUMP", "ACH_MASTERSCROLL", "ACH_WALLJUMP"};
    // The number indexes both the achievements and the icons, so it is checked before either is
    // read.
    CC_GUARD(skill >= 0 && skill < 4, , "HUD: no skill %d", skill);
    playObtained(skillPanel, skillIcons[size_t(skill)], ItemSkill, skill, achievements[skill]);
}

void Interface::playOrbObtained(int orb) {
    static const char* const achievements[] = {"ACH_ORB_BLUE", "ACH_ORB_GREEN", "ACH_ORB_RED", "ACH_ORB_YELLOW"};
    CC_GUARD(orb >= 0 && orb < 4, , "HUD: no orb %d", orb);
    playObtained(orbPanel, orbIcons[size_t(orb)], ItemOrb, orb, achievements[orb]);
}

// Gives the item and its achievement in every case, and adds the show of rays, glow, dip and icon
// only when the panel is free for it.
void Interface::playObtained(Sprite* panel, Sprite* icon, StackableItem category, int k, const char* achievement) {
    // The show needs the panel hidden and still, and not about to slide in; otherwise only the
    // item and its achievement.
    const bool atRest = panel->getPositionY() >= 270 && !panel->getActionByTag(kSlideTag) &&
                        goalOf(panel).y == kHiddenPanelY;
    if (atRest) {
        // Where the icon will be once the panel is down, not where it is now: the panel's lower
        // left corner at its shown height plus the icon's scaled place. For the skill panel that
        // corner is 33.5 left of and 14 below its centre.
        const Vec2 iconPlace = Vec2(panel->getPositionX(), kShownPanelY) -
                               Vec2(panel->getContentSize() * panel->getScale() / 2) +
                               icon->getPosition() * panel->getScale();
        Sprite* rays = uiSprite("get_item_lights2.png");
        rays->setPosition(iconPlace);
        rays->setOpacity(0);
        addChild(rays, -1);
        const int r1 = GameRandom::next() % 125 + 125;
        const int r2 = GameRandom::next() % 4;
        rays->runAction(Sequence::create(DelayTime::create(0.5f),
                                         SmoothFadeIn::create(r2 / 10.0f + 0.7f, 0, float(r1)), nullptr));
        const float sign = GameRandom::next() % 2 == 1 ? 1.0f : -1.0f;
        // The turn is 380 to 439 degrees either way over 8 to 12 seconds; the rays are removed
        // long before it ends, so only part of it is seen.
        const float angle = sign * float(GameRandom::next() % 60 + 380);
        const float turn = float(GameRandom::next() % 5 + 8);
        rays->runAction(RotateBy::create(turn, angle));
        rays->runAction(Sequence::create(DelayTime::create(1.8f), SmoothFadeOut::create(0.8f, float(r1), 0),
                                         nullptr));
        rays->setOpacity(0);
        // This sequence sets the rays' lifetime: 0.5 + 0.7 + 1.8 + 0.8 = 3.8 seconds, after which
        // their removal ends the other actions too.
        rays->runAction(Sequence::create(DelayTime::create(0.5f), SmoothFadeIn::create(0.7f, 0, 255),
                                         DelayTime::create(1.8f), SmoothFadeOut::create(0.8f, 255, 0),
                                         RemoveSelf::create(), nullptr));

        // Lights are placed from the middle of a 480 by 270 view, so a point at (240, 135) on the
        // panel becomes (0, 0).
        glowAt(iconPlace - Vec2(240, 135));

        // Down into view and back up, place to place; a show or hide asked meanwhile follows it.
        const float x = panel->getPositionX();
        Action* dip = Sequence::create(SmoothyMoveTo::create(0.5f, Vec2(x, kShownPanelY)), DelayTime::create(3.0f),
                                       SmoothyMoveTo::create(0.5f, Vec2(x, kHiddenPanelY)), nullptr);
        // The dip counts as a slide. Without the tag, the next update would find the panel away
        // from its goal and start a second move against it.
        dip->setTag(kSlideTag);
        panel->runAction(dip);
    }

    // Done in the same call as the show, so the next update finds a count above 0 and keeps the
    // icon visible.
    addItem(category, k, 1);

    // Uses the answer from before the dip; asked again now, the panel would count as busy.
    if (atRest) {
        // Transparent until 0.7 seconds, when the panel has finished its half-second way down, so
        // the icon appears in full view.
        icon->setOpacity(0);
        icon->setVisible(true);
        icon->runAction(Sequence::create(DelayTime::create(0.7f), SmoothFadeIn::create(0.8f, 0, 255), nullptr));
        icon->runAction(Sequence::create(DelayTime::create(0.7f), SmoothScaleTo::create(0.8f, 1.0f, 1.3f),
                                         SmoothScaleTo::create(0.8f, 1.3f, 1.0f), nullptr));
    }
    SteamManager::getInstance()->setAchievement(achievement);
}

// Adds a light to the current room that swells and fades in step with the new icon. Without a
// room's lighting it does nothing.
void Interface::glowAt(const Vec2& position) {
    LightingShader* lighting = roomLighting ? roomLighting() : nullptr;
    if (!lighting) return;
    // Not reference counted: the entry in glows owns it, and dropLight or the destructor deletes
    // it.
    auto* light = new LightSource();
    light->color = Color3B(239, 216, 7);
    light->intensity = 255;
    light->position = position;
    light->size = Size(42, 42);
    light->sheetName = "UI";
    if (!lighting->hasLight(light)) lighting->addLight(light);
    // Keeps the lighting alive until the light has been taken out of it, even if the room lets go
    // of it earlier. Each retain is matched by one release, in dropLight or the destructor.
    lighting->retain();
    glows.emplace_back(light, lighting);

    if (Sprite* halo = light->halo) {
        halo->setColor(light->color);
        halo->setPosition(position);
        halo->setScale(0.1f);
        halo->setOpacity(25);
        halo->setVisible(false);
        // The halo never joins the scene; entering it lets its actions run.
        halo->onEnter();
        halo->runAction(Sequence::create(DelayTime::create(0.7f), Show::create(), nullptr));
        halo->runAction(Sequence::create(DelayTime::create(0.7f), SmoothFadeIn::create(0.8f, 25.5f, 255),
                                         SmoothFadeOut::create(0.8f, 255, 0), nullptr));
        // The scale at which the halo is 42 units wide, the light's own size: 0.5 for a picture 84
        // wide. A picture without width would divide by zero and gets 1. The wait, swell and
        // shrink add up to the 2.3 seconds after which the light is dropped.
        const float full = halo->getContentSize().width > 0 ? 42.0f / halo->getContentSize().width : 1.0f;
        halo->runAction(Sequence::create(DelayTime::create(0.7f), SmoothScaleTo::create(0.8f, 0.1f, full),
                                         SmoothScaleTo::create(0.8f, full, 0.1f), nullptr));
    }
    // The light leaves the room's list from the panel, not from its own halo's actions, so the
    // halo is never freed inside one of its own steps.
    runAction(Sequence::create(DelayTime::create(2.3f), CallFunc::create([this, light] { dropLight(light); }),
                               nullptr));
}

// Only a light still listed is freed, so a repeated call cannot delete it twice.
void Interface::dropLight(LightSource* light) {
    auto found = std::find_if(glows.begin(), glows.end(), [light](const auto& g) { return g.first == light; });
    if (found == glows.end()) return;
    // The halo was entered by hand in glowAt, so it has to be left by hand too.
    if (light->halo) {
        light->halo->setVisible(false);
        light->halo->stopAllActions();
        light->halo->onExit();
    }
    // The light comes out of the list while the reference still holds the lighting; the release
    // after it may be the last.
    if (found->second) {
        found->second->removeLight(light);
        found->second->release();
    }
    glows.erase(found);
    delete light;
}

// --- the inventory by category number ---------------------------------------------------------------------

std::string Interface::itemName(int category, int index) {
    // The range is checked before the cast to the enum. The empty name serves as the answer for no
    // such item, and the functions below test it before they touch the inventory.
    if (category < 0 || category >= StackableItemCount) return "";
    return Inventory::itemName(StackableItem(category), index);
}

int Interface::itemCount(int category, int index) {
    // An unknown item counts as 0, like one never picked up.
    return itemName(category, index).empty() ? 0 : Inventory::getItemCount(StackableItem(category), index);
}

void Interface::addItem(int category, int index, int amount) {
    // An unknown item is ignored without a word, so a caller cannot tell from here that nothing
    // was added.
    if (!itemName(category, index).empty()) Inventory::addItem(StackableItem(category), index, amount);
}

void Interface::setItemCount(int category, int index, int count) {
    if (!itemName(category, index).empty()) Inventory::setItemCount(StackableItem(category), index, count);
}

bool Interface::hasItem(int category, int index, int amount) {
    return !itemName(category, index).empty() && Inventory::hasItem(StackableItem(category), index, amount);
}

bool Interface::removeItem(int category, int index, int amount) {
    // The name test comes first, so for an unknown item nothing is removed and the answer is
    // false.
    return !itemName(category, index).empty() && Inventory::removeItem(StackableItem(category), index, amount);
}

void Interface::resetInventory() {
    vigorTimer = 0.0f;
    vigorFillTime = kVigorFillTime;
    Inventory::clearCounts();
    // Must come before instance is cleared, since it removes the hearts through it; it also brings
    // life to 0 when the count changes.
    setHeartContainers(0);
    // The panel is not freed, only no longer reached by the static calls; the next panel's init
    // takes the place.
    instance = nullptr;
}
