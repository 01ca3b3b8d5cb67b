// Standard Base64 (RFC 4648 alphabet, '=' padding).
#pragma once

namespace cocos2d {

// Decodes in[0..inLength); *out is malloc'ed (the caller frees it). Returns the decoded length,
// or 0 with *out null when the input is not Base64.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);
// Encodes in[0..inLength) into a malloc'ed, NUL-terminated *out. Returns the encoded length.
int base64Encode(const unsigned char* in, unsigned int inLength, char** out);

} // namespace cocos2d
