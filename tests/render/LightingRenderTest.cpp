// The room lighting pass in a real window: a grey room under the light texture, darkened by the
// ambient light and brightened again under halos.
#include "RenderFixture.h"

#include "core/ResourceArchives.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "shell/AppDelegate.h"
#include "world/SpriteBackgrounds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

USING_NS_CC;

namespace {

using render_test::RGB;

// The lighting pass over its children, as the map draws it over the room.
class LightPassNode final : public Node {
public:
    static LightPassNode* create(LightingShader* lighting, Sprite* ambient) {
        auto* node = new LightPassNode();
        node->init();
        node->lighting = lighting;
        node->ambient = ambient;
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) override {
        Node::visit(renderer, parentTransform, flags);
        if (passOn) lighting->drawPass(renderer, ambient, 1.0f);
    }

    LightingShader* lighting = nullptr;
    Sprite* ambient = nullptr;
    bool passOn = true;
};

class LightingRenderTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        lighting = LightingShader::create();
        lighting->retain();
        ambient = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
        ASSERT_NE(ambient, nullptr);
        ambient->setScale(200);
        ambient->retain();
    }
    void TearDown() override {
        for (LightSource* light : owned) {
            lighting->removeLight(light);
            delete light;
        }
        CC_SAFE_RELEASE(ambient);
        CC_SAFE_RELEASE(lighting);
        for (Ref* ref : held)
            ref->release();
        for (Image* frame : earlierFrames)
            frame->release();
        render_test::RenderTest::TearDown();
    }

    // A white halo of `diameter` centred at `at` (from the screen's centre) with opacity `opacity`.
    LightSource* addHalo(const Vec2& at, float diameter, float opacity) {
        auto* light = new LightSource();
        owned.push_back(light);
        light->position = at;
        light->size = Size(diameter, diameter);
        light->placeHalo(opacity);
        lighting->addLight(light);
        return light;
    }

    // A room of grey 200 with the lighting pass over it.
    void drawRoom() {
        Scene* scene = Scene::create();
        pass = LightPassNode::create(lighting, ambient);
        pass->addChild(LayerColor::create(Color4B(200, 200, 200, 255)));
        scene->addChild(pass);
        drawScene(scene);
    }

    // One more frame of the running room; the last frame is given back (held until the test's
    // end), the new one kept.
    Image* nextFrame() {
        Image* previous = _frame;
        _frame = nullptr;
        if (previous) earlierFrames.push_back(previous);
        Director* director = Director::getInstance();
        director->getRenderer()->addAfterRenderCallback([this]() {
            _frame = utils::captureFramebuffer();
            CC_SAFE_RETAIN(_frame);
        });
        // A frame right after the window gains its focus is not drawn: the next one is.
        for (int tries = 0; tries < 5 && !_frame; ++tries)
            director->mainLoop(1.0f / 60.0f);
        return previous;
    }

    // The ambient picture drawn into the light texture every frame, as any other picture would be:
    // the same white, under a blend that replaces what is there.
    Sprite* drawnAmbient() {
        Sprite* sprite = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
        sprite->setScale(200);
        sprite->setBlendFunc({blend::ONE, blend::ZERO});
        sprite->retain();
        held.push_back(sprite);
        return sprite;
    }

    bool sameFrames(const Image* a, const Image* b) const {
        return a && b && a->getDataLen() == b->getDataLen() &&
               std::memcmp(a->getData(), b->getData(), static_cast<size_t>(a->getDataLen())) == 0;
    }

    // A dim bluish room with one halo at the lower left: a scene holding the pass, for the test's
    // own children.
    Scene* dimRoomWithATorch() {
        lighting->color = Color3B(60, 60, 100);
        lighting->intensity = 0.25f;
        addHalo(Vec2(-150, -60), 130, 200);
        pass = LightPassNode::create(lighting, ambient);
        return Scene::create();
    }

    // A clear layer over the whole screen under a blend that reads the frame's colours, which no
    // colour of its own can stand for: shown, the pass lays its whole veil. Hidden to begin with.
    LayerColor* wholeVeilLayer() {
        LayerColor* everywhere = LayerColor::create(Color4B(0, 0, 0, 0));
        everywhere->setBlendFunc({blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA});
        everywhere->setVisible(false);
        pass->addChild(everywhere);
        return everywhere;
    }

    // The largest difference of a channel between two frames of one size (256 when they differ);
    // without the alpha channel, which the window does not show, when asked.
    static int largestDifference(const Image* a, const Image* b, bool withAlpha = true) {
        if (!a || !b || a->getDataLen() != b->getDataLen()) return 256;
        int worst = 0;
        for (ssize_t i = 0; i < a->getDataLen(); ++i)
            if (withAlpha || i % 4 != 3) worst = std::max(worst, std::abs(int(a->getData()[i]) - int(b->getData()[i])));
        return worst;
    }

    static void expectNear(const RGB& got, int expected, int tolerance, const char* what) {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(got[c] - expected), tolerance) << what << ": channel " << c << " is " << got[c];
    }

    LightingShader* lighting = nullptr;
    Sprite* ambient = nullptr;
    LightPassNode* pass = nullptr;
    std::vector<LightSource*> owned;
    std::vector<Ref*> held;
    std::vector<Image*> earlierFrames;
};

