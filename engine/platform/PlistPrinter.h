// The XML text of a property list: the declaration and document type, then one value per line,
// indented with tabs, written straight into one growing string. Both the engine's writer and the
// resource builder drive it, so every property list the project writes has one form.
//
// Text is escaped so that it reads back as written: & < > as entities, text made only of blanks and
// the control characters other than tab and newline as character references (XML readers drop
// blank-only text and fold carriage returns), NUL left out (XML has no form for it).
//
// Stands alone, so the resource builder can compile it without the engine library.
#pragma once

#include <string>
#include <string_view>

namespace cocos2d {

class PlistPrinter final {
public:
    // The declaration, the document type and the opening <plist>, written into `buffer` (its text
    // is dropped, its room kept, so a caller that writes again and again can hand it back).
    void beginDocument(std::string buffer = {});
    // The closing </plist>, then the whole text.
    std::string endDocument();

    // A container with nothing written between open and close comes out as <dict/> or <array/>.
    void openDict() { open("dict"); }
    void closeDict() { close("dict"); }
    void openArray() { open("array"); }
    void closeArray() { close("array"); }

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

private:
    // A new line at the current depth; the dict under <plist> starts at the margin.
    void startLine();
    // Ends an opening tag left open in case its element stays empty.
    void sealOpenTag();
    void open(const char* name);
    void close(const char* name);
    void element(const char* name, std::string_view text);

    std::string _out;
    int _depth = 0;
    bool _tagOpen = false; // "<name" written, waiting for ">" or "/>"
};

} // namespace cocos2d
