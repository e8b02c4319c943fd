// micro:bit export: an Orvane BASIC program, already cut into typed tokens by the tokeniser,
// becomes micro:bit block-editor JavaScript, one statement, block opener or closer per line.
// Widget-free: the editor's command, the tests and the benchmarks call it directly.
//
// One conversion at a time, on the user-interface thread: the module state below is shared by
// the whole conversion and reset when the next one starts.
#pragma once

#include "microbit/MicroBitExpression.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace MicroBitModule {

// One row of the token list as the export reads it: column 0 (type name) and column 2 (text).
struct Token {
  QString type;
  QString text;
};
using TokenList = std::vector<Token>;

// The marker of output lines that have no JavaScript form; such lines are dropped at the end.
inline const QString kDelete = QStringLiteral("<--DELETE-->");

// ---- Module state ----
inline QString mRes;        // the output so far
inline QString mParam;      // the argument text collected since the open statement began
inline QString mCmd;        // the statement word of the open statement
inline QString mComp;       // IF state: last of IF, THEN, ELSE, ELIF on this line
inline qint64 mCompOpen = 0;  // IF blocks opened on this line, all closed at its end
inline std::vector<bool> mElseTaken;  // per open IF block, innermost last: its ELSE has come
inline bool mDeadRest = false;  // the rest of the line is never run by the board: nothing is written
// The rest of the line belongs to an IF left out whole (its condition has no micro:bit form):
// nothing is written, and the loops it opens are counted, so that a NEXT of a loop begun before
// the IF is told apart from one of its own.
inline bool mRestLeftOut = false;
inline qint64 mLeftOutLoops = 0;
inline qsizetype mIfStart = 0;   // where the output of the open condition's IF (or ELIF) begins
inline QStringList mConditionWords;  // the words without a micro:bit form in the open condition
inline QString mLoop;       // FOR state: last of FOR, TO, STEP, NEXT
inline QString mLoopVar;    // the loop variable of the FOR header being built
inline bool mFunc = false;  // a label block is open
inline bool mJump = false;  // a GOSUB or GSB waits for its target label
inline QString mJumpWord;   // that GOSUB or GSB as written
inline bool mGoto = false;  // a GOTO's target follows: a label there is skipped
inline bool mAfterNext = false;  // names after NEXT are not written
inline QString mLabelEnd;   // the closing text of the open label block
inline QString mLastPos = QStringLiteral("0,0");  // position of the last LOCATE or LC
inline QString mLine;       // the BASIC line number of the line being converted, or its place
inline qint64 mTextLine = 1;  // the 1-based line of the text being converted
inline QStringList mPrintItems;  // PRINT: the items before the current one, each with its separator
// The FOR loops open: the line each began on, whether it began inside a one-line IF, the texts
// collected for its header, and what sets its variable back after it (see SetCommandEnd).
struct OpenFor {
  QString line;
  bool inIf = false;
  QString init, limit, step;  // as collected: "I=1", the limit, the step (empty: none)
  QString exit;               // the test that ends a pass, written before the closing "}", or empty
  QString restore;            // written after the loop, or empty
};
inline std::vector<OpenFor> mFors;
// The loop variables whose values are read outside their loops: declared with the others, and
// set back after each loop to the last value the loop gave them, where the board leaves them.
inline QStringList mSharedLoopVars;
inline QString mRefusal;    // why the last conversion gave no JavaScript; empty when it gave some
inline QStringList mNotes;  // the statements the last conversion left out, each naming its line
// The token list of this conversion as it is read: the run no colouring rule marks at the end of a
// text without a final line end, when it is one letter, is the variable it names.
inline TokenList mTokens;
inline const TokenList* mClb = nullptr;           // mTokens once a conversion has begun
inline qsizetype mTarget = 0;                     // row of the token being handled
// The closer stack: commas expected, closing text and kind (0 inside an expression, 1 a
// statement's argument list) per entry; mTojiC is the top index.
inline std::vector<qint64> mTojiN;
inline QStringList mTojiS;
inline std::vector<qint64> mTojiT;
inline qint64 mTojiC = -1;