TEST_F(LightingRenderTest, DarkRoomKeepsTheGlobalLightAwayFromHalosAndIsLitUnderOne) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    lighting->color = Color3B::BLACK;
    lighting->intensity = 0.2f; // the veil at 204
    addHalo(Vec2(-120, 0), 100, 255);
    drawRoom();
    // Unlit: 200 x (1 - 0.8); under the halo's centre the light texture is white.
    expectNear(at(360, 135), 40, 3, "unlit");
    expectNear(at(120, 135), 200, 8, "lit");
}

TEST_F(LightingRenderTest, AmbientColourTintsAndFullLightLeavesTheRoomAlone) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    lighting->color = Color3B(255, 0, 0);
    lighting->intensity = 0.2f;
    drawRoom();
    const RGB tinted = at(240, 135);
    EXPECT_NEAR(tinted[0], 200, 3);
    EXPECT_NEAR(tinted[1], 40, 3);

    lighting->intensity = 1.0f;
    drawRoom();
    expectNear(at(240, 135), 200, 1, "fully lit");
}

TEST_F(LightingRenderTest, TorchHaloBrightensItsCentreByItsOpacity) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    lighting->color = Color3B::BLACK;
    lighting->intensity = 0.0f; // the veil at full strength: the room shows the light texture
    LightSource* torch = addHalo(Vec2(0, 0), 130, 0.9f * 255 / 2.5f);
    EXPECT_EQ(torch->halo->getOpacity(), 91);
    drawRoom();
    // The halo's white centre at opacity 91 over black: 200 x 91 / 255.
    expectNear(at(240, 135), 71, 6, "torch centre");
    expectNear(at(240 + 100, 135), 0, 2, "beyond the halo");
}

// The light texture is cleared to the ambient tint instead of having the white ambient picture
// drawn over it, and kept from frame to frame while nothing in it changes: each frame must show
// what drawing the texture afresh shows (which veils the whole room: within the rounding of the
// quads drawn lit under the halos).
TEST_F(LightingRenderTest, KeptOrClearedLightTextureShowsWhatDrawingItAfreshShows) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    lighting->color = Color3B(60, 60, 100);
    lighting->intensity = 0.25f;
    LightSource* torch = addHalo(Vec2(-100, 20), 130, 91);
    torch->color = Color3B(255, 255, 179);
    torch->placeHalo(91);
    LightSource* edge = addHalo(Vec2(230, -120), 200, 255); // partly off the texture
    edge->color = Color3B(120, 255, 150);
    edge->placeHalo(255);
    Sprite* drawn = drawnAmbient();
    drawRoom();

    // Nothing changed: the kept texture.
    Image* first = nextFrame();
    EXPECT_TRUE(sameFrames(first, _frame)) << "kept light texture";
    pass->ambient = drawn;
    nextFrame();
    EXPECT_LE(largestDifference(first, _frame, false), 3) << "the ambient tint cleared in place of drawn";
    pass->ambient = ambient;

    // Each change to what the texture holds shows as it does drawn afresh.
    const std::function<void()> changes[] = {
        [&] {
            torch->position = Vec2(-40, -30);
            torch->placeHalo(91);
        },
        [&] { lighting->color = Color3B(200, 140, 90); },
        [&] { edge->enabled = false; },
        [&] { torch->placeHalo(0); },
    };
    for (size_t i = 0; i < sizeof changes / sizeof changes[0]; ++i) {
        changes[i]();
        nextFrame(); // drawn again
        nextFrame(); // kept
        pass->ambient = drawn;
        Image* kept = nextFrame();
        EXPECT_LE(largestDifference(kept, _frame, false), 3) << "change " << i;
        pass->ambient = ambient;
        nextFrame();
    }
}

