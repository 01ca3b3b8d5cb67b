// Render textures, programs of our own, labels and the multiplicative light blend, drawn in a real
// window and read back.
#include "RenderFixture.h"

#include <functional>

// Six tests build small scenes, draw them and compare single pixels with colours worked out by
// hand. The window is 480 x 270, so one design unit is one pixel; scenes place things with y
// upwards while at() takes rows from the top, hence the 269 - y in the checks. PassNode lets a
// test queue its own drawing in the middle of a scene, solidTexture supplies flat colours,
// ShiftFirstTile moves one grid tile, and near() absorbs the rounding of blends.
USING_NS_CC;

namespace {

using render_test::RGB;

class DrawingTwoTest : public render_test::RenderTest {
protected:
    // Nodes that only a drawing pass uses, kept alive past the frame's autorelease.
    Vector<Node*> _kept;
};

// The tolerance is inclusive for each channel: against 100, a value of 102 passes and 103 fails.
// Checks with no blending or rounding in them compare with EXPECT_EQ instead.
bool near(const RGB& a, const RGB& b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[static_cast<size_t>(i)] - b[static_cast<size_t>(i)]) > tolerance) return false;
    return true;
}

// A node whose visit runs a function, for drawing passes of a node's own.
class PassNode final : public Node {
public:
    static PassNode* create(std::function<void(Renderer*)> pass) {
        auto* node = new PassNode();
        node->_pass = std::move(pass);
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        // The children are visited first, so what the function queues lands on top of them.
        Node::visit(renderer, parentTransform, parentFlags);
        _pass(renderer);
    }

private:
    std::function<void(Renderer*)> _pass;
};

// Makes a 2 x 2 opaque texture: four texels of four bytes. The cache files it under `key`, so give
// each colour a key of its own.
Texture2D* solidTexture(const char* key, unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char pixels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    Image* image = new Image();
    image->initWithRawData(pixels, sizeof(pixels), 2, 2);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    // `new` gave this function a reference to the image, which is done with once the texture is
    // made.
    image->release();
    return texture;
}

TEST_F(DrawingTwoTest, RenderTextureRoundTripKeepsOrientation) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    // Filled between frames: a blue picture with a red square in its bottom-left corner.
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    LayerColor* square = LayerColor::create(Color4B(255, 0, 0, 255), 16, 16);
    // The square covers 8..23 on both axes, so texel 23 is the last red one and 24 the first blue
    // one.
    square->setPosition(8, 8);
    rt->beginWithClear(0, 0, 1, 1);
    square->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    rt->end();

    Scene* scene = Scene::create();
    rt->setPosition(100, 100); // the picture's centre: it spans design x 68..131, y 84..115
    scene->addChild(rt);
    drawScene(scene);

    Image* picture = rt->newImage();
    ASSERT_NE(picture, nullptr);
    // Four bytes a texel and 64 texels a row: texel(10, 21) starts at byte (21 * 64 + 10) * 4 =
    // 5416.
    auto texel = [picture](int x, int y) {
        const unsigned char* p =
            picture->getData() + (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
        return RGB{p[0], p[1], p[2]};
    };
    const RGB red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_EQ(texel(10, 31 - 10), red);
    EXPECT_EQ(texel(23, 31 - 23), red);
    EXPECT_EQ(texel(24, 31 - 10), blue);
    EXPECT_EQ(texel(60, 2), blue);
    // On screen, the right way up: the square at the bottom-left of the picture.
    EXPECT_EQ(at(68 + 10, 269 - (84 + 10)), red);
    EXPECT_EQ(at(68 + 30, 269 - (84 + 10)), blue);
    EXPECT_EQ(at(68 + 10, 269 - (84 + 28)), blue);
    // Column 60 lies left of the picture, which starts at 68, so the window's black must be
    // untouched there.
    EXPECT_EQ(at(60, 269 - 100), (RGB{0, 0, 0}));
    EXPECT_TRUE(rt->saveToFile("render-texture.png"));
}

