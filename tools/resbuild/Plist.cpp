// Property-list values, written through the engine's property-list printer.
#include "Plist.h"

#include "platform/PlistPrinter.h"

#include <cmath>
#include <cstdio>

namespace resbuild {

Plist Plist::string(std::string s) {
    Plist p;
    p._kind = Kind::String;
    p._text = std::move(s);
    return p;
}

Plist Plist::integer(long long v) {
    Plist p;
    p._kind = Kind::Integer;
    p._text = std::to_string(v);
    return p;
}

// Nine significant digits bring a 32-bit float back unchanged, and %g drops trailing zeros: 0.5 is
// stored as "0.5" and 2.0 as "2", which the kind still marks as a real.
Plist Plist::real(double v) {
    Plist p;
    p._kind = Kind::Real;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    p._text = buf;
    return p;
}

Plist Plist::boolean(bool v) {
    Plist p;
    p._kind = Kind::Bool;
    p._bool = v;
    return p;
}

Plist Plist::array() {
    Plist p;
    p._kind = Kind::Array;
    return p;
}

// The default constructor already makes an empty dict.
Plist Plist::dict() { return Plist(); }

// Chained access such as p["a"]["b"] builds the nesting as it goes. The kind stays as it was, so
// entries added to an array or a string are not written out.
Plist& Plist::operator[](const std::string& key) { return _dict[key]; }

// Recursive: containers open, write their children and close, and the kind alone decides which
// member is read.
void Plist::write(cocos2d::PlistPrinter& out) const {
    switch (_kind) {
    case Kind::String: out.string(_text); break;
    case Kind::Integer: out.integer(_text); break;
    case Kind::Real: out.real(_text); break;
    case Kind::Bool: out.boolean(_bool); break;
    case Kind::Array:
        out.openArray();
        for (const auto& v : _array) v.write(out);
        out.closeArray();
        break;
    case Kind::Dict:
        out.openDict();
        for (const auto& [k, v] : _dict) {
            out.key(k);
            v.write(out);
        }
        out.closeDict();
        break;
    }
}

std::string Plist::toXml() const {
    cocos2d::PlistPrinter out;
    out.beginDocument();
    write(out);
    return out.endDocument();
}

} // namespace resbuild
