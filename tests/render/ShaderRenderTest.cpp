// The game's own programs compiled and drawn in a real window.
#include "RenderFixture.h"

#include "effects/Crt2Shader.h"
#include "effects/LumiBordersShader.h"
#include "effects/ShaderSources.h"

#include <vector>

USING_NS_CC;

namespace {

using render_test::RGB;
using render_test::RenderTest;

// A sprite of one colour covering the whole design area, drawn with `program`.
Sprite* screenSprite(const Color4B& colour, GLProgram* program) {
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = colour.a;
    }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), 16, 16);
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    sprite->setScale(480.0f / 16, 270.0f / 16);
    sprite->setPosition(240, 135);
    if (program) sprite->setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
    return sprite;
}

Scene* sceneWith(Node* node) {
    Scene* scene = Scene::create();
    scene->addChild(node);
    return scene;
}

TEST_F(RenderTest, CrtProgramBuildsAndDrawsACurvedScreenForTheWindowSize) {
    OPEN_WINDOW_OR_SKIP(960, 540);
    Crt2Shader* crt = Crt2Shader::create();
    ASSERT_NE(crt, nullptr);
    crt->updateCustomUniforms();
    EXPECT_EQ(crt->screenSize, Vec2(960, 540));
    drawScene(sceneWith(screenSprite(Color4B(255, 255, 255, 255), crt)));
    EXPECT_NE(crt->getProgram(), 0u);
    // Scanlines shade a white screen but keep its middle bright; the rounded corners are black.
    const RGB middle = at(480, 270);
    EXPECT_GT(middle[0], 150);
    EXPECT_EQ(middle[0], middle[2]);
    EXPECT_EQ(at(0, 0), (RGB{0, 0, 0}));
    EXPECT_EQ(at(959, 539), (RGB{0, 0, 0}));
    crt->release();
}

TEST_F(RenderTest, BorderProgramBrightensTheEdgesOnly) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    LumiBordersShader* borders = LumiBordersShader::create();
    ASSERT_NE(borders, nullptr);
    borders->updateCustomUniforms();
    drawScene(sceneWith(screenSprite(Color4B(128, 128, 128, 255), borders)));
    EXPECT_NEAR(at(240, 135)[0], 128, 1) << "the middle";
    // Half a pixel in from the left edge, midway up: +0.25 of full intensity, less 1% of the band.
    EXPECT_NEAR(at(0, 135)[0], 128 + 63, 2) << "the left edge";
    EXPECT_NEAR(at(24, 135)[0], 128 + 32, 2) << "halfway across the band";
    EXPECT_NEAR(at(96, 54)[0], 128, 1) << "the inner corner circle";
    borders->release();
}

TEST_F(RenderTest, BorderProgramLeavesTheClearPartsOfAPictureClear) {
    // A title tuft's picture is mostly clear: lit at the edge, its clear texels must not draw a
    // pale box over what lies behind.
    OPEN_WINDOW_OR_SKIP(480, 270);
    LumiBordersShader* borders = LumiBordersShader::create();
    ASSERT_NE(borders, nullptr);
    borders->updateCustomUniforms();
    drawScene(sceneWith(screenSprite(Color4B(0, 0, 0, 0), borders)));
    EXPECT_EQ(at(0, 135), (RGB{0, 0, 0})) << "on the left edge";
    EXPECT_EQ(at(24, 135), (RGB{0, 0, 0})) << "in the band";
    borders->release();
}

TEST_F(RenderTest, GrayscaleProgramWeighsTheChannels) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    GLProgram* gray = ShaderSources::grayscaleProgram();
    ASSERT_NE(gray, nullptr);
    Scene* scene = Scene::create();
    Sprite* red = screenSprite(Color4B(255, 0, 0, 255), gray);
    red->setScaleX(240.0f / 16);
    red->setPositionX(120);
    scene->addChild(red);
    Sprite* white = screenSprite(Color4B(255, 255, 255, 255), gray);
    white->setScaleX(240.0f / 16);
    white->setPositionX(360);
    scene->addChild(white);
    drawScene(scene);
    EXPECT_EQ(at(120, 135), (RGB{76, 76, 76}));
    EXPECT_EQ(at(360, 135), (RGB{255, 255, 255}));
}

} // namespace
