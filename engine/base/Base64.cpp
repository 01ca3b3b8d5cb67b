// Standard Base64 with the RFC 4648 alphabet. The decoder accepts line breaks and blanks between
// groups (as mail and editors insert them) and missing final padding; anything else is rejected.
#include "base/Base64.h"

#include <cstdlib>

namespace cocos2d {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for alphabet characters, -1 for blanks, -2 for '=', -3 for anything else.
int classify(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return -1;
    if (c == '=') return -2;
    return -3;
}

} // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    *out = nullptr;
    if (!in || inLength == 0) return 0;
    auto* result = static_cast<unsigned char*>(std::malloc(inLength / 4 * 3 + 3));
    if (!result) return 0;
    unsigned int length = 0;
    unsigned int bits = 0;
    int pending = 0; // characters of the current group
    int padding = 0;
    bool valid = true;
    for (unsigned int i = 0; i < inLength && valid; ++i) {
        int value = classify(in[i]);
        if (value == -1) continue;
        if (value == -3) {
            valid = false;
        } else if (value == -2) {
            // Padding only completes a group of two or three characters.
            ++padding;
            if (pending + padding > 4 || pending < 2) valid = false;
        } else if (padding > 0) {
            valid = false; // data after padding
        } else {
            bits = (bits << 6) | static_cast<unsigned int>(value);
            if (++pending == 4) {
                result[length++] = static_cast<unsigned char>(bits >> 16);
                result[length++] = static_cast<unsigned char>(bits >> 8);
                result[length++] = static_cast<unsigned char>(bits);
                bits = 0;
                pending = 0;
            }
        }
    }
    if (padding > 0 && pending + padding != 4) valid = false;
    if (pending == 1) valid = false;
    if (valid && pending == 2) {
        result[length++] = static_cast<unsigned char>(bits >> 4);
    } else if (valid && pending == 3) {
        result[length++] = static_cast<unsigned char>(bits >> 10);
        result[length++] = static_cast<unsigned char>(bits >> 2);
    }
    if (!valid || length == 0) {
        std::free(result);
        return 0;
    }
    *out = result;
    return static_cast<int>(length);
}

int base64Encode(const unsigned char* in, unsigned int inLength, char** out) {
    *out = nullptr;
    unsigned int length = (inLength + 2) / 3 * 4;
    auto* result = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!result) return 0;
    unsigned int o = 0;
    unsigned int i = 0;
    for (; i + 3 <= inLength; i += 3) {
        unsigned int bits = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        result[o++] = kAlphabet[(bits >> 18) & 63];
        result[o++] = kAlphabet[(bits >> 12) & 63];
        result[o++] = kAlphabet[(bits >> 6) & 63];
        result[o++] = kAlphabet[bits & 63];
    }
    if (i < inLength) {
        unsigned int bits = in[i] << 16;
        if (i + 1 < inLength) bits |= in[i + 1] << 8;
        result[o++] = kAlphabet[(bits >> 18) & 63];
        result[o++] = kAlphabet[(bits >> 12) & 63];
        result[o++] = i + 1 < inLength ? kAlphabet[(bits >> 6) & 63] : '=';
        result[o++] = '=';
    }
    result[o] = '\0';
    *out = result;
    return static_cast<int>(o);
}

} // namespace cocos2d
