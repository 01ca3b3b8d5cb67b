// Lenient Base64 decoding for the save files, which a text editor may have wrapped.
#include "core/GameBase64.h"

namespace {

// The 6-bit value of a Base64 character, or -1 for a character outside the alphabet.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

bool decodeBase64Lenient(const unsigned char* in, size_t length, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(length / 4 * 3 + 3);
    unsigned int bits = 0;
    int count = 0; // characters taken in the current group of four
    for (size_t i = 0; i < length && in[i] != '='; ++i) {
        const int value = sextet(in[i]);
        if (value < 0) continue;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 1) {
        out.clear();
        return false;
    }
    if (count == 2) {
        out.push_back(static_cast<unsigned char>(bits >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return true;
}