TEST_F(DrawingTwoTest, LightPassMultipliesTheSceneTowardTheLightMap) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    Renderer* renderer = Director::getInstance()->getRenderer();
    RenderTexture* light = RenderTexture::create(480, 270);
    // With the matrix kept, nodes drawn into the texture use the same design coordinates as the
    // screen: the halo set at (300, 100) is looked for there in the window too.
    light->setKeepMatrix(true);
    light->setPosition(240, 135);
    // The ambient colour: a grey full-screen sprite; one white halo square.
    Sprite* ambient = Sprite::createWithTexture(renderer->getWhiteTexture());
    ambient->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    ambient->setScale(480, 270);
    ambient->setColor(Color3B(128, 128, 128));
    LayerColor* halo = LayerColor::create(Color4B(255, 255, 255, 255), 40, 40);
    halo->setPosition(300, 100);
    Sprite* overlay = light->getSprite();
    // The result is dst x (src + 1 - a). At full opacity that is dst x src: the grey 128 takes 200
    // to about 100, while white leaves it at 200.
    overlay->setBlendFunc({blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA});

    // The pass below captures bare pointers and none of these three is a child of the scene, so
    // this list has to hold them. The overlay belongs to `light` and lives as long as it does.
    _kept.pushBack(light);
    _kept.pushBack(ambient);
    _kept.pushBack(halo);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(200, 100, 60, 255)));
    // Added after the room's layer, because the blend multiplies what is already in the frame.
    scene->addChild(PassNode::create([=](Renderer* r) {
        light->beginWithClear(0, 0, 0, 1);
        ambient->visit(r, Mat4::IDENTITY, 0);
        // Drawn after the ambient sprite, which would otherwise cover the halo.
        halo->visit(r, Mat4::IDENTITY, 0);
        light->end();
        overlay->setOpacity(255);
        light->visit(r, Mat4::IDENTITY, 0);
    }));
    drawScene(scene);
    // Full opacity: the scene times the light map.
    EXPECT_TRUE(near(at(400, 269 - 50), RGB{100, 50, 30}));
    EXPECT_TRUE(near(at(320, 269 - 120), RGB{200, 100, 60})) << "the halo leaves the scene alone";
}

TEST_F(DrawingTwoTest, HalfOpaqueLightMapDarkensInProportion) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    Renderer* renderer = Director::getInstance()->getRenderer();
    RenderTexture* light = RenderTexture::create(480, 270);
    light->setKeepMatrix(true);
    light->setPosition(240, 135);
    Sprite* overlay = light->getSprite();
    overlay->setBlendFunc({blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA});
    _kept.pushBack(light);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(200, 100, 60, 255)));
    scene->addChild(PassNode::create([=](Renderer* r) {
        light->beginWithClear(0, 0, 0, 1); // black ambient
        light->end();
        // At opacity 0 the overlay adds nothing and keeps all of dst, so this first visit must not
        // change the room. Both visits fall in one frame: if the first took the later opacity of
        // 128, the room would be halved twice, to about 50 instead of 100.
        overlay->setOpacity(0);
        light->visit(r, Mat4::IDENTITY, 0);
        overlay->setOpacity(128);
        light->visit(r, Mat4::IDENTITY, 0);
    }));
    (void)renderer;
    drawScene(scene);
    // dst x (black x a + 1 - a), a = 128/255: about half.
    EXPECT_TRUE(near(at(240, 135), RGB{100, 50, 30}, 3));
}

TEST_F(DrawingTwoTest, ProgramsOfOurOwnChangePixels) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    const char* vertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_color = a_color;
    v_uv = a_texCoord;
}
)";
    // The weights add up to 1, so white stays white; pure red becomes 0.299 x 255, about 76 in
    // each channel.
    const char* grayscale = R"(
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    vec4 c = v_color * texture2D(CC_Texture0, v_uv);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";
    // Only the fragment stage of our own: the default vertex stage's varyings.
    const char* tinted = R"(#version 120
uniform vec4 u_tint;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = u_tint * v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";
    GLProgram* gray = GLProgram::createWithByteArrays(vertex, grayscale);
    ASSERT_NE(gray, nullptr);
    GLProgram* tint = GLProgram::createWithByteArrays(nullptr, tinted);
    ASSERT_NE(tint, nullptr);
    // The state is shared by whatever uses this program, so the uniform set here reaches the
    // sprite that is given the program later.
    GLProgramState::getOrCreateWithGLProgram(tint)->setUniformVec4("u_tint", Vec4(0, 1, 0, 1));
    // `nope` is undeclared, so the fragment stage cannot compile and creation has to return null.
    EXPECT_EQ(GLProgram::createWithByteArrays(vertex, "void main() { gl_FragColor = nope; }"), nullptr);
    // A missing file is logged and its stage gets the default text.
    GLProgram* fallback = GLProgram::createWithFilenames("", "Shaders/missing.fsh");
    ASSERT_NE(fallback, nullptr);

    Texture2D* red = solidTexture("red.png", 255, 0, 0);
    Texture2D* white = solidTexture("white.png", 255, 255, 255);
    Scene* scene = Scene::create();
    const struct {
        Texture2D* texture;
        GLProgram* program;
        // Spaced 100 apart, wider than the 20 x 20 sprites, so none overlap. The last entry has no
        // program and shows what an untouched sprite gives.
        float x;
    } placed[] = {{red, gray, 50}, {white, tint, 150}, {red, fallback, 250}, {red, nullptr, 350}};
    for (const auto& p : placed) {
        Sprite* sprite = Sprite::createWithTexture(p.texture);
        sprite->setScale(10);
        sprite->setPosition(p.x, 135);
        if (p.program) sprite->setGLProgram(p.program);
        scene->addChild(sprite);
    }
    // A batch drawn with a program of its own.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(red);
    // The program is set on the batch alone; the sprite inside gets none, yet must come out grey.
    batch->setGLProgram(gray);
    Sprite* batched = Sprite::createWithTexture(red);
    batched->setScale(10);
    batched->setPosition(50, 50);
    batch->addChild(batched);
    scene->addChild(batch);
    drawScene(scene);
    EXPECT_TRUE(near(at(50, 134), RGB{76, 76, 76}));
    EXPECT_EQ(at(150, 134), (RGB{0, 255, 0}));
    EXPECT_EQ(at(250, 134), (RGB{255, 0, 0}));
    EXPECT_EQ(at(350, 134), (RGB{255, 0, 0}));
    EXPECT_TRUE(near(at(50, 269 - 50), RGB{76, 76, 76}));
}