// The JavaScript of a program from its variable list (names, ascending) and token list, every
// line ended by a line feed; the empty text when nothing converts or the conversion fails. A
// program whose blocks the JavaScript cannot nest as the board runs them (a FOR without its
// NEXT, a NEXT without its FOR, a loop across a one-line IF, a label or RETURN), or that it
// cannot run as the board does (a FOR the board stops at, an expression the board cannot read or
// JavaScript cannot compute alike) is refused: the empty text, and mRefusal says why, naming the
// line. Statements left out of a converted program are named in mNotes.
QString ConvertMicroBitJS(const QStringList& variables, const TokenList& tokens);

// A program the JavaScript cannot hold as the board runs it; the message names the line.
struct Refused {
  QString message;
};

// The refusal texts.
QString refusalForWithoutNext(const QString& line);
QString refusalNextWithoutFor(const QString& line);
QString refusalLoopAcrossBlock(const QString& line);
QString refusalForNeverRuns(const QString& line);
QString refusalForHeader(const QString& line);
QString refusalExpression(const QString& line);
QString refusalShift(const QString& line, const QString& op);
// The note on a statement left out because its word has no micro:bit form.
QString noteLeftOut(const QString& line, const QString& word);
// The note on the characters of a string the micro:bit cannot show, named in characters, which
// the string was written without.
QString noteUnshown(const QString& line, const QString& characters);
// The note on a one-line IF left out with the rest of its line, because a word of its condition
// has no micro:bit form.
QString noteIfLeftOut(const QString& line, const QString& word);

// The deletion marker for a statement whose word has no micro:bit form; the note naming its line
// joins mNotes, or, for a word of a condition, the note on its IF once the condition ends.
QString dropped(const QString& word);
// At the end of a condition: when a word of it has no micro:bit form, the IF (or ELIF) is left
// out with the rest of its line, its output taken back and its note written; true then.
bool leaveOutCondition();
// The output line being written holds the deletion marker.
bool currentLineMarked();

// ---- Pipeline operations ----
void Append(const QString& text);
void DoComma();
// A statement begins (type and text of the next token) while a condition waits for its THEN.
void CheckCompThen(const QString& type, const QString& text);
bool CheckPrevOpe(const QString& text);
// A collected condition as JavaScript: the board's operators, precedence and values (see
// MicroBitExpression.h). Throws Refused naming the line when it has no JavaScript form.
QString CompCompParam(const QString& text);
// The expression, or a Refused naming the line when it holds none.
JsExpression checked(JsExpression e);
// Ends the line: a condition still open gets its block, and every block the line opened closes.
void EndLine();
// Opens the block of a one-line IF whose condition is complete.
void OpenIfBlock();
void SetToji(qint64 count, qint64 kind);
void SetTojiC(qint64 count);
void DoToji();
void DoTojiClear();
void DoTojiDel();

// ---- Statement words and labels ----
void SetCommandStart(const QString& word);
void SetCommandEnd(const QString& endKind);
// PRINT: ends the item collected so far at a ";" or "," outside parentheses.
void EndPrintItem(const QString& separator);
// Whether the open statement is a PRINT.
bool inPrint();
void SetJumpLabel(const QString& label);

// ---- Extension words and their arguments ----
void SetMBitStart(const QString& word);
void ConvShowLeds();
QString ConvMBShowIcon(const QString& arg);
QString ConvMBShowArrow(const QString& arg);
QString ConvMBRingTone(const QString& arg);
QString ConvMBBeatFraction(const QString& arg);
QString ConvMBPlayTone(const QString& arg);
QString ConvMBBuiltInMelody(const QString& arg);
QString ConvMBMelodyOption(const QString& arg);
QString ConvMBBeginMelody(const QString& arg);

// How many parentheses are open at the text's end (quoted texts left out); never below 0.
qsizetype parenthesisDepth(const QString& text);

// A text that reads as a decimal number as a whole: optional sign, digits, optional fraction.
bool isNumeric(const QString& text);

}  // namespace MicroBitModule
