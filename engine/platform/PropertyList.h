// The XML property-list form of Values: the reader (a plain-form reader, else tinyxml2) and the writer.
//
// Reading: dict -> ValueMap, array -> ValueVector, string/date/data -> Value(std::string) of the
// element's text, integer -> Value(int) (values beyond the int range saturate), real ->
// Value(double), true/false -> Value(bool). Within a dict the last of two equal keys wins.
// Malformed, truncated or non-property-list input gives an empty result and one log line.
//
// Writing: INTEGER and BYTE -> integer, FLOAT and DOUBLE -> real in the shortest form that reads
// back to the same number (a FLOAT therefore reads back as a DOUBLE with the same asFloat),
// BOOLEAN -> true/false, STRING -> string, VECTOR -> array, MAP -> dict with its keys sorted so
// the output does not depend on hash order. Null values and int-keyed maps have no property-list
// form and are left out (a null entry reads as empty anyway).
#pragma once

#include "base/Value.h"

#include <cstddef>
#include <string>

namespace cocos2d {

class PropertyList final {
public:
    // The top-level dict of a property list; `source` names the file in the log line.
    static ValueMap readMap(const char* data, size_t size, const std::string& source);
    // The top-level array of a property list.
    static ValueVector readVector(const char* data, size_t size, const std::string& source);
    // The same two through a whole tinyxml2 document. readMap and readVector read the plain form
    // our tools and writer produce without one (the two below), and hand any other input to these.
    static ValueMap readMapWithDocument(const char* data, size_t size, const std::string& source);
    static ValueVector readVectorWithDocument(const char* data, size_t size, const std::string& source);
    // The plain form alone, straight into Values; false (nothing logged, `out` untouched) for any
    // other input, valid or not, which only the document readers judge.
    static bool readPlainMap(const char* data, size_t size, ValueMap& out);
    static bool readPlainVector(const char* data, size_t size, ValueVector& out);
    // The whole document: XML declaration, document type, one top-level dict.
    static std::string write(const ValueMap& dict);
    // The same text, written into `into` in place of what it held, reusing its room.
    static void write(const ValueMap& dict, std::string& into);
};

} // namespace cocos2d