TEST_F(DrawingTwoTest, LabelPixelsLieInsideItsSize) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    Label* label = Label::createWithTTF(TTFConfig("Resources/fonts/Pixel.ttf", 32), "Hello\nworld");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(100, 100);
    Scene* scene = Scene::create();
    scene->addChild(label);
    drawScene(scene);
    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 0);
    int inside = 0, outside = 0;
    // Scans the label's box and a margin of 20 pixels all round, so that glyphs drawn beyond the
    // reported size are caught.
    for (int y = 80; y < 100 + static_cast<int>(size.height) + 20; ++y) {
        for (int x = 80; x < 100 + static_cast<int>(size.width) + 20; ++x) {
            // Levels below 64 count as unlit, which leaves out faint glyph edges.
            if (at(x, 269 - y)[0] < 64) continue;
            // One pixel of slack is allowed on each side of the box.
            const bool in = x >= 99 && x <= 100 + size.width && y >= 99 && y <= 100 + size.height;
            (in ? inside : outside)++;
        }
    }
    // Without this, a label that drew nothing would pass the check on stray pixels.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // Both lines drew: lit pixels in the upper and the lower half.
    auto litRow = [&](int y) {
        for (int x = 100; x < 100 + static_cast<int>(size.width); ++x)
            if (at(x, 269 - y)[0] >= 64) return true;
        return false;
    };
    bool upper = false, lower = false;
    // Design y grows upwards, so the smaller values are the lower half: with a height of 64,
    // 100..131 is lower and 132..163 upper.
    for (int y = 100; y < 100 + static_cast<int>(size.height); ++y)
        (y < 100 + size.height / 2 ? lower : upper) |= litRow(y);
    EXPECT_TRUE(upper);
    EXPECT_TRUE(lower);
}

// Holds tile (0, 0) two cells to the right for as long as it runs.
class ShiftFirstTile final : public TiledGrid3DAction {
public:
    static ShiftFirstTile* create(float duration, const Size& gridSize) {
        auto* action = new ShiftFirstTile();
        action->initWithDuration(duration, gridSize);
        action->autorelease();
        return action;
    }
    ShiftFirstTile* clone() const override { return create(_duration, _gridSize); }
    void update(float) override {
        // Starts from the original tile, not the current one, so repeated updates leave the shift
        // at 60 instead of adding 60 each time.
        Quad3 q = getOriginalTile(Vec2(0, 0));
        // A cell is 480 / 16 = 30 wide, so 60 is two cells. All four corners move alike and the
        // tile keeps its shape.
        for (Vec3* v : {&q.bl, &q.br, &q.tl, &q.tr})
            v->x += 60;
        setTile(Vec2(0, 0), q);
    }
};

TEST_F(DrawingTwoTest, GridTilesCarryTheirPartOfThePicture) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    Scene* scene = Scene::create();
    NodeGrid* grid = NodeGrid::create();
    scene->addChild(grid);
    // Exactly cell (0, 0) of a 16 x 10 grid is red, cell (1, 0) green.
    grid->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 30, 27));
    LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 30, 27);
    green->setPosition(30, 0);
    grid->addChild(green);
    // Ten seconds is far longer than the few frames drawn, so the action is still holding the tile
    // when the pixels are read.
    grid->runAction(ShiftFirstTile::create(10.0f, Size(16, 10)));
    drawScene(scene, 4);
    // Cells are 30 x 27, so x 15, 45 and 75 at height 13 are the middles of the first three. The
    // red tile goes from 0..29 to 60..89 and passes over the green one without covering it.
    EXPECT_EQ(at(75, 269 - 13), (RGB{255, 0, 0})) << "the red tile moved two cells right";
    EXPECT_EQ(at(15, 269 - 13), (RGB{0, 0, 0})) << "a gap where it was";
    EXPECT_EQ(at(45, 269 - 13), (RGB{0, 255, 0})) << "its neighbour stayed";
}

} // namespace