// A fully lit room (or a darkening faded out) skips the pass: the room exactly as without it.
TEST_F(LightingRenderTest, FullLightLeavesEveryPixelAsWithoutThePass) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    lighting->color = Color3B(60, 60, 100);
    lighting->intensity = 1.0f;
    addHalo(Vec2(0, 0), 130, 255);
    drawRoom();
    pass->passOn = false;
    Image* lit = nextFrame();
    EXPECT_TRUE(sameFrames(lit, _frame));
}

// The veil is laid only over the parts of the screen drawn on before it (the rest is the clear
// black, which it leaves black), and where no halo falls a quad is darkened through its colour
// instead: the frame must be the one the whole veil gives, within the rounding of the two ways.
TEST_F(LightingRenderTest, VeilOverTheDrawnPartsOnlyShowsWhatTheWholeVeilShows) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = dimRoomWithATorch();
    LayerColor* wall = LayerColor::create(Color4B(200, 200, 200, 255), 100, 60);
    wall->setPosition(30.5f, 40.25f);
    pass->addChild(wall);
    LayerColor* turned = LayerColor::create(Color4B(90, 200, 120, 255), 50, 50);
    turned->setPosition(300.3f, 150.7f);
    turned->setRotation(30);
    pass->addChild(turned);
    LayerColor* everywhere = wholeVeilLayer();
    scene->addChild(pass);
    drawScene(scene);

    EXPECT_EQ(at(1400, 30), (RGB{0, 0, 0}));
    const RGB veiled = at(240, 600);
    EXPECT_LT(veiled[0], 200) << "the wall is darkened";
    everywhere->setVisible(true);
    Image* parts = nextFrame();
    EXPECT_LE(largestDifference(parts, _frame), 3);
}

// Under a halo the room's quads are drawn through the lit program, which darkens each pixel by the
// light texture as the veil would: the frame is the one the whole veil gives, within the rounding
// of the two ways, and the halo's cells take no veil: only the see-through picture and the halo's
// own drawing into the light texture blend.
TEST_F(LightingRenderTest, QuadsUnderAHaloDrawnLitShowWhatTheVeilShows) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = dimRoomWithATorch();
    pass->addChild(LayerColor::create(Color4B(200, 180, 160, 255)));
    // Half see-through, over the halo and beyond it.
    LayerColor* glass = LayerColor::create(Color4B(40, 120, 90, 160), 200, 100);
    glass->setPosition(20.5f, 30.25f);
    pass->addChild(glass);
    LayerColor* everywhere = wholeVeilLayer();
    scene->addChild(pass);
    drawScene(scene);
    Renderer* renderer = Director::getInstance()->getRenderer();
    nextFrame();
    const unsigned long long litBlended = renderer->getBlendedPixels();
    // The glass under the halo and away from it.
    const RGB underHalo = at(270, 570), awayFromIt = at(600, 450);
    EXPECT_GT(underHalo[1], awayFromIt[1] + 20) << "the halo lights the glass under it";
    everywhere->setVisible(true);
    Image* lit = nextFrame();
    EXPECT_LE(largestDifference(lit, _frame, false), 3);
    // The room's layer, the glass (600 x 300 pixels) and the halo in the light texture (130 x 130
    // texels): a veil over the halo's cells would add some 190,000 more.
    EXPECT_LE(litBlended, 1440ull * 810ull + 601ull * 301ull + 131ull * 131ull);
}

// A room's scenery handed to the pass, cut along its cells, is darkened through its colours on
// every cell where no halo falls and nothing the pass must veil is drawn, and shows what the veil
// over it shows, within the rounding of the two ways; drawn whole, a layer that shares cells with
// the halo is cut by the pass, and blends as few pixels.
TEST_F(LightingRenderTest, BackdropDarkenedThroughItsColourShowsWhatTheVeilShows) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = dimRoomWithATorch();
    SpriteBackgrounds* background = SpriteBackgrounds::create("darkhall");
    ASSERT_NE(background, nullptr);
    for (int i = 0; i < SpriteBackgrounds::kLayers; ++i) {
        Node* layer = background->getChildByTag(i);
        const Size& panel = layer->getChildren().at(0)->getContentSize();
        layer->setPosition(SpriteBackgrounds::layerPosition(Vec2(1234.37f, 161.6f), i, SpriteBackgrounds::kLayers,
                                                            panel.width, panel.height, 1.0f));
    }
    pass->addChild(background);
    LayerColor* wall = LayerColor::create(Color4B(200, 200, 200, 255), 100, 60);
    wall->setPosition(230.5f, 40.25f);
    pass->addChild(wall);
    scene->addChild(pass);
    Renderer* renderer = Director::getInstance()->getRenderer();
    drawScene(scene);

    // Each frame drawn both ways: the backdrop handed to the pass, then drawn as any picture.
    const auto compare = [&](const char* what) {
        background->lighting = lighting;
        nextFrame();
        const unsigned long long darkenedBlended = renderer->getBlendedPixels();
        background->lighting = nullptr;
        Image* darkened = nextFrame();
        const unsigned long long veiledBlended = renderer->getBlendedPixels();
        EXPECT_LE(largestDifference(darkened, _frame), 3) << what << ": the largest difference of a channel";
        return std::make_pair(darkenedBlended, veiledBlended);
    };
    // The veil over the whole screen alone would blend all of its 1440 x 810 pixels.
    const unsigned long long screen = 1440ull * 810ull;
    const auto whole = compare("every layer");
    EXPECT_LE(whole.first, whole.second);
    EXPECT_LT(whole.second * 2, screen) << whole.first << " against " << whole.second;
    // The back layer alone.
    for (int i = 1; i < SpriteBackgrounds::kLayers; ++i)
        background->getChildByTag(i)->setVisible(false);
    const auto back = compare("the back layer");
    EXPECT_LE(back.first, back.second);
    EXPECT_LT(back.second * 2, screen) << back.first << " against " << back.second;
}

