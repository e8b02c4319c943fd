// What the side panel's pads send, as data: typed text in board bytes, the user macros, the
// command sequences of the command pads and the key pad, and the captions, help tags and
// tables the pads show. No widgets here, so tests check every case directly.
#pragma once

#include "platform/SendSequence.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kw {
class TermSendPort;
}

namespace PadCommands {

// The pads' layouts are measured for fonts of the board's home desktop, where a point is a
// pixel: their font sizes are set in pixels, so captions fit the given button widths.

// ---- Typing

// The characters of a text as the terminal types them, as pasted text takes them: folded onto the
// board's characters (OVFDModule::ZenToHanOV), one board code at a time with its display form;
// each line end (CR LF, CR, LF) becomes the return sequence in one piece. A character the board
// has no code for is left out, never typed as other bytes: it is added to *leftOut when given (a
// caller that types several texts as one send names them once), else named at once (sayLeftOut).
QList<kw::TypedChar> typedText(const QString& text, QStringList* leftOut = nullptr);
// Board bytes typed as they are, one code at a time, line ends as in typedText.
QList<kw::TypedChar> typedBytes(const QByteArray& bytes);

// A user macro: pieces split at every "+"; a piece in double quotes types its inside, "&h" with
// one or two hex digits types that raw byte, any other piece is typed as written (typedText, what
// the board lacks named once for the whole macro).
QList<kw::TypedChar> expandMacro(const QString& macro, QStringList* leftOut = nullptr);
// Tells the user in one message which characters were left out of a send because the board has
// no code for them; nothing when none were.
// reading (OVFDModule::readingNote of a file sent) comes first when not empty.
void sayLeftOut(const QStringList& characters, const QString& reading = {});

// ---- Sequences

// The classic pad's command: the board's break (SendSequence::Break, no echo), the monitor to
// direct mode (and running mode for the run button) when mirroring, then the caption and a line
// end typed.
kw::SendSequence classicCommand(kw::TermSendPort* target, const QString& caption, bool runButton);
// The script pad's command: no ESC, the same monitor steps, then the caption and a line end.
kw::SendSequence scriptCommand(kw::TermSendPort* target, const QString& caption, bool runButton);
// A user macro typed as it is (no ESC, pause or line end of its own).
kw::SendSequence macroCommand(kw::TermSendPort* target, const QString& macro);

enum class KeyButton { Ecs, Home, End, Pup, Pdwn, Ind };
// The board code a key pad button types on a machine as a key; none where it types a command
// or nothing.
std::optional<QByteArray> keyCode(qint64 machine, KeyButton button);
// The command a key pad button types on a machine where it types no single key (the script
// machine's PageUp and PageDown); none otherwise.
std::optional<kw::SendSequence> keyCommand(kw::TermSendPort* target, qint64 machine, KeyButton button);
// A press of a key pad button. Its key takes the terminal's one key road, as a typed key does:
// ESC stops a send and the jobs at once instead of waiting behind them. A command is queued.
void pressKey(kw::TermSendPort* target, qint64 machine, KeyButton button);

// One character button: the code with its shown form, as a key.
kw::SendSequence characterKey(kw::TermSendPort* target, int code);

// ---- Text fields

// The RENUM step: the text read as a decimal number, cut toward zero; no number reads 0.
qint64 renumStep(const QString& text);

// ---- Character pages

// Caption in the display font: U+0100 + code, a plain space for 32.
QString displayCaption(int code);
// What a click types or inserts: the character itself for 32-127, else U+0100 + code.
QString clickedText(int code);
// "#41 (65)".
QString helpTag(int code);

// ---- Popups

// Rows of the classic LOAD and SAVE popups: "0"-"14", "100"-"227" (143 rows).
QStringList classicSlotRows();
// Rows of the script pad's popups: "0"-"63".
QStringList scriptSlotRows();

// ---- Side panel

// Caption of the kana tab for the display font of the panel's machine.
QString kanaTabCaption(const QString& displayFont);

// ---- Tile pad

// Which controls of the tile pad are enabled in an editor's view 0 (BASIC), 1 (code), 2 (hex).
struct TileEnables {
  bool basicControls;  // BoxLb, TovBoxZeroPM, CmdLb, CmdPM
  bool codeControls;   // QProgCB, QStepCB, TovLangPM, QSaveReadableCB
};
TileEnables tileEnablesForView(int view);

}  // namespace PadCommands
