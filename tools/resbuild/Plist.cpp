// Property-list values and their XML text.
#include "Plist.h"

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

Plist Plist::dict() { return Plist(); }

Plist& Plist::operator[](const std::string& key) { return _dict[key]; }

std::string xmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

void Plist::write(std::string& out, int depth) const {
    std::string pad(size_t(depth), '\t');
    switch (_kind) {
    case Kind::String: out += pad + "<string>" + xmlEscape(_text) + "</string>\n"; break;
    case Kind::Integer: out += pad + "<integer>" + _text + "</integer>\n"; break;
    case Kind::Real: out += pad + "<real>" + _text + "</real>\n"; break;
    case Kind::Bool: out += pad + (_bool ? "<true/>\n" : "<false/>\n"); break;
    case Kind::Array:
        if (_array.empty()) {
            out += pad + "<array/>\n";
            break;
        }
        out += pad + "<array>\n";
        for (const auto& v : _array) v.write(out, depth + 1);
        out += pad + "</array>\n";
        break;
    case Kind::Dict:
        if (_dict.empty()) {
            out += pad + "<dict/>\n";
            break;
        }
        out += pad + "<dict>\n";
        for (const auto& [k, v] : _dict) {
            out += pad + "\t<key>" + xmlEscape(k) + "</key>\n";
            v.write(out, depth + 1);
        }
        out += pad + "</dict>\n";
        break;
    }
}

std::string Plist::toXml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

} // namespace resbuild
