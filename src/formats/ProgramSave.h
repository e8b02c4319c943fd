// Writing a program, given as Unicode text, to a file in one of the eleven save kinds.
#pragma once

#include "charset/OVFDModule.h"
#include "platform/PlatformServices.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace OVFDModule {

struct TextOrigin;

enum SaveKind : qint64 {
  kSaveBoardCRLF = 0,  // board bytes, CR LF line ends
  kSaveUtf16 = 1,      // the text other programs read, UTF-16 with its mark
  kSaveUtf8 = 2,       // the text other programs read, UTF-8 with its mark
  kSaveBoardLF = 3,    // board bytes, LF line ends
  kSaveMemImage = 4,   // memory image into a slot of the file
  kSaveHtml = 5,       // HTML page in the board's web font
  kSaveJpeg = 6,
  kSavePng = 7,
  kSaveTiff = 8,
  kSaveRAZar0 = 9,     // web-emulator data, address 0
  kSaveRAZar1 = 10,    // web-emulator data, address 1
};

// The English texts of the two write failures.
inline constexpr char kNotWriteableMessage[] = "This file is not writeable...";
// kNotWriteableMessage followed by the system's reason in brackets.
QString notWriteableMessage(const QString& reason);
// Followed by the platform's error text.
QString writeFailedMessage(const QString& error);
// A memory image for a slot past kMaxSlot.
QString slotOutOfRangeMessage(qint64 slot);
// Where a character the board has no code for stands, for a message refusing a text that holds
// it: "line 2 of the text (line 20) holds “°” (U+00B0), a character the board has no code for".
QString unheldPlace(const Unheld& unheld);

// Why the bytes `data` of text form `kind` (0-3), to be written at path, would not open again as
// the program of display text `display`, naming the first line they would not give back ("“a.txt”
// was not saved: line 2 of the text (line 20) would not open again as it is in this form; it
// holds code 13. ..."); empty when they would. The loader itself is asked. The one check of every
// writer of a text form.
QString textFormLoss(const QString& display, qint64 kind, bool spaceFold, const QString& path, const QByteArray& data);

// Saves `text` in form `kind`. With no file (empty path) the user picks one in the save dialog
// (start folder mDATAFolder, filter `typeName`). spaceFold turns offset spaces into plain ones
// for kinds 1, 2 and 5; `target` (1 Orvane, 2 Fennick, 3 Tovrik) picks the HTML font; `readable`
// writes kinds 0-3 as the Unicode text itself with offset digits made plain digits (kinds 4 and
// 6-8 ignore it); `slot` is the slot kind 4 writes.
//
// Writes through QSaveFile, so a failed write keeps the old file. Returns the written file, or
// nullopt when the dialog was cancelled, the file is not writeable (message with the system's
// reason; an existing item that is no file, such as a folder, counts as not writeable, for every
// kind), writing failed (message), a memory image cannot hold the program (message naming the
// first problem line), a text form would not open again as the program (message naming the
// first line it would not give back, such as one holding a code 10 in the board-byte forms), a
// memory image's slot is past kMaxSlot (message, nothing asked), the text holds a character the
// board has no code for and readable is off (message naming the line and the character, nothing
// asked: see OVFDModule::firstUnheld), or the kind is outside 0-10 or the slot negative (nothing
// asked, nothing written). The memory image is written by WriteMemImage.
//
// The UTF-16 and UTF-8 forms write the text other programs read (the clipboard form: kana as kana,
// the other codes outside ASCII at U+0100 + code), with the mark. Given the origin of the file
// being written (the text it held when it was read, TextOrigin) and a kind of its encoding, a save
// writes it back as the same kind of text: its mark or its lack of one, its line end, and each line
// the user left as it was as it stood, characters the board lacks included.
std::optional<QString> SaveOVFD(const QString& file, const QString& text, const QString& typeName,
                                qint64 kind, bool spaceFold, qint64 target, bool readable,
                                qint64 slot, const TextOrigin* origin = nullptr);

// The characters the board has no code for that origin's lines held and a save of the Unicode text
// `text` in form `kind` over origin's file would not keep (SaveOVFD): those of each line changed or
// removed, and every one of them in a form other than origin's. Each named once, in order of first
// place; empty when nothing is lost. The question a window asks before such a save names them.
QStringList lostOverOrigin(const TextOrigin& origin, const QString& text, qint64 kind);
// The question before a save over the file named fileName would lose lost (lostOverOrigin): Save
// As... (the default, which leaves the file as it is), Save Anyway, or Cancel. The one question of
// every window that saves a program over the file it was read from.
kw::MessageSpec lossQuestion(const QString& fileName, const QStringList& lost);
// What a save of text as kind over the file at path, read as origin, may do: write it (nothing
// would be lost, or the user said Save Anyway), write it in another file (Save As...), or nothing.
// Asks lossQuestion only where something would be lost.
enum class OverOrigin { Write, SaveElsewhere, Cancel };
OverOrigin askOverOrigin(const TextOrigin& origin, const QString& text, qint64 kind, const QString& path);

// The one writer of memory images into files: puts a 1024-byte image into slot `slot` of the file
// at path, keeping every other byte of a file that holds memory images (contentOf, the loader's
// own reading); a file that does not exist or holds a text (an empty file too) becomes the image
// alone; a file that holds neither, or cannot be read, is left as it is (message naming the
// file and the loader's reason). Through QSaveFile. Reports a failure (message: not writeable, slot
// out of range, refused, write error) and returns false; nothing is written then.
bool WriteMemImage(const QString& path, const QByteArray& image, qint64 slot);

// The HTML page of a program in display-font text: its characters escaped, one "<BR />" per line
// end, inside the page template of the target machine.
QString MakeHtmlPage(const QString& displayText, bool spaceFold, qint64 target);
// The page template of a target machine, holding the marker "<--CONTENTS-->".
QString HtmlPageTemplate(qint64 target);

}  // namespace OVFDModule
