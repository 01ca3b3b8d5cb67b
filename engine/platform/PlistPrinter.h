// The XML text of a property list, written through tinyxml2's printer: the declaration and
// document type, then one value per line, indented with tabs. Both the engine's writer and the
// resource builder drive it, so every property list the project writes has one form.
//
// Text is escaped so that it reads back as written: & < > as entities, text made only of blanks and
// the control characters other than tab and newline as character references (XML readers drop
// blank-only text and fold carriage returns), NUL left out (XML has no form for it).
//
// Stands alone on tinyxml2, so the resource builder can compile it without the engine library.
#pragma once

#include <tinyxml2.h>

#include <string>
#include <string_view>

namespace cocos2d {

class PlistPrinter final : public tinyxml2::XMLPrinter {
public:
    PlistPrinter();

    // The declaration, the document type and the opening <plist>.
    void beginDocument();
    // The closing </plist>, then the whole text.
    std::string endDocument();

    // A container with nothing written between open and close comes out as <dict/> or <array/>.
    void openDict() { OpenElement("dict"); }
    void closeDict() { CloseElement(); }
    void openArray() { OpenElement("array"); }
    void closeArray() { CloseElement(); }

    void key(std::string_view text) { element("key", text); }
    void string(std::string_view text) { element("string", text); }
    void integer(long long value);
    // The shortest text that reads back as the same number.
    void real(float value);
    void real(double value);
    // Numbers formatted by the caller.
    void integer(std::string_view text) { element("integer", text); }
    void real(std::string_view text) { element("real", text); }
    void boolean(bool value);

protected:
    // One tab a level; the dict under <plist> starts at the margin.
    void PrintSpace(int depth) override;

private:
    void element(const char* name, std::string_view text);

    std::string _escaped; // reused, so a value costs no allocation once it has grown
};

} // namespace cocos2d