// Quads of one run (as a map's tile layer is) across the halo's edge: those under the halo are
// drawn lit and the others darkened through their colours, each way in one call rather than one
// call each time the way changes along a row; quads that overlap keep their order (a turned panel,
// which cannot be cut and is drawn lit whole, stays under the panel queued after it, though that
// one is darkened as the quads before the turned one are). The frame is the one the whole veil
// gives.
TEST_F(LightingRenderTest, QuadsAcrossAHalosEdgeAreDrawnInAFewCallsInTheirOrder) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = dimRoomWithATorch();
    pass->addChild(LayerColor::create(Color4B(200, 180, 160, 255)));
    Node* quads = Node::create();
    pass->addChild(quads);
    LayerColor* everywhere = wholeVeilLayer();
    scene->addChild(pass);
    drawScene(scene);
    Renderer* renderer = Director::getInstance()->getRenderer();
    const auto tiles = [&](float width, GLubyte opacity) {
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 20; ++column) {
                const bool odd = (row + column) % 2 == 1;
                LayerColor* tile =
                    LayerColor::create(odd ? Color4B(40, 160, 220, opacity) : Color4B(230, 90, 40, 255), width, 16);
                tile->setPosition(16.0f * column, 16.0f * row);
                quads->addChild(tile);
            }
    };
    const auto panels = [&] {
        LayerColor* before = LayerColor::create(Color4B(230, 90, 40, 255), 40, 40);
        before->setPosition(300, 200);
        LayerColor* turned = LayerColor::create(Color4B(40, 160, 220, 255), 120, 30);
        turned->setPosition(120, 100);
        turned->setRotation(12.0f);
        LayerColor* after = LayerColor::create(Color4B(240, 240, 60, 200), 60, 40);
        after->setPosition(200, 95);
        for (Node* panel : {static_cast<Node*>(before), static_cast<Node*>(turned), static_cast<Node*>(after)})
            quads->addChild(panel);
    };
    struct Layout {
        const char* what;
        std::function<void()> make;
        unsigned int mostCalls;
    };
    // Side by side, every row crosses the halo's edge twice: three changes of way a row, eighteen
    // calls for the tiles alone, one call each.
    for (const Layout& layout : {Layout{"tiles side by side", [&] { tiles(16, 255); }, 4u},
                                 Layout{"tiles overlapping", [&] { tiles(27, 170); }, 4u},
                                 Layout{"a turned panel between two", panels, 6u}}) {
        SCOPED_TRACE(layout.what);
        quads->removeAllChildren();
        layout.make();
        everywhere->setVisible(false);
        nextFrame();
        EXPECT_LE(renderer->getDrawCalls(), layout.mostCalls);
        everywhere->setVisible(true);
        Image* lit = nextFrame();
        EXPECT_LE(largestDifference(lit, _frame, false), 3);
    }
}

