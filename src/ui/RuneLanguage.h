// The rune language: the twelve runes and their syllables, where each sits on the board, which ones
// the heroine has learned, and the text helpers every rune sentence goes through (splitting into
// runes, translating word by word, capitalising the first letter).
#pragma once

#include "cocos2d.h"

#include <array>
#include <string>
#include <vector>

// The runes in board order; a rune is named by its syllable.
enum RuneLetter { RA, HA, U, O, KA, DA, I, E, ZA, FA, TA, N, RuneLetterCount };

extern const char* const runeSyllables[RuneLetterCount];
// Where each rune sits on the board plate (origin at the plate's lower-left corner), and its z there.
extern const cocos2d::Vec2 runeSlotPositions[RuneLetterCount];
extern const int runeSlotZ[RuneLetterCount];

// The runes the heroine has learned, in board order: written by a map's start data, her saved
// state and the rune pick-ups; the board shows only these.
extern std::array<bool, RuneLetterCount> runeAvailable;

// Runes of the plate's upper row (their answer notch sits above the rune).
bool isUpperRowRune(int rune);

// The rune indices of a sentence, -1 for each blank. A character run that never forms a syllable
// swallows the rest of the text (nothing after it is recognised); such a text is logged once.
std::vector<int> splitSentence(const std::string& text);

// The sentence without its blanks: what the board compares typed runes with.
std::string withoutBlanks(const std::string& text);

// The words of a sentence, cut at each blank; the last character always belongs to the last word
// (a trailing blank too), and two blanks in a row give an empty word.
std::vector<std::string> sentenceWords(const std::string& sentence);

// Word-by-word translation through a "Lexicom" dictionary: a word it lacks stays in syllables, and
// each blank of the sentence stays a blank.
std::string translateSentence(const std::string& sentence, const cocos2d::ValueMap& lexicon);

// The text with its first letter in upper case: an ASCII letter, or one of the accented two-byte
// letters of the Latin alphabets the game's languages use. Other letters are left as they are.
std::string capitaliseFirstLetter(const std::string& text);
