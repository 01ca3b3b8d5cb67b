// Parallax backgrounds read from "backgrounds.dat".
#include "world/SpriteBackgrounds.h"

#include "core/ResourceArchives.h"
#include "effects/LightingShader.h"
#include "world/Camera2D.h"

#include <cmath>

// Loads up to three runs of numbered pictures from the archive into the engine's shared frame and
// animation caches, then builds one node per layer out of a row of identical panels. Each frame,
// update moves those nodes by a fraction of the camera's position, and the row is wide enough that
// wrapping by one panel width never shows. The cache entries are keyed by file and layer name, so
// loading has to come before the panels are built, and unloading uses the same names. The camera
// is assigned after creation; until then the layers stay put.
USING_NS_CC;

namespace {

const char* const kLayerSuffix[SpriteBackgrounds::kLayers] = {"a", "b", "c"};

// A panel of a layer, drawn before anything of the room: handed to the room's lighting pass when
// one is drawn over it, which may darken it itself instead of veiling it.
class BackdropPanel final : public Sprite {
public:
    static BackdropPanel* create(SpriteFrame* frame, const SpriteBackgrounds* owner) {
        auto* panel = new (std::nothrow) BackdropPanel();
        if (!panel || !panel->initWithSpriteFrame(frame)) {
            delete panel;
            return nullptr;
        }
        panel->owner = owner;
        panel->autorelease();
        return panel;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        // The lighting pointer is read on each draw, so the panel switches between the two paths
        // as the owner's field is set or cleared. Without a pass, a renderer or a texture it draws
        // as an ordinary sprite.
        if (owner && owner->lighting && renderer && getTexture() && !getBatchNode())
            owner->lighting->queueBackdrop(renderer, getTexture(), getBlendFunc(), makeQuad(transform),
                                           getGLProgramState());
        else
            Sprite::draw(renderer, transform, flags);
    }

private:
    const SpriteBackgrounds* owner = nullptr; // the background holding the panel, which outlives it
};

} // namespace

SpriteBackgrounds* SpriteBackgrounds::create(const std::string& backgroundName) {
    auto* background = new SpriteBackgrounds();
    if (!background->init(backgroundName)) {
        delete background;
        return nullptr;
    }
    background->autorelease();
    return background;
}

std::string SpriteBackgrounds::frameFile(const std::string& layer, int k) {
    return layer + "_00" + (k < 10 ? "0" : "") + std::to_string(k) + ".png";
}

// A larger divisor means slower scrolling, so the back layer moves least. With n = 3 and factor 1,
// the x divisors are 4, 3 and 2 and the y divisors 61, 41 and 21. For a camera at x = 1000 and
// panels 480 wide, layer 0 goes to -250, while layer 2 gets 500, wrapped to 20, and goes to -20.
Vec2 SpriteBackgrounds::layerPosition(const Vec2& c, int i, int n, float w, float h, float factor) {
    float x = c.x / (float(n - i) * factor + 1.0f);
    // A zero width would make fmod return NaN, so it skips the wrap.
    if (w > 0) {
        x = std::fmod(x, w); // into (-w, w), as stepping by w would, without a loop for far cameras
    }
    float y = h * 0.5f - c.y / (float(n - i) * 20.0f * factor + 1.0f);
    return Vec2(-x, y);
}

