// Standard Base64: the RFC 4648 vectors, binary round trips, tolerated line breaks, rejects, and
// what the lenient decoding reads that the strict one refuses.
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Turns bytes into Base64 text and back and compares both directions with known results. Two small
// helpers wrap the calls that hand back an allocated buffer, copying it into a string and freeing
// it, so the tests can compare strings. The forms that write into a caller's string or vector are
// called directly, mainly to see that old contents are replaced and that the two decoding modes
// differ where they should.
USING_NS_CC;

namespace {

std::string encode(const std::string& in) {
    char* out = nullptr;
    int length = base64Encode(reinterpret_cast<const unsigned char*>(in.data()), static_cast<unsigned>(in.size()), &out);
    // Copied by the returned length before the buffer, which the caller owns, is freed.
    std::string result(out, static_cast<size_t>(length));
    std::free(out);
    return result;
}

// Decoded text, or "<failed>".
std::string decode(const std::string& in) {
    unsigned char* out = nullptr;
    int length = base64Decode(reinterpret_cast<const unsigned char*>(in.data()), static_cast<unsigned>(in.size()), &out);
    // Length 0 stands for failure here, and then there must be no buffer to free. Input that
    // decodes to no bytes looks the same, which is why the vectors skip decoding the empty text.
    if (length == 0) {
        EXPECT_EQ(out, nullptr);
        return "<failed>";
    }
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(length));
    std::free(out);
    return result;
}

TEST(Base64Test, StandardVectors) {
    // The lengths cover all three endings: two, one or no padding characters. The last row's bits
    // split into 62, 63, 62, 63, the two values written as + and /.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    // Longer than any result below, and kept across the rows so that each one overwrites the last.
    std::string reused = "text left from an earlier encoding";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(encode(c.first), c.second);
        // The string form replaces what the string held, whatever its length.
        base64Encode(reinterpret_cast<const unsigned char*>(c.first.data()), c.first.size(), reused);
        EXPECT_EQ(reused, c.second);
        if (!c.first.empty()) {
            EXPECT_EQ(decode(c.second), c.first);
        }
    }
}

TEST(Base64Test, BinaryRoundTripAndLineBreaks) {
    std::string bytes;
    // 37 is odd, so the products run through all 256 byte values. 1000 is 3 * 333 + 1, so the text
    // ends in two padding characters.
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>((i * 37) & 0xff);
    std::string text = encode(bytes);
    EXPECT_EQ(decode(text), bytes);

    std::string wrapped;
    // 76 is a multiple of 4, so these breaks fall between groups; breaks inside a group are tried
    // in the mode table below.
    for (size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";
    EXPECT_EQ(decode(wrapped), bytes);
    EXPECT_EQ(decode("Zm9v YmE"), "fooba") << "missing final padding is accepted";
}

TEST(Base64Test, RejectsWhatIsNotBase64) {
    // Padding may be left out altogether but not in part, so "Zg=" fails. A lone last character,
    // as in "Zm9vY", carries 6 bits and cannot make a byte.
    for (const char* bad : {"Zg=a", "Z", "Zm9vY", "Zg===", "=Zg=", "Zm9v!", "<plist>", "Zg==Zg==", "Zg=", "   "}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(decode(bad), "<failed>");
    }
}

TEST(Base64Test, LenientSkipsStrayCharactersStopsAtPaddingAndRefusesALoneCharacter) {
    struct Case {
        const char* text;
        Base64Mode mode;
        // Success is reported apart from the bytes, so empty text can succeed here with no output.
        bool ok;
        const char* bytes;
    };
    const Case cases[] = {
        {"QUJD", Base64Mode::Lenient, true, "ABC"},
        {"QUI=", Base64Mode::Lenient, true, "AB"},
        {"QQ==", Base64Mode::Lenient, true, "A"},
        {"QU\r\nJD\n", Base64Mode::Lenient, true, "ABC"},
        {" Q U J D ", Base64Mode::Lenient, true, "ABC"},
        {"<QU!JD>", Base64Mode::Lenient, true, "ABC"},
        // Everything after the first "=" is ignored.
        {"QQ==QUJD", Base64Mode::Lenient, true, "A"},
        {"", Base64Mode::Lenient, true, ""},
        {"Q===", Base64Mode::Lenient, false, ""},
        {"QUJDQ", Base64Mode::Lenient, false, ""},
        // The same texts read strictly.
        {"QU\r\nJD\n", Base64Mode::Strict, true, "ABC"},
        {"<QU!JD>", Base64Mode::Strict, false, ""},
        {"QQ==QUJD", Base64Mode::Strict, false, ""},
        {"", Base64Mode::Strict, true, ""},
        {"QUJDQ", Base64Mode::Strict, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.mode == Base64Mode::Strict ? " strict" : " lenient"));
        const std::string text = c.text;
        // The leftover byte shows that the output is replaced, and emptied on failure too: "QUJDQ"
        // must not leave ABC behind.
        std::vector<unsigned char> bytes = {'x'};
        EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), bytes, c.mode), c.ok);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }
}

} // namespace
