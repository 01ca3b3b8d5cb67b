// The property-list printer: one element per line, tab indentation, our escaping and numbers.
#include "platform/PlistPrinter.h"

#include <algorithm>
#include <charconv>

namespace cocos2d {

namespace {

bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void appendCharacterReference(std::string& out, char c) {
    out += "&#";
    out += std::to_string(static_cast<int>(static_cast<unsigned char>(c)));
    out += ';';
}

// Most text goes out as it is: no markup characters, no controls, not blank only.
bool needsEscaping(std::string_view text) {
    bool blankOnly = !text.empty();
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '&' || c == '<' || c == '>' || (u < 0x20 && c != '\t' && c != '\n')) return true;
        blankOnly = blankOnly && isXmlBlank(c);
    }
    return blankOnly;
}

void appendEscaped(std::string& out, std::string_view text) {
    // XML readers drop text that is only blanks; as references the blanks survive.
    if (!text.empty() && std::all_of(text.begin(), text.end(), isXmlBlank)) {
        for (char c : text) appendCharacterReference(out, c);
        return;
    }
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\0': break; // XML has no form for it
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                // Carriage returns would be folded into newlines by any XML reader.
                appendCharacterReference(out, c);
            } else {
                out += c;
            }
        }
    }
}

template <class T> std::string_view shortest(char (&buffer)[64], T number) {
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), number);
    return std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
}

} // namespace

void PlistPrinter::beginDocument(std::string buffer) {
    _out = std::move(buffer);
    _out.clear();
    _out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\"";
    _depth = 1;
    _tagOpen = true;
}

std::string PlistPrinter::endDocument() {
    close("plist");
    return std::move(_out);
}

void PlistPrinter::integer(long long value) {
    char buffer[64];
    element("integer", shortest(buffer, value));
}

void PlistPrinter::real(float value) {
    char buffer[64];
    element("real", shortest(buffer, value));
}

void PlistPrinter::real(double value) {
    char buffer[64];
    element("real", shortest(buffer, value));
}

void PlistPrinter::boolean(bool value) {
    sealOpenTag();
    startLine();
    _out += value ? "<true/>" : "<false/>";
}

void PlistPrinter::startLine() {
    _out += '\n';
    if (_depth > 1) _out.append(static_cast<size_t>(_depth - 1), '\t');
}

void PlistPrinter::sealOpenTag() {
    if (_tagOpen) _out += '>';
    _tagOpen = false;
}

void PlistPrinter::open(const char* name) {
    sealOpenTag();
    startLine();
    _out += '<';
    _out += name;
    _tagOpen = true;
    ++_depth;
}

void PlistPrinter::close(const char* name) {
    --_depth;
    if (_tagOpen) {
        _out += "/>";
    } else {
        startLine();
        _out += "</";
        _out += name;
        _out += '>';
    }
    _tagOpen = false;
    // The document ends with a line break after </plist>.
    if (_depth == 0) _out += '\n';
}

void PlistPrinter::element(const char* name, std::string_view text) {
    sealOpenTag();
    startLine();
    _out += '<';
    _out += name;
    _out += '>';
    if (needsEscaping(text))
        appendEscaped(_out, text);
    else
        _out += text;
    _out += "</";
    _out += name;
    _out += '>';
}

} // namespace cocos2d
