// The export's constant tables: value and statement words, event labels, enumerations and notes.
// Data only; MicroBitWords.cpp reads them. Words are compared whole, letter case ignored.
#pragma once

#include <QStringView>

#include <span>

namespace MicroBitTables {

// A value word: its text joins the argument text; a closer of kind 0 for args > 0.
struct ValueWord {
  const char16_t* words[4];  // up to four spellings, nullptr-ended
  const char16_t* text;
  int args;                  // 0: no closer
  bool truth = false;        // gives true or false, which the board counts as 1 and 0
};
// A statement word: its opening goes to the output; a closer of kind 1 for args when the
// opening ends with "(".
struct StatementWord {
  const char16_t* words[2];
  const char16_t* opening;
  int args;
};
struct LabelOpener {
  const char16_t* labels[4];
  const char16_t* opener;
};
// An enumeration row: its number and member name (and another spelling that also matches).
struct Member {
  const char16_t* number;
  const char16_t* name;
  const char16_t* alias;
};
struct Note {
  const char16_t* name;
  int hertz;
};

std::span<const ValueWord> valueWords();
// Whether a call of callee (such as "led.point") gives true or false: a value word's row says so.
bool givesTruth(QStringView callee);
std::span<const StatementWord> statementWords();
std::span<const LabelOpener> labelOpeners();
std::span<const Member> beatFractions();
std::span<const Member> melodies();
std::span<const Member> melodyOptions();
std::span<const Member> arrows();
std::span<const Member> icons();
std::span<const Note> notes();

// Pin arguments completed in the whole output, in this order.
struct PinRewrite {
  const char16_t* from;
  const char16_t* to;
};
std::span<const PinRewrite> pinRewrites();

}  // namespace MicroBitTables
