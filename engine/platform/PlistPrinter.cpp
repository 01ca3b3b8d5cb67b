// The property-list printer: tinyxml2's element and line layout, our escaping and numbers.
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

PlistPrinter::PlistPrinter() : tinyxml2::XMLPrinter(nullptr, false, 0) {}

void PlistPrinter::beginDocument() {
    PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    OpenElement("plist");
    PushAttribute("version", "1.0");
}

std::string PlistPrinter::endDocument() {
    CloseElement();
    // The size counts the terminating NUL.
    return std::string(CStr(), static_cast<size_t>(std::max(CStrSize() - 1, 0)));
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
    OpenElement(value ? "true" : "false");
    CloseElement();
}

void PlistPrinter::PrintSpace(int depth) {
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    for (int left = depth - 1; left > 0; left -= 16)
        Write(tabs, static_cast<size_t>(std::min(left, 16)));
}

void PlistPrinter::element(const char* name, std::string_view text) {
    OpenElement(name);
    // The printer's own text step closes the opening tag and keeps the element on one line; the
    // text itself goes in already escaped, since the printer's escaping knows only & < > " '.
    PushText("");
    if (needsEscaping(text)) {
        _escaped.clear();
        appendEscaped(_escaped, text);
        Write(_escaped.data(), _escaped.size());
    } else if (!text.empty()) {
        Write(text.data(), text.size());
    }
    CloseElement();
}

} // namespace cocos2d
