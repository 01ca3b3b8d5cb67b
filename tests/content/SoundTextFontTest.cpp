// Sounds, language texts and fonts of the built tree, found the way the game finds them.
#include "ResourceTree.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace restest;

namespace {

// Checks sounds, texts and fonts by looking them up through the engine and then examining their
// bytes or values. The fixture gives each test a new FileUtils with the game's folders and
// destroys it afterwards, so no cached path passes from one test to the next. The name tables are
// the reference for sounds and languages, and the English text file is the reference for the other
// languages. Bitmap fonts come out of an archive through readEntry, while the other files are
// resolved by name.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override { useGameLookup(); }
    void TearDown() override { cocos2d::FileUtils::destroyInstance(); }
};

// The game's effect and music tables: ids are positions, files are name + ".wav" / ".ogg".
const char* const kEffects[] = {
    "musicom_cursor", "newgame", "validate", "cancel", "save", "player_attaque", "player_dashattaque",
    "player_fallimpact", "player_jump", "player_doublejump", "player_step1", "player_step2", "player_step3",
    "player_step4", "player_swordimpact", "player_waterimpact", "player_getitem", "player_getlife",
    "player_getsoul", "player_getmarble1", "player_getmarble2", "player_getmarble3", "player_getmarble4",
    "player_ouch", "player_death", "player_rodeo", "marble1", "marble2", "marble3", "marble4", "player_jarcrush",
    "openchest", "openmusicomchest", "specialdoor_open", "metaldoor_close", "metaldoor_open", "wooddoor_close",
    "wooddoor_open", "unlock", "teleport_in", "teleport_out", "openbook", "player_hitmonster",
    "player_monsterdie", "blob_jump", "blob_shoot", "blob_fallimpact", "impact1", "monster_shoot", "frog_attack",
    "monster_spark", "sword_swing", "fire", "musicom_open", "musicom_close", "musicom_shatter", "musicom_enigma",
    "musicom_rune_back", "musicom_rune_ra", "musicom_rune_ha", "musicom_rune_u", "musicom_rune_o",
    "musicom_rune_ka", "musicom_rune_da", "musicom_rune_i", "musicom_rune_e", "musicom_rune_za",
    "musicom_rune_fa", "musicom_rune_ta", "musicom_rune_n", "indice", "guardian_mad", "guardian_punchimpact",
    "guardian_scream", "guardian_talk", "guardian_punchimpact2", "hitboss", "anguis_lol", "vivazed_ballimpact",
    "vivazed_ballshoot", "vivazed_bolt", "vivazed_charge", "vivazed_hurt", "vivazed_inout", "vivazed_magic",
    "vivazed_scream", "vivazed_wave", "tv_on", "tv_off", "enter_pause", "cancel_pause", "enterworld"};
const char* const kMusic[] = {
    "x-MagmaPalace", "x-WaterPalace", "x-EarthPalace", "x-IcePalace", "x-Forest", "x-Cave", "x-EggRoom",
    "x-GetEgg", "x-Snow", "x-Battle", "x-Return", "x-Home", "x-Morning", "x-Books", "x-Garden", "x-Garden2",
    "x-Swamp", "x-Volcano", "x-Volcanocave", "x-Shop", "x-RetroIntro", "x-BeforeBattle", "x-AnguisBattle",
    "x-LastBattle", "x-Room"};
const char* const kLanguages[] = {"en", "fr", "esp", "ita", "ger", "prt", "bra", "sw", "no",
                                  "da", "fi", "po", "tk", "ru", "zh", "kor", "jp"};

// Reads four bytes, lowest first: 44 AC 00 00 in hex gives 44100. The casts to uint8_t keep bytes
// above 127 from being sign-extended. The caller makes sure that at + 3 is inside the string.
uint32_t le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

} // namespace

TEST_F(ContentFiles, EveryEffectIsAShortPcmWaveAndEveryMusicAnOggStream) {
    // Since ids are positions, a name dropped or added by accident would shift the ids after it;
    // the fixed counts stop that at compile time.
    static_assert(sizeof kEffects / sizeof *kEffects == 92, "the effect table has 92 names");
    static_assert(sizeof kMusic / sizeof *kMusic == 25, "the music table has 25 names");
    auto* fu = cocos2d::FileUtils::getInstance();
    for (const char* name : kEffects) {
        std::string path = fu->fullPathForFilename(std::string(name) + ".wav");
        ASSERT_NE(path, "") << name;
        std::string wav = fu->getStringFromFile(path);
        // The plain RIFF header takes 44 bytes. Checking the size first keeps the fixed offsets
        // below in range and demands at least one byte of sound.
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // The form type and the first chunk's id are checked together: only with "fmt " in this
        // spot do offsets 24, 34 and 40 mean what the next checks take them for.
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(wav, 24), 44100u) << name;                  // sample rate
        EXPECT_EQ(uint8_t(wav[34]), 16) << name;                    // bits per sample
        // A file of 1044 bytes must state 1000 here. A further chunk before or after the samples
        // would break the equality.
        EXPECT_EQ(le32(wav, 40), wav.size() - 44) << name;          // data chunk fills the file
    }
    for (const char* name : kMusic) {
        std::string path = fu->fullPathForFilename(std::string(name) + ".ogg");
        ASSERT_NE(path, "") << name;
        std::string ogg = fu->getStringFromFile(path);
        ASSERT_GT(ogg.size(), 64u) << name;
        EXPECT_EQ(ogg.substr(0, 4), "OggS") << name;
        // The codec name stands in the stream's first header packet, which tells Vorbis from other
        // codecs in an Ogg container. The audio itself is not decoded.
        EXPECT_NE(ogg.find("vorbis"), std::string::npos) << name;
    }
}

