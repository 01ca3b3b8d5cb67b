// The rune language's tables and its text helpers.
#include "ui/RuneLanguage.h"

#include <cctype>
#include <set>

// Holds the rune tables and the functions that read rune text. The tables share one index, so
// entry i is the same rune in each, and splitSentence() returns that index for other code to use.
// Translation works on whole words instead and never looks at single runes.
USING_NS_CC;

// The order is fixed by the other tables, the note numbers (58 + index) and the picture names
// built from these syllables. No syllable begins another, which splitSentence() depends on.
const char* const runeSyllables[RuneLetterCount] = {"ra", "ha", "u",  "o",  "ka", "da",
                                                    "i",  "e",  "za", "fa", "ta", "n"};

// Entry 4, "ka", stands at (125, 29) with z 6. The six slots at y 52 are the upper row and have
// the lowest z, 2, so the lower runes are drawn over them.
const Vec2 runeSlotPositions[RuneLetterCount] = {{53, 29},  {77, 41},  {101, 52}, {125, 52},
                                                 {125, 29}, {149, 41}, {173, 52}, {197, 52},
                                                 {197, 29}, {221, 41}, {245, 52}, {269, 52}};
const int runeSlotZ[RuneLetterCount] = {4, 4, 2, 2, 6, 4, 2, 2, 6, 4, 2, 2};

std::array<bool, RuneLetterCount> runeAvailable = {};

bool isUpperRowRune(int rune) {
    return rune == U || rune == O || rune == I || rune == E || rune == TA || rune == N;
}

// Letters gather in pending until they equal a syllable, and a blank gives -1: "kan u" becomes 4,
// 11, -1, 2. Once pending matches nothing it can only grow, so the rest is lost but the runes
// already found are returned.
std::vector<int> splitSentence(const std::string& text) {
    std::vector<int> runes;
    std::string pending;
    for (char c : text) {
        pending += c;
        if (pending == " ") {
            runes.push_back(-1);
            pending.clear();
            continue;
        }
        for (int i = 0; i < RuneLetterCount; ++i) {
            if (pending == runeSyllables[i]) {
                runes.push_back(i);
                pending.clear();
                break;
            }
        }
    }
    if (!pending.empty()) {
        // A typo or a capital letter in a map's text cuts the sentence short; say so once per text,
        // so the data can be mended.
        static std::set<std::string> reported;
        if (reported.insert(text).second)
            log("rune text \"%s\": \"%s\" is no rune syllable, the rest of the text is dropped", text.c_str(),
                pending.c_str());
    }
    return runes;
}

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Cuts at single blanks: "ra u" gives "ra" and "u". Two blanks in a row give an empty word between
// them, and an empty sentence gives no words.
std::vector<std::string> sentenceWords(const std::string& sentence) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < sentence.size(); ++i) {
        const bool last = i + 1 == sentence.size();
        if (sentence[i] != ' ' && !last) {
            word += sentence[i];
            continue;
        }
        if (last) word += sentence[i];
        words.push_back(word);
        word.clear();
    }
    return words;
}

std::string translateSentence(const std::string& sentence, const ValueMap& lexicon) {
    std::string result;
    const std::vector<std::string> words = sentenceWords(sentence);
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) result += ' ';
        auto found = lexicon.find(words[i]);
        // A word the lexicon lacks is kept as written, so the line never loses a word.
        result += found != lexicon.end() ? found->second.asString() : words[i];
    }
    return result;
}

namespace {

// Lower- and upper-case second bytes of the two-byte letters that start with 0xC3.
const unsigned char kAccentedLetters[][2] = {
    {0xA9, 0x89}, {0xA8, 0x88}, {0xAA, 0x8A}, {0xAB, 0x8B}, {0xA0, 0x80}, {0xA2, 0x82},
    {0xA5, 0x85}, {0xA1, 0x81}, {0xA6, 0x86}, {0xB8, 0x98}, {0xAE, 0x8E}, {0xAF, 0x8F},
    {0xAC, 0x8C}, {0xAD, 0x8D}, {0xB4, 0x94}, {0xB6, 0x96}, {0xB2, 0x92}, {0xB3, 0x93},
    {0xBB, 0x9B}, {0xB9, 0x99}, {0xBC, 0x9C}, {0xBA, 0x9A}};

} // namespace

std::string capitaliseFirstLetter(const std::string& text) {
    if (text.empty()) return text;
    std::string out = text;
    // As a signed char, a byte from 0x80 up would be negative, which toupper() must not get and
    // which would never equal 0xC3.
    const unsigned char first = static_cast<unsigned char>(out[0]);
    if (first < 0x80 && std::toupper(first) != first) {
        out[0] = static_cast<char>(std::toupper(first));
        return out;
    }
    // Only the second byte of the pair changes, 0xA9 to 0x89 for example, so the length stays the
    // same. Letters outside the table are returned unchanged.
    if (out.size() >= 2 && first == 0xC3) {
        for (const auto& letter : kAccentedLetters) {
            if (static_cast<unsigned char>(out[1]) == letter[0]) {
                out[1] = static_cast<char>(letter[1]);
                break;
            }
        }
    }
    return out;
}
