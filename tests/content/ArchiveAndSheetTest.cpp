// Archives and sprite sheets of the built tree: every archive opens and holds pictures, every frame
// lies inside its sheet's picture, animations are numbered without gaps and move, and everything a
// game run preloads is there.
#include "ResourceTree.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

using namespace restest;

namespace {

class ContentTree : public ::testing::Test {
protected:
    void SetUp() override { useGameLookup(); }
    void TearDown() override { cocos2d::FileUtils::destroyInstance(); }

    // Decodes a picture from whichever archive holds it (null image size when none does).
    static bool decode(const std::string& entry, cocos2d::Image& image, std::string* holder = nullptr) {
        std::vector<std::string> names;
        for (const auto& a : archives()) names.push_back(a.substr(a.rfind('/') + 1));
        std::string a = archiveHolding(entry, names);
        if (a.empty()) return false;
        if (holder) *holder = a;
        auto bytes = readEntry(a, entry);
        return image.initWithImageData(bytes.data(), ssize_t(bytes.size()));
    }
};

const std::vector<std::string> kLoadingArchives = {"player.dat", "npcs.dat",  "materials.dat",
                                                   "musicom.dat", "interface.dat", "fxs.dat",
                                                   "plimbo.dat", "assets.dat", "divers.dat"};

} // namespace

TEST_F(ContentTree, EveryArchiveOpensAndHoldsDecodablePictures) {
    auto list = archives();
    ASSERT_FALSE(list.empty()) << "no archive in the run folder";
    for (const auto& a : list) {
        auto entries = archiveEntries(a);
        EXPECT_FALSE(entries.empty()) << a << " does not open or is empty";
        for (const auto& e : entries) {
            auto bytes = readEntry(a.substr(a.rfind('/') + 1), e);
            cocos2d::Image image;
            EXPECT_TRUE(!bytes.empty() && image.initWithImageData(bytes.data(), ssize_t(bytes.size())))
                << e << " in " << a;
        }
    }
}

TEST_F(ContentTree, FramesLieInsideTheirPictureAndAnimationsAreWhole) {
    auto sheets = sheetNames();
    ASSERT_FALSE(sheets.empty());
    for (const auto& sheet : sheets) {
        FrameList list = readFrameList(sheet);
        ASSERT_FALSE(list.frames.empty()) << sheet;
        EXPECT_EQ(list.picture, sheet + ".png");
        cocos2d::Image image;
        ASSERT_TRUE(decode(list.picture, image)) << list.picture << " is in no archive";
        for (const auto& [name, r] : list.frames) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= image.getWidth() &&
                        r.y + r.h <= image.getHeight())
                << name << " of " << sheet;
            // The game keeps frame names between 4 and 43 characters.
            EXPECT_TRUE(name.size() >= 4 && name.size() <= 43) << name;
        }
        for (const auto& [anim, indexes] : animations(list)) {
            for (size_t i = 0; i < indexes.size(); ++i)
                EXPECT_EQ(indexes[i], int(i)) << anim << " of " << sheet << " has a gap or does not start at 0";
            if (indexes.size() < 2) continue;
            // An animation shows movement: not every frame is the same picture.
            auto pixels = [&](int i) {
                const FrameRect& r = list.frames.at(anim + (i < 10 ? "_000" : "_00") + std::to_string(i) + ".png");
                std::vector<unsigned char> out;
                for (int y = 0; y < r.h; ++y) {
                    const unsigned char* row = image.getData() + (size_t(r.y + y) * image.getWidth() + r.x) * 4;
                    out.insert(out.end(), row, row + r.w * 4);
                }
                return out;
            };
            auto first = pixels(0);
            bool moves = false;
            for (size_t i = 1; i < indexes.size() && !moves; ++i) moves = pixels(int(i)) != first;
            EXPECT_TRUE(moves) << anim << " of " << sheet << " never changes";
        }
    }
}

