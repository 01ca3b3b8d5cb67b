// The pixel-font glyph table, row by row. No colon, semicolon, <, =, >, @, brackets, backslash,
// caret, grave accent, braces or bar: texts avoid them.
#include "effects/PixelFontGlyphs.h"

const std::array<std::string, kPixelFontGlyphCount> pixelFontGlyphs = {
    // row 0: punctuation and digits
    "!", "\"", "#", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6",
    "7", "8", "9",
    // row 1
    " ", " ", " ", " ", " ", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S",
    // row 2
    "T", "U", "V", "W", "X", "Y", "Z", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
    "o", "p", "q",
    // row 3
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "?", " ", "$", "_", "~", "¿", "ß", "ø", "Ø", "æ", "Æ", "å",
    "Å", " ", " ",
    // row 4
    " ", " ", " ", " ", " ", "Á", "À", "Â", "Ä", "É", "È", "Ê", "Ë", "Í", "Ì", "Î", "Ï", "Ó", "Ò", "Ô", "Ö",
    "Ú", "Ù", "Û",
    // row 5
    "Ü", "á", "à", "â", "ä", "é", "è", "ê", "ë", "í", "ì", "î", "ï", "ó", "ò", "ô", "ö", "ú", "ù", "û", "ü",
    " ", " ", " "};