TEST_F(ContentFiles, EveryLanguageFileHasEveryTextOfTheEnglishOne) {
    auto* fu = cocos2d::FileUtils::getInstance();
    cocos2d::ValueMap en = fu->getValueMapFromFile("textes-en.plist");
    // With an empty reference the loops below would compare nothing and pass.
    ASSERT_FALSE(en.empty());
    // Texts the start of a game run and a map change cannot do without.
    EXPECT_EQ(en["Menus"].asValueMap()["loading..."].asString(), "loading...");
    EXPECT_NE(en["MapsName"].asValueMap()["maison"].asString(), "");
    for (const char* section : {"Menus", "MapsName", "NewTips", "Lexicom", "Intro"})
        EXPECT_EQ(en.count(section), 1u) << section;
    for (const char* code : kLanguages) {
        // Each key of the English file must have a non-empty text here; keys that only the other
        // language has go unnoticed.
        cocos2d::ValueMap texts = fu->getValueMapFromFile(std::string("textes-") + code + ".plist");
        for (auto& [section, keys] : en)
            for (auto& [key, value] : keys.asValueMap())
                EXPECT_NE(texts[section].asValueMap()[key].asString(), "") << code << " " << section << " " << key;
    }
    // A copy of the English texts would satisfy the loop above, so one known French word shows
    // that the file is translated.
    EXPECT_EQ(fu->getValueMapFromFile("textes-fr.plist")["Menus"].asValueMap()["Continue"].asString(), "Continuer");
}

TEST_F(ContentFiles, PixelFontsHaveTheGlyphGridAndTrueTypeFontsAreFound) {
    struct Sheet {
        const char* name;
        int cellW, cellH;
    } sheets[] = {{"font_pxart2.png", 9, 14}, {"font_pxart1.png", 9, 14}, {"font.png", 18, 28}};
    for (const auto& s : sheets) {
        auto bytes = readEntry("fonts.dat", s.name);
        cocos2d::Image image;
        // The emptiness test comes first so that the decoder is never given an empty buffer.
        ASSERT_TRUE(!bytes.empty() && image.initWithImageData(bytes.data(), ssize_t(bytes.size()))) << s.name;
        // The sheet holds 24 by 6 cells: 432 by 168 pixels for font.png and 216 by 84 for the two
        // smaller fonts.
        EXPECT_EQ(image.getWidth(), 24 * s.cellW) << s.name;
        EXPECT_EQ(image.getHeight(), 6 * s.cellH) << s.name;
        // Cell 29 is "A": drawn. Cell 24 is a blank: empty.
        auto cellInk = [&](int glyph) {
            // Glyphs count along the rows: 29 is column 5 of row 1, which in font.png starts at
            // pixel 90,28.
            int cx = glyph % 24 * s.cellW, cy = glyph / 24 * s.cellH, ink = 0;
            // Ink is a pixel with any opacity: the index takes four bytes per pixel and reads the
            // fourth, alpha.
            for (int y = cy; y < cy + s.cellH; ++y)
                for (int x = cx; x < cx + s.cellW; ++x) ink += image.getData()[(size_t(y) * image.getWidth() + x) * 4 + 3] > 0;
            return ink;
        };
        EXPECT_GT(cellInk(29), 0) << s.name;
        EXPECT_EQ(cellInk(24), 0) << s.name;
    }
    for (const char* ttf : {"arialuni.ttf", "Pixel.ttf"}) {
        std::string path = cocos2d::FileUtils::getInstance()->fullPathForFilename(ttf);
        ASSERT_NE(path, "") << ttf;
        std::string head = cocos2d::FileUtils::getInstance()->getStringFromFile(path).substr(0, 4);
        // TrueType outlines open with these four version bytes. The explicit length is needed
        // because a string made from the literal alone would end at its first zero byte.
        EXPECT_EQ(head, std::string("\0\1\0\0", 4)) << ttf;
    }
}