// Pictures larger than the screen that share cells with the halo, as the final form's white flash
// and its turning light are: each is cut along the cells (the turned one, whose rim is clear,
// into upright parts that reach past it), darkened through its colour away from the halo and
// veiled by it. The frame is the one the whole veil gives, within the rounding of the two ways,
// and the veil is laid over the halo's cells only.
TEST_F(LightingRenderTest, PicturesLargerThanTheScreenAreVeiledOnlyWhereTheHaloFalls) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = dimRoomWithATorch();
    pass->addChild(LayerColor::create(Color4B(200, 200, 200, 255)));
    Sprite* rays = createSpriteFromArchive("divers.dat", "get_egg_lights.png");
    ASSERT_NE(rays, nullptr);
    rays->setPosition(250.3f, 120.6f);
    rays->setRotation(33.0f);
    pass->addChild(rays);
    Sprite* flash = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    ASSERT_NE(flash, nullptr);
    flash->setPosition(160.0f, 160.0f);
    flash->setScale(100.0f);
    flash->setOpacity(150);
    pass->addChild(flash);
    LayerColor* everywhere = wholeVeilLayer();
    scene->addChild(pass);
    drawScene(scene);
    Renderer* renderer = Director::getInstance()->getRenderer();
    nextFrame();
    const unsigned long long cut = renderer->getBlendedPixels();
    const RGB lit = at(240, 600), unlit = at(1200, 200);
    everywhere->setVisible(true);
    Image* cutFrame = nextFrame();
    const unsigned long long veiled = renderer->getBlendedPixels();
    EXPECT_LE(largestDifference(cutFrame, _frame), 3);
    // The rays and the flash blend the screen twice either way; the whole veil a third time.
    EXPECT_LT(cut + 1440ull * 810ull * 3 / 4, veiled) << cut << " against " << veiled;
    EXPECT_GT(lit[0], unlit[0]) << "the halo still shows";
}

// A door's black fade over a lit room: its darkening is taken by the colours of the quads drawn in
// the window before it (the lighting's veil, which multiplies the frame, keeps its own), and the
// fade itself is not drawn; the frame is the one drawing the fade gives, within rounding, with a
// screen of blended pixels less. The light texture's own drawing is left as it is.
TEST_F(LightingRenderTest, ABlackFadeOverALitRoomIsTakenByTheColoursUnderIt) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = dimRoomWithATorch();
    pass->addChild(LayerColor::create(Color4B(200, 180, 160, 255)));
    LayerColor* wall = LayerColor::create(Color4B(90, 200, 120, 200), 100, 60);
    wall->setPosition(230.5f, 40.25f);
    pass->addChild(wall);
    scene->addChild(pass);
    Sprite* fade = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    ASSERT_NE(fade, nullptr);
    fade->setColor(Color3B::BLACK);
    fade->setPosition(240.0f, 135.0f);
    fade->setScale(20.0f);
    scene->addChild(fade, 1000);
    drawScene(scene);
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (GLubyte opacity : {GLubyte(40), GLubyte(150), GLubyte(250)}) {
        fade->setOpacity(opacity);
        nextFrame();
        const unsigned long long folded = renderer->getBlendedPixels();
        renderer->setSkipsHidden(false);
        Image* foldedFrame = nextFrame();
        const unsigned long long drawn = renderer->getBlendedPixels();
        renderer->setSkipsHidden(true);
        EXPECT_LE(largestDifference(foldedFrame, _frame, false), 3) << "opacity " << int(opacity);
        EXPECT_LE(folded + 1440ull * 810ull, drawn) << "opacity " << int(opacity);
    }
    // Fully opaque, it is drawn and hides the room.
    fade->setOpacity(255);
    nextFrame();
    EXPECT_EQ(at(700, 400), (RGB{0, 0, 0}));
    EXPECT_LE(renderer->getFilledPixels(), 1440ull * 810ull) << "nothing under it is drawn";

    // Behind a picture of another program, which its colour cannot darken, it is drawn.
    fade->setOpacity(150);
    Sprite* other = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    ASSERT_NE(other, nullptr);
    other->setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    other->setPosition(100.0f, 100.0f);
    other->setColor(Color3B(40, 90, 200));
    scene->addChild(other, 10);
    nextFrame();
    EXPECT_GE(renderer->getBlendedPixels(), 1440ull * 810ull) << "the fade is drawn";
    renderer->setSkipsHidden(false);
    Image* otherFrame = nextFrame();
    renderer->setSkipsHidden(true);
    EXPECT_LE(largestDifference(otherFrame, _frame), 3);
    other->removeFromParent();

    // Over half the window, it is drawn.
    fade->setOpacity(150);
    fade->setPositionX(480.0f);
    nextFrame();
    const unsigned long long half = renderer->getBlendedPixels();
    renderer->setSkipsHidden(false);
    Image* halfFrame = nextFrame();
    renderer->setSkipsHidden(true);
    EXPECT_LE(largestDifference(halfFrame, _frame), 3);
    EXPECT_GE(half, 1440ull * 810ull / 2) << "the fade over the right half";
}

} // namespace