TEST_F(ContentTree, EverythingAGameRunPreloadsIsThere) {
    const std::vector<std::string> sheets = {
        "uiSpriteSheet", "ui_musicom", "materialsSpriteSheet", "fxsSpriteSheet", "lightsSpriteSheet",
        "blueSpriteSheet", "playerSpriteSheet", "luciole", "plimbo", "nuties", "froggs", "sapins", "lizies",
        "explorers", "blobzs", "bats", "crows", "ghosts", "fishes", "heads", "bigcrystals", "icetowers", "hornets",
        "icehornets", "crobzs", "spiders", "watersnakes", "firesnakes", "redmouths", "magmaflowers",
        "deathflowers", "fieldfrogus", "fishkids", "blueknights", "redknights", "fishmans", "fishmans2", "goblins",
        "goblins2", "knights", "knights2", "lizards", "lizards2", "wizards", "wizards2", "gargoles", "skullshells",
        "skullshells2", "acidfrogus", "flyingblobs"};
    std::vector<std::string> anims = {
        "ame", "ame_stars", "coffres_open", "miniame", "key", "spark1", "lifeorbsmall", "lifeorb", "lifeup",
        "door_metal", "door_basic", "door_boss", "door_lock_ice", "door_spike_lock", "door_spike_unlock",
        "waterground1", "waterground2", "waterwall1", "waterwall2", "waterwall_top", "waterwall_foot",
        "waterwall_middle", "projectile", "death_big", "death_medium", "death_small", "waterimpact", "hitmonstre",
        "dash", "neutralimpact", "walljump", "fog", "fog2", "bloc_up", "bloc_down", "bloc_fall", "bloc_fallon",
        "bluebloc_on", "bluebloc_off", "greenbloc_on", "greenbloc_off", "redbloc_on", "redbloc_off",
        "yellowbloc_on", "yellowbloc_off", "bloc_spike_lock", "bloc_spike_unlock", "frost_flower", "fire_flower",
        "lazerball", "firehole", "lavabook_open", "snowbook_open", "swampbook_open", "forestbook_open"};
    for (int i = 1; i <= 8; ++i) {
        anims.push_back("bille" + std::to_string(i));
        anims.push_back("calo" + std::to_string(i));
    }
    std::set<std::string> loadedFrames;
    for (const auto& sheet : sheets) {
        // The frame list by lookup, the picture in one of the archives the loading screen searches:
        // a missing one would keep the loading screen waiting for ever.
        EXPECT_TRUE(cocos2d::FileUtils::getInstance()->isFileExist(sheet + ".plist")) << sheet;
        EXPECT_NE(archiveHolding(sheet + ".png", kLoadingArchives), "") << sheet << ".png";
        for (const auto& [name, r] : readFrameList(sheet).frames) loadedFrames.insert(name);
    }
    for (const auto& a : anims)
        EXPECT_TRUE(loadedFrames.count(a + "_0000.png") || loadedFrames.count(a + "_0001.png")) << a;
}

