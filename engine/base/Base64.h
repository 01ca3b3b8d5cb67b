// Standard Base64 (RFC 4648 alphabet, '=' padding).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cocos2d {

// How a decoder treats what is not plain Base64.
//  Strict: blanks and line breaks between characters are skipped, the final padding may be left
//          out; any other character, misplaced padding or data after it fails the decoding.
//  Lenient: every character outside the alphabet is skipped and the text ends at the first '='
//          (for text an editor may have wrapped or marked up).
// In both, a group left with a single character cannot hold a byte and fails the decoding.
enum class Base64Mode { Strict, Lenient };

// Decodes in[0..length) into out. Returns false, with out empty, when the text fails the mode's
// rules; text with no characters decodes to nothing and succeeds.
bool base64Decode(const unsigned char* in, size_t length, std::vector<unsigned char>& out, Base64Mode mode);

// The strict decoding of in[0..inLength); *out is malloc'ed (the caller frees it). Returns the
// decoded length, or 0 with *out null when the input is not Base64 or holds no bytes.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);
// Encodes in[0..inLength) into a malloc'ed, NUL-terminated *out. Returns the encoded length.
int base64Encode(const unsigned char* in, unsigned int inLength, char** out);
// Encodes in[0..length) into out, replacing what it held (no copy through a C buffer).
void base64Encode(const unsigned char* in, size_t length, std::string& out);

} // namespace cocos2d
