// A property-list value (string, integer, real, bool, array, dict) and its XML text form, the one
// the game's file utilities read and write (the engine's property-list printer makes it).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cocos2d {
class PlistPrinter;
}

namespace resbuild {

class Plist {
public:
    enum class Kind { String, Integer, Real, Bool, Array, Dict };

    Plist() : _kind(Kind::Dict) {}
    static Plist string(std::string s);
    static Plist integer(long long v);
    static Plist real(double v);
    static Plist boolean(bool v);
    static Plist array();
    static Plist dict();

    Kind kind() const { return _kind; }
    // Dict access: inserts an empty dict under a missing key.
    Plist& operator[](const std::string& key);
    void push(Plist v) { _array.push_back(std::move(v)); }
    const std::map<std::string, Plist>& entries() const { return _dict; }
    const std::vector<Plist>& items() const { return _array; }
    const std::string& text() const { return _text; }

    // The whole document; dict keys come out in byte order.
    std::string toXml() const;

private:
    void write(cocos2d::PlistPrinter& out) const;

    Kind _kind;
    std::string _text;  // the string, or the number already formatted
    bool _bool = false;
    std::vector<Plist> _array;
    std::map<std::string, Plist> _dict;
};

} // namespace resbuild