TEST_F(ContentTree, HeroineSheetHasEveryAnimationWithTheFramesItsTimingNeeds) {
    const char* names[] = {
        "player_stand", "player_marche", "player_run", "player_crouchwalk", "player_jump", "player_zenith",
        "player_fall", "player_doublejumpfall", "player_doublejump", "player_mid", "player_crouch", "player_straff",
        "player_hitup", "player_hitup2", "player_hitup3", "player_hitcrouch", "player_jumpattack", "player_hitjump",
        "player_hitfall", "player_straffattack", "player_hitdash", "player_vigorattack", "player_crouchvigorattack",
        "player_vigorattackjump", "player_vigor_straffattack", "player_damage", "player_fallhard",
        "player_preclimb", "player_climb", "player_climbstay", "player_push", "player_rodeo", "player_rodeohit",
        "player_slide", "player_turn1", "player_out", "player_in", "player_look", "player_openchest",
        "player_death", "player_musicom", "player_fear", "player_equip", "player_play", "player_turnunequip"};
    // Frame indexes the heroine's code waits for (steps, sword windows, the chest show, the fall loop).
    const std::map<std::string, int> minimum = {
        {"player_openchest", 32}, {"player_marche", 11}, {"player_run", 6}, {"player_hitdash", 17},
        {"player_fall", 4}, {"player_hitup", 6}, {"player_hitup2", 6}, {"player_hitup3", 6},
        {"player_jumpattack", 6}, {"player_hitcrouch", 6}, {"player_vigorattack", 6},
        {"player_crouchvigorattack", 6}, {"player_vigorattackjump", 6}, {"player_vigor_straffattack", 6}};
    FrameList list = readFrameList("playerSpriteSheet");
    auto anims = animations(list);
    for (const char* n : names) {
        ASSERT_TRUE(anims.count(n)) << n;
        auto m = minimum.find(n);
        if (m != minimum.end()) {
            EXPECT_GE(int(anims[n].size()), m->second) << n;
        }
    }
    EXPECT_TRUE(list.frames.count("bouee_0000.png"));

    // Twelve equipment repaints share the sheet's frame list, so they share its size.
    cocos2d::Image sheet;
    ASSERT_TRUE(decode("playerSpriteSheet.png", sheet));
    for (int t = 0; t <= 3; ++t)
        for (int s = 0; s <= 2; ++s) {
            std::string name = "playerSpriteSheet_armor" + std::to_string(t) + "_sword" + std::to_string(s) + ".png";
            cocos2d::Image image;
            std::string holder;
            ASSERT_TRUE(decode(name, image, &holder)) << name;
            EXPECT_NE(holder.find("player.dat"), std::string::npos) << name;
            EXPECT_EQ(image.getWidth(), sheet.getWidth()) << name;
            EXPECT_EQ(image.getHeight(), sheet.getHeight()) << name;
        }
}

TEST_F(ContentTree, SharedSinglePicturesAreInTheirArchives) {
    for (const char* p : {"WhiteBackground.png", "lightBlend2.png"}) EXPECT_FALSE(readEntry("divers.dat", p).empty()) << p;
}

TEST_F(ContentTree, TheStartBeamsRaysCarryOnTheirWhiteStripDownToTheFloor) {
    // Each ray of the start point's beam has the white strip stretched over its own width standing
    // on its top row: that row must be lit evenly in the strip's colour, or the beam shows a hard
    // cut where the strip ends. The ray's foot stands on the floor: lit as brightly as its top, or
    // the beam reads as hanging in the air.
    FrameList list = readFrameList("materialsSpriteSheet");
    cocos2d::Image sheet, strip;
    ASSERT_TRUE(decode(list.picture, sheet));
    ASSERT_TRUE(decode("WhiteBackground.png", strip));
    const unsigned char* stripPixel = strip.getData();
    for (const char* ray : {"lumiere0.png", "lumiere1.png", "lumiere2.png"}) {
        ASSERT_TRUE(list.frames.count(ray)) << ray;
        const FrameRect& r = list.frames.at(ray);
        auto pixel = [&](int x, int y) {
            return sheet.getData() + (size_t(r.y + y) * sheet.getWidth() + r.x + x) * 4;
        };
        const unsigned char topAlpha = pixel(0, 0)[3];
        EXPECT_GT(topAlpha, 200) << ray;
        for (int x = 0; x < r.w; ++x) {
            EXPECT_EQ(pixel(x, 0)[3], topAlpha) << ray << " column " << x;
            EXPECT_TRUE(std::equal(pixel(x, 0), pixel(x, 0) + 3, stripPixel)) << ray << " column " << x;
            EXPECT_EQ(pixel(x, r.h - 1)[3], topAlpha) << ray << " foot, column " << x;
        }
    }
}

