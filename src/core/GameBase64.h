// The save files' Base64 reader: tolerant of line breaks and stray characters.
#pragma once

#include <cstddef>
#include <vector>

// Decodes standard Base64, skipping every character outside its alphabet and stopping at the
// first "=". A group left with a single character (before "=" or at the end) cannot hold a byte:
// the whole decoding fails then. Returns false, with out empty, on failure.
bool decodeBase64Lenient(const unsigned char* in, size_t length, std::vector<unsigned char>& out);
