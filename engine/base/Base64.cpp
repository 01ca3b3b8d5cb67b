// Standard Base64 with the RFC 4648 alphabet: one decoder, strict or lenient, and the encoder.
#include "base/Base64.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d {

namespace {

// Converts between bytes and text, three bytes to four characters. The vector decoder does all the
// parsing; the malloc overload runs it in strict mode and copies the result into a C buffer. Both
// encoders compute the length first and pass a buffer of that size to one shared routine. No state
// is kept between calls.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for alphabet characters, -1 for anything else.
int sextet(unsigned char c) {
    // The offsets mirror the order of kAlphabet, so 'T' gives 19 and 'b' gives 27. Changing one
    // without the other breaks the round trip.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool base64Decode(const unsigned char* in, size_t length, std::vector<unsigned char>& out, Base64Mode mode) {
    const bool strict = mode == Base64Mode::Strict;
    out.clear();
    if (!in) return true;
    // Room for the whole groups plus a partial one, so the appends below never reallocate: 7
    // characters reserve 6 bytes and yield at most 5.
    out.reserve(length / 4 * 3 + 3);
    unsigned int bits = 0;
    int pending = 0; // characters of the current group
    int padding = 0;
    bool valid = true;
    for (size_t i = 0; i < length && valid; ++i) {
        const unsigned char c = in[i];
        const int value = sextet(c);
        if (value >= 0) {
            if (padding > 0) {
                valid = false; // data after padding (only strict text gets past a '=')
                break;
            }
            bits = (bits << 6) | static_cast<unsigned int>(value);
            if (++pending == 4) {
                out.push_back(static_cast<unsigned char>(bits >> 16));
                out.push_back(static_cast<unsigned char>(bits >> 8));
                out.push_back(static_cast<unsigned char>(bits));
                bits = 0;
                pending = 0;
            }
        } else if (c == '=') {
            if (!strict) break;
            // Padding only completes a group of two or three characters.
            ++padding;
            // "TQ==" passes with 2 + 2. "TWFu=" fails, because its group is complete and pending
            // is back to 0.
            if (pending + padding > 4 || pending < 2) valid = false;
        } else if (strict && !isBlank(c)) {
            valid = false;
        }
    }
    // Padding once begun must be finished: "TQ=" has 2 + 1 and fails, while a bare "TQ" is
    // accepted.
    if (padding > 0 && pending + padding != 4) valid = false;
    if (pending == 1) valid = false;
    if (!valid) {
        out.clear();
        return false;
    }
    if (pending == 2) {
        // Two characters carry 12 bits, the low 4 being filler: "TQ" is 19 * 64 + 16 = 1232, and
        // 1232 >> 4 is 77, the byte 'M'.
        out.push_back(static_cast<unsigned char>(bits >> 4));
    } else if (pending == 3) {
        // Three characters carry 18 bits, the low 2 being filler: "TWE" is 79236, which gives 77
        // and, cut to a byte, 97.
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return true;
}

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    *out = nullptr;
    std::vector<unsigned char> bytes;
    if (!base64Decode(in, inLength, bytes, Base64Mode::Strict) || bytes.empty()) return 0;
    auto* result = static_cast<unsigned char*>(std::malloc(bytes.size()));
    if (!result) return 0;
    std::memcpy(result, bytes.data(), bytes.size());
    *out = result;
    return static_cast<int>(bytes.size());
}

namespace {

size_t encodedLength(size_t inLength) {
    // Rounds up to whole groups: 0 bytes need 0 characters, 1 to 3 need 4, and 4 need 8.
    return (inLength + 2) / 3 * 4;
}

// Writes the encoding of in[0..inLength) to out, which holds encodedLength(inLength) characters.
void encodeInto(const unsigned char* in, size_t inLength, char* out) {
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= inLength; i += 3) {
        unsigned int bits = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out[o++] = kAlphabet[(bits >> 18) & 63];
        out[o++] = kAlphabet[(bits >> 12) & 63];
        out[o++] = kAlphabet[(bits >> 6) & 63];
        out[o++] = kAlphabet[bits & 63];
    }
    if (i < inLength) {
        // The missing bytes count as zero bits, so the single byte 77 gives 19 and 16, written
        // "TQ==".
        unsigned int bits = in[i] << 16;
        if (i + 1 < inLength) bits |= in[i + 1] << 8;
        out[o++] = kAlphabet[(bits >> 18) & 63];
        out[o++] = kAlphabet[(bits >> 12) & 63];
        out[o++] = i + 1 < inLength ? kAlphabet[(bits >> 6) & 63] : '=';
        out[o++] = '=';
    }
}

} // namespace

int base64Encode(const unsigned char* in, unsigned int inLength, char** out) {
    *out = nullptr;
    const size_t length = encodedLength(inLength);
    // The extra character is the NUL, which the returned length leaves out.
    auto* result = static_cast<char*>(std::malloc(length + 1));
    if (!result) return 0;
    encodeInto(in, inLength, result);
    result[length] = '\0';
    *out = result;
    return static_cast<int>(length);
}

void base64Encode(const unsigned char* in, size_t length, std::string& out) {
    out.resize(encodedLength(length));
    encodeInto(in, length, out.data());
}

} // namespace cocos2d