TEST_F(ContentTree, HerFeetStandOnTheBottomOfHerColliderInEveryGroundPose) {
    // Her frames are drawn centred on her node; the standing collider (32 tall) and the crouched
    // one (22 tall) have their centres 8 and 13 below the node, so both end 24 below it. The lowest
    // opaque row of every frame she shows on the ground must be that line, or she floats or sinks.
    // The house's opening draws some poses lower than her node: those stand as many rows higher.
    FrameList list = readFrameList("playerSpriteSheet");
    cocos2d::Image sheet;
    ASSERT_TRUE(decode(list.picture, sheet));
    const int colliderBottomBelowNode = 24;
    struct Pose {
        const char* anim;
        bool everyFrame;  // false: a run, whose strides leave the ground between landings, or a
                          // pose that bobs as she plays
        int drawnLower = 0;
    };
    for (const Pose& pose : {Pose{"player_stand", true}, Pose{"player_marche", true}, Pose{"player_crouch", true},
                             Pose{"player_crouchwalk", true}, Pose{"player_push", true}, Pose{"player_look", true},
                             Pose{"player_run", false},
                             // seated with the pad, backing away, taking up her sword
                             Pose{"player_play", false, 5}, Pose{"player_fear", true, 5},
                             Pose{"player_equip", false, 1}}) {
        auto frames = animations(list)[pose.anim];
        ASSERT_FALSE(frames.empty()) << pose.anim;
        int landed = 0;
        for (int i : frames) {
            const FrameRect& r =
                list.frames.at(std::string(pose.anim) + (i < 10 ? "_000" : "_00") + std::to_string(i) + ".png");
            int lowest = -1;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    if (sheet.getData()[(size_t(r.y + y) * sheet.getWidth() + r.x + x) * 4 + 3] != 0) lowest = y;
            const int floorRow = r.h / 2 + colliderBottomBelowNode - 1 - pose.drawnLower;
            EXPECT_LE(lowest, floorRow) << pose.anim << " frame " << i << " sinks into the floor";
            if (pose.everyFrame) {
                EXPECT_EQ(lowest, floorRow) << pose.anim << " frame " << i << " floats";
            }
            landed += lowest == floorRow;
        }
        EXPECT_GE(landed, 2) << pose.anim;
    }
}