bool SpriteBackgrounds::init(const std::string& name) {
    // The base version is named explicitly: an unqualified init() would run this class's own
    // set-up instead.
    if (!Sprite::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setContentSize(Size(2 * win.width, win.height));
    // Everything below is laid out for a screen 270 high; a visible height of 1080 gives a scale
    // of 4.
    setScale(Director::getInstance()->getVisibleSize().height / 270.0f);
    setPosition(0, 0);
    setCascadeOpacityEnabled(true);
    backgroundName = name;
    loadLayerFrames();
    for (int i = 0; i < kLayers; ++i) {
        std::string layer = name + kLayerSuffix[i];
        SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameFile(layer, 0));
        if (!first) {
            CCLOG("SpriteBackgrounds: backgrounds.dat has no %s", frameFile(layer, 0).c_str());
            unloadLayerFrames();
            return false;
        }
        Animation* animation = AnimationCache::getInstance()->getAnimation(layer);
        Node* node = Node::create();
        for (int j = 0; j < kPanels; ++j) {
            Sprite* panel = BackdropPanel::create(first, this);
            if (!panel) {
                unloadLayerFrames();
                return false;
            }
            panel->setCascadeOpacityEnabled(true);
            float panelWidth = panel->getContentSize().width;
            // The seven panels sit at -3 to 3 widths. As the layer is shifted by less than one
            // width either way, at least two and a half widths stay covered on both sides of its
            // origin.
            panel->setPosition(float(j - 3) * panelWidth, 0);
            setContentSize(Size(0, std::max(panel->getContentSize().height, getContentSize().height)));
            node->addChild(panel);
            // A single picture needs no action. The panels of an animated layer start together, so
            // they stay in step and the seams match.
            if (animation && animation->getFrames().size() > 1)
                panel->runAction(RepeatForever::create(Animate::create(animation)));
        }
        // The index serves as depth, putting "c" in front, and as the tag by which update finds
        // the layer.
        addChild(node, i, i);
    }
    // This resets the camera to null, so a camera set before this point would be lost.
    return init();
}

bool SpriteBackgrounds::init() {
    parallaxFactor = 1.0f;
    camera = nullptr;
    scheduleUpdateWithPriority(20); // after the camera (15)
    return true;
}

// Each layer's run starts at 0 and stops at the first gap. A layer without pictures gets no
// animation here, and init then fails on its missing frame 0.
void SpriteBackgrounds::loadLayerFrames() {
    for (const char* suffix : kLayerSuffix) {
        std::string layer = backgroundName + suffix;
        Vector<SpriteFrame*> frames;
        for (int k = 0;; ++k) {
            std::string file = frameFile(layer, k);
            // The run of frames ends at the first number the archive lacks: not a fault.
            if (!archiveHolds("backgrounds.dat", file)) break;
            Sprite* picture = createSpriteFromArchive("backgrounds.dat", file);
            if (!picture) break;
            picture->getTexture()->setAliasTexParameters();
            SpriteFrame* frame = picture->getSpriteFrame();
            SpriteFrameCache::getInstance()->addSpriteFrame(frame, file);
            frames.pushBack(frame);
            loadedFiles.push_back(file);
        }
        if (frames.empty()) continue;
        // An eighth of a second per picture: a run of 8 repeats every second.
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.125f);
        AnimationCache::getInstance()->addAnimation(animation, layer);
    }
}

// Panels already built keep their own references to frames and textures, so this only empties the
// caches. init calls it itself only when it fails.
void SpriteBackgrounds::unloadLayerFrames() {
    for (const char* suffix : kLayerSuffix)
        AnimationCache::getInstance()->removeAnimation(backgroundName + suffix);
    // The pictures came from the archive only for this background: they go with it.
    for (const std::string& file : loadedFiles) {
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(file);
        Director::getInstance()->getTextureCache()->removeTextureForKey(file);
    }
    loadedFiles.clear();
}

void SpriteBackgrounds::update(float) {
    if (!camera) return; // given by the map right after creation
    Vec2 c = camera->getPosition();
    for (int i = 0; i < kLayers; ++i) {
        Node* layer = getChildByTag(i);
        // The first panel supplies the layer's measurements, so a layer without panels is passed
        // over.
        if (!layer || layer->getChildren().empty()) continue;
        const Size& panel = layer->getChildren().at(0)->getContentSize();
        layer->setPosition(layerPosition(c, i, kLayers, panel.width, panel.height, parallaxFactor));
    }
}
