// BASIC loader text made from machine code: numbered POKE or LET lines, the compact base-16
// letter loader and the script machine's asm() function. Pure functions on plain strings; the
// converter window passes its option texts and shows the results.
#pragma once

#include <string>
#include <vector>

#include "formats/MemoryImage.h"
#include "handasm/BoardMemory.h"

namespace handasm {

// A number read from the start of a text: an optional sign, decimal digits with an optional
// fraction and exponent, or hexadecimal digits after "&h", binary digits after "&b"; the rest is
// ignored, a text that does not begin with a number reads as 0. Truncated toward zero and held
// within the 64-bit range.
long long readLeadingInteger(const std::string& text);

// The start-address option: "0x700", "#700", "0b101", "`101" or a decimal number.
long long ConvOVStr(const std::string& text);

enum Notation { kBin = 0, kDec = 1, kHex = 2 };

struct LoaderOptions {
  std::string start = "10";    // sOpt
  std::string step = "10";     // dOpt
  std::string address = "0x700";  // aOpt
  int notation = kHex;         // oOpt row
  std::string count = "16";    // cOpt
  bool useRem = false;         // useRemCB
};

// One 16-bit word of the listing and the source line that made it.
struct LoaderWord {
  std::string bits;     // sixteen "0"/"1", high byte first
  std::string comment;  // the source line (orgdata) of the element that made it
};

// Loader lines for the words with options already chosen for the target (index 1 forces its
// own; see forcedForScriptMachine). Lines joined by LF, none after the last.
std::string loaderLines(const std::vector<LoaderWord>& words, const LoaderOptions& options);

// The options the script machine's conversion uses in place of the boxes' values.
LoaderOptions forcedForScriptMachine(const LoaderOptions& options);

// The letter loader made from loader lines, with where its bytes land and what it uses itself
// while it runs. The bytes land from the start address on, read as the loader lines read it.
struct LetterLoader {
  std::string text;               // every line ended by LF; a notice instead when none is made
  std::vector<Landing> landings;  // none when no loader is made
  LoaderSelf self;
};
LetterLoader letterLoader(const std::string& loaderText, int notation, const std::string& addressText, bool useRem);

// The text of the letter loader.
std::string ConvBASE16(const std::string& loaderText, int notation, const std::string& addressText,
                       bool useRem);

// The script machine's asm() function from POKE lines.
std::string ConvertFenAsm(const std::string& loaderText);

// The three result areas of one conversion.
struct ConversionResult {
  std::string report;   // rEF
  std::string basic;    // bEF
  std::string letters;  // b16EF
  std::string refusal;  // why the options gave no loader, naming the field; also in report
};

// The largest line number the board keeps; it refuses 0 and anything above.
inline constexpr long long kLastLineNumber = 32767;

// Why the options cannot make loader lines the board keeps whole and reads as the fields say,
// naming the field; empty when they can. Every field must be a whole number: the first line
// number 1 to 32767, the step 1 or more (lines numbered alike replace each other on the board),
// the start address 0 or more, the values per line 1 or more. lines is the number of loader lines
// the conversion makes (0 when not known yet): the last one's number must be 32767 at most. For
// Convert member 1 only the values per line are read (the script machine's own options).
std::string optionsRefusal(const LoaderOptions& options, int index, long long lines = 0);

// The numbered lines of a loader text.
long long loaderLineCount(const std::string& loaderText);

// Why the board would not keep a loader the options made for Convert member index as it stands,
// naming the field to change; empty when it keeps it. First optionsRefusal's reasons, with the
// lines' count; then, for member 0, a line longer than the board's line editor takes (the values
// per line, -c), and values the board holds nowhere: bytes past the end of its memory or in its
// font, words past its array (the start address, -a). The one check of loader lines, for the
// hand assembly's and the C conversion's alike.
std::string loaderRefusal(const std::string& loaderText, const LoaderOptions& options, int index);

// The rows the values-per-line list has room for.
inline constexpr const char* kValuesPerLineRows[] = {"1",  "2",  "3",  "4",  "8",  "10", "12", "16",
                                                     "20", "24", "30", "32", "40", "48", "64"};
// The most values per line in notation whose lines the board keeps whole whatever the code,
// the line numbers (up to 32767) and the start address (within its memory): words in LET lines
// (let), else bytes in POKE lines.
long long mostValuesPerLine(int notation, bool let);
// The rows of kValuesPerLineRows the list offers for notation and form: those within
// mostValuesPerLine, so that every row offered gives lines the board keeps.
std::vector<std::string> valuesPerLineRows(int notation, bool let);

// The board's memory for program lines.
inline constexpr long long kProgramMemory = OVFDModule::kMemImageSize;

// Where the values of POKE and LET lines land, line by line, as the board reads the place each
// line names. Lines of other statements, and lines longer than the line editor takes, put
// nothing anywhere.
std::vector<Landing> loaderLandings(const std::string& loaderText);

// What the numbered lines of a text take in the board's program memory, as the board stores
// them: per line its number, a length byte, the text after the number (one blank there dropped),
// a zero byte and a pad byte after a text of odd length. A later line of the same number
// replaces the earlier; lines the board refuses (no number, number out of 1..32767, longer than
// the line editor takes) take nothing.
long long programBytes(const std::string& text);

// The report's warnings for a loader the board cannot take whole: longer lines than its line
// editor takes, and more than its program memory holds. what names the loader ("The BASIC
// loader"); empty when it fits.
std::string fitWarnings(const std::string& loader, const std::string& what);

// The report's note when a conversion gives no machine code; no loader is made then.
inline constexpr const char* kNoCode = "No machine code, no loader...\n";

// The report's note when a line of the source has an error; no loader is made then, since the
// faulty line's word, or the words it shifts, would run as something the source does not say.
inline constexpr const char* kFaulty = "The source has errors: no loader...\n";

// Whether loader lines hold any value (text after a line's first comma).
bool loaderHoldsValues(const std::string& loaderText);

// What the result areas show for loader lines made with options already chosen for Convert
// member index: member 0 the lines in basic and the letter loader, with warnings in report for a
// loader the board cannot take or whose bytes do not stay where it puts them; member 1 the script
// machine's asm() in basic. Lines that hold no value give neither: a loader of nothing would
// write below its start address.
ConversionResult loadersFrom(const std::string& loaderText, const LoaderOptions& options, int index);

// The hand-assembly conversion for Convert member index (0: classic board, 1: script machine).
ConversionResult ConvertAssemble(const std::string& source, const LoaderOptions& options, int index);

// Source kind: 1 for a C source (the word "include" anywhere, any case), 2 for hand assembly.
int CheckSourceType(const std::string& text);

}  // namespace handasm