TEST_F(ContentTree, ABlobIsDrawnNoTallerThanItsHitBox) {
    // A blob's frames are centred on its node; its hit box spans 12 to 2 below the node, the rows
    // 14 to 23 of its 24-row frame. Drawn taller, it looks as if her standing swing passes through
    // it. On the ground it stands on the floor line, row 23.
    FrameList list = readFrameList("blobzs");
    cocos2d::Image sheet;
    ASSERT_TRUE(decode(list.picture, sheet));
    const int hitBoxTopRow = 14, floorRow = 23;
    int checked = 0;
    for (const auto& [anim, frames] : animations(list)) {
        if (anim.rfind("acidblob_", 0) != 0 && anim.rfind("darkblob_", 0) != 0) continue;
        const std::string pose = anim.substr(anim.find('_') + 1);
        const bool airborne = pose == "jump" || pose == "fall";
        for (int i : frames) {
            const FrameRect& r = list.frames.at(anim + (i < 10 ? "_000" : "_00") + std::to_string(i) + ".png");
            ASSERT_EQ(r.h, 24) << anim;
            int highest = r.h, lowest = -1;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    if (sheet.getData()[(size_t(r.y + y) * sheet.getWidth() + r.x + x) * 4 + 3] != 0) {
                        highest = std::min(highest, y);
                        lowest = y;
                    }
            EXPECT_GE(highest, hitBoxTopRow) << anim << " frame " << i << " is drawn above its hit box";
            if (!airborne) {
                // A walk's bounce may lift it by a row.
                EXPECT_GE(lowest, floorRow - 1) << anim << " frame " << i << " floats";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(ContentTree, LevelSelectionGlowFramesTheThumbnailWithoutHidingIt) {
    // The glow is drawn over the chosen zone's thumbnail and name, at the same centre: it may only
    // ring the thumbnail.
    auto* files = cocos2d::FileUtils::getInstance();
    cocos2d::Image glow, thumbnail;
    ASSERT_TRUE(glow.initWithImageFile(files->fullPathForFilename("level_selection_glow.png")));
    ASSERT_TRUE(thumbnail.initWithImageFile(files->fullPathForFilename("level_selection_forest.png")));
    const int w = glow.getWidth(), h = glow.getHeight();
    const int mx = (w - thumbnail.getWidth()) / 2, my = (h - thumbnail.getHeight()) / 2;
    ASSERT_GT(mx, 0);
    ASSERT_GT(my, 0);
    auto alpha = [&](int x, int y) { return glow.getData()[(size_t(y) * w + x) * 4 + 3]; };
    int covered = 0;
    for (int y = my; y < h - my; ++y)
        for (int x = mx; x < w - mx; ++x) covered += alpha(x, y) != 0;
    EXPECT_EQ(covered, 0);
    for (int x = mx; x < w - mx; x += 8) {
        EXPECT_EQ(alpha(x, 0), 255) << x;
        EXPECT_EQ(alpha(x, h - 1), 255) << x;
    }
}

TEST_F(ContentTree, ThePauseBoardIsOpaqueWhereItsCountsAreWritten) {
    cocos2d::Image image;
    ASSERT_TRUE(decode("pause.png", image));
    ASSERT_EQ(image.getDataLen(), ssize_t(image.getWidth()) * image.getHeight() * 4);
    const unsigned char* data = image.getData();
    // The label points of the counts, in the board's own coordinates (y upwards).
    const int points[][2] = {{78, 205}, {279, 206}, {220, 211}, {353, 227}, {413, 227}, {448, 218}};
    for (const auto& p : points) {
        const int row = image.getHeight() - 1 - p[1];
        EXPECT_EQ(data[(row * image.getWidth() + p[0]) * 4 + 3], 255) << p[0] << "," << p[1];
    }
}

TEST_F(ContentTree, EachPauseBoardCountHasThePictureOfWhatItCounts) {
    // The menu writes bare numbers on the board; the board's own art says what each one is. The
    // picture sits beside its count without covering the number's place.
    cocos2d::Image image;
    ASSERT_TRUE(decode("pause.png", image));
    const int w = image.getWidth(), h = image.getHeight();
    const unsigned char* data = image.getData();
    const unsigned char* body = data + ((h / 2) * w + w / 2) * 4;  // the plain panel at its centre
    auto isPanel = [&](int x, int y) {
        const unsigned char* px = data + ((h - 1 - y) * w + x) * 4;
        return px[0] == body[0] && px[1] == body[1] && px[2] == body[2];
    };
    // A picture covers part of a 10 px square around where it is expected.
    auto painted = [&](int cx, int cy) {
        int count = 0;
        for (int y = cy - 5; y < cy + 5; ++y)
            for (int x = cx - 5; x < cx + 5; ++x) count += !isPanel(x, y);
        return count >= 20;
    };
    struct Count {
        const char* what;
        int labelX, labelY;  // where the menu writes the number (the purse's first digit)
        int dx, dy;          // where its picture is, from there
    };
    const Count counts[] = {
        {"fireflies", 78, 205, -14, 0}, {"keys", 279, 206, -13, 0}, {"purse", 213, 211, -11, 0},
        {"berries", 353, 227, 0, 13},   {"bugs", 373, 227, 0, 13},  {"stars", 393, 227, 0, 13},
        {"diamonds", 413, 227, 0, 13},  {"tokens", 448, 218, 0, 14},
    };
    for (const auto& c : counts) {
        EXPECT_TRUE(painted(c.labelX + c.dx, c.labelY + c.dy)) << c.what << ": no picture beside the count";
        EXPECT_TRUE(isPanel(c.labelX, c.labelY)) << c.what << ": the count's place is painted over";
        EXPECT_TRUE(isPanel(c.labelX + 2, c.labelY + 2)) << c.what << ": the count's place is painted over";
    }
}
