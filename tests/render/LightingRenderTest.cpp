// The room lighting pass in a real window: a grey room under the light texture, darkened by the
// ambient light and brightened again under halos.
#include "RenderFixture.h"

#include "core/ResourceArchives.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "shell/AppDelegate.h"

#include <cstdlib>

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
        lighting->drawPass(renderer, ambient, 1.0f);
    }

    LightingShader* lighting = nullptr;
    Sprite* ambient = nullptr;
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
        LightPassNode* pass = LightPassNode::create(lighting, ambient);
        pass->addChild(LayerColor::create(Color4B(200, 200, 200, 255)));
        scene->addChild(pass);
        drawScene(scene);
    }

    static void expectNear(const RGB& got, int expected, int tolerance, const char* what) {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(got[c] - expected), tolerance) << what << ": channel " << c << " is " << got[c];
    }

    LightingShader* lighting = nullptr;
    Sprite* ambient = nullptr;
    std::vector<LightSource*> owned;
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

} // namespace
