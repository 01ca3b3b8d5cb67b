// Rune sentences as text: splitting into runes, translating word by word, capitalising.
#include "ui/RuneLanguage.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

TEST(RuneLanguageTest, SentencesSplitIntoRunesAndBlanks) {
    const struct {
        const char* text;
        std::vector<int> runes;
    } cases[] = {
        {"iza", {I, ZA}},
        {"tafa", {TA, FA}},
        {"iza tafa", {I, ZA, -1, TA, FA}},
        {"raha ukao", {RA, HA, -1, U, KA, O}},
        {"dan ", {DA, N, -1}},
        {"  ", {-1, -1}},
        {"", {}},
        // A character that never forms a syllable swallows the rest of the text.
        {"iza.", {I, ZA}},
        {"Iza", {}},
        {"raxha", {RA}},
        {"ra9 iza", {RA}},
        // A letter that starts no syllable but is left over at the end is dropped.
        {"ik", {I}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitSentence(c.text), c.runes) << '"' << c.text << '"';
}

TEST(RuneLanguageTest, ATextWithAStrayCharacterIsReportedOnce) {
    testing::internal::CaptureStderr();
    splitSentence("tadai Iza datan");
    splitSentence("tadai Iza datan");
    splitSentence("tadai iza datan");
    const std::string logged = testing::internal::GetCapturedStderr();
    const std::string report = "rune text \"tadai Iza datan\"";
    ASSERT_NE(logged.find(report), std::string::npos) << logged;
    EXPECT_EQ(logged.find(report, logged.find(report) + 1), std::string::npos) << logged;
    EXPECT_EQ(logged.find("tadai iza datan"), std::string::npos);
}

TEST(RuneLanguageTest, TranslationGoesWordByWordAndKeepsUnknownWords) {
    const ValueMap lexicon{{"iza", Value("yes")}, {"tafa", Value("friend")}, {"tadai", Value("hello")}};
    const struct {
        const char* sentence;
        const char* line;
    } cases[] = {
        {"iza", "yes"},
        {"tadai tafa", "hello friend"},
        {"iza raha", "yes raha"},
        {"iza  tafa", "yes  friend"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translateSentence(c.sentence, lexicon), c.line) << '"' << c.sentence << '"';
}

TEST(RuneLanguageTest, FirstLetterIsCapitalisedInAsciiAndAccentedLatin) {
    const struct {
        const char* text;
        const char* capitalised;
    } cases[] = {
        {"hello friend", "Hello friend"},
        {"Hello", "Hello"},
        {"\xC3\xA9t\xC3\xA9 chaud", "\xC3\x89t\xC3\xA9 chaud"}, // été -> Été, the rest unchanged
        {"\xC3\xBC"
         "ber",
         "\xC3\x9C"
         "ber"}, // über -> Über
        {"\xC3\xA7"
         "a",
         "\xC3\xA7"
         "a"},                                    // ça: not in the table
        {"\xD0\xB4\xD0\xB0", "\xD0\xB4\xD0\xB0"}, // Cyrillic: unchanged
        {"9 lives", "9 lives"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capitaliseFirstLetter(c.text), c.capitalised) << c.text;
}

} // namespace
