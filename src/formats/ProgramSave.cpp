// Writing programs in the eleven save kinds.
#include "formats/ProgramSave.h"

#include "charset/CharModule.h"
#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/FormatSettings.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"
#include "formats/RAZarLink.h"
#include "platform/PlatformServices.h"
#include "platform/SafeSave.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"

#include <QFile>
#include <QFileInfo>

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <set>
#include <unistd.h>

namespace OVFDModule {
namespace {

// Offset forms of the digits (U+0180 + j, U+0080 + j) written as the plain digit j.
QString plainDigits(QString text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x0180 && u <= 0x0189) || (u >= 0x0080 && u <= 0x0089))
      c = QChar(char16_t(u'0' + (u & 0x0F)));
  }
  return text;
}

std::optional<QString> askForFile(const QString& typeName) {
  kw::SaveDialogSpec spec;
  spec.startFolder = AppModule::gPref ? AppModule::gPref->mDATAFolder : QString();
  spec.prompt = Localize::kSelectAndSave();
  spec.suggestedName = QStringLiteral("Sample.TXT");
  spec.title = Localize::kSave();
  spec.filter = FileTypes1::dialogFilter(typeName);
  std::optional<QString> chosen = kw::platform().saveFile(spec);
  if (chosen && chosen->isEmpty()) chosen.reset();
  return chosen;
}

// A new file counts as writeable; an existing one must be a file we may write, or the rename of
// QSaveFile would replace a file the user protected, a folder or a device. Told once, before
// anything is made or read, whatever the kind, with the system's reason.
bool writeable(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return true;
  QString reason;
  if (info.isDir()) {
    reason = qt_error_string(EISDIR);
  } else if (!info.isFile()) {
    reason = QStringLiteral("it is not a regular file");
  } else {
    errno = 0;
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0) return true;
    reason = kw::writeFailureReason(errno, QString());
  }
  kw::platform().message(notWriteableMessage(reason), kw::MsgIcon::Caution);
  return false;
}

// Writes the whole data or nothing: the old file stays when anything fails.
bool writeFile(const QString& path, const QByteArray& data) {
  QString error;
  if (kw::saveWholeFile(path, data, &error)) return true;
  kw::platform().message(writeFailedMessage(error), kw::MsgIcon::Caution);
  return false;
}

QString webLinkTypeName(const QString& path, const QString& typeName) {
  const FileTypes1::FileType* type = FileTypes1::matchType(path, typeName);
  if (!type) {
    // Outside the given list the extension decides; AnyType would take every file first.
    QList<const FileTypes1::FileType*> typed = FileTypes1::all();
    typed.removeAll(&FileTypes1::AnyType());
    type = FileTypes1::matchType(path, typed);
  }
  return type ? type->Name : QString();
}

// The text other programs read of display-font text: the clipboard form, kana as kana, the yen
// sign as itself, the other codes outside ASCII at U+0100 + code; line ends LF.
QString readableText(const QString& display, bool spaceFold) { return U8toClip(U16toU8(display, spaceFold)); }

QByteArray utf16Bytes(const QString& text, TextOrigin::Encoding encoding) {
  QByteArray bytes = DisplayTextToUtf16LE(QChar(codes::kBOM) + text);
  if (encoding == TextOrigin::Encoding::Utf16BE)
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

// The bytes of a program text form (kinds 0-3).
QByteArray textFormBytes(const QString& display, qint64 kind, bool spaceFold) {
  switch (kind) {
    case kSaveBoardCRLF: return U16toASCII(display, true);
    case kSaveUtf16: return utf16Bytes(readableText(display, spaceFold), TextOrigin::Encoding::Utf16LE);
    // The mark tells every reader this is text in UTF-8, whatever characters it holds.
    case kSaveUtf8: return QByteArrayLiteral("\xEF\xBB\xBF") + readableText(display, spaceFold).toUtf8();
    default: return U16toASCII(display, false);
  }
}

// A line's display-font text, as the editor shows the line it read (folded, what the board lacks
// left out): the key by which a line of the text saved is found among the lines read.
QString shownLine(const QString& unicodeLine) { return U8toOVFD(ZenToHanOV(unicodeLine)); }

// For each of the Unicode lines, the line of origin it shows as unchanged (taken in order where
// several show alike), or -1 for a line changed or added.
QList<qsizetype> unchangedLines(const TextOrigin& origin, const QStringList& lines) {
  QHash<QString, QList<qsizetype>> read;
  for (qsizetype i = 0; i < origin.lines.size(); ++i) read[shownLine(origin.lines[i])].append(i);
  QList<qsizetype> found;
  found.reserve(lines.size());
  for (const QString& line : lines) {
    const auto it = read.find(shownLine(line));
    found.append(it == read.end() || it->isEmpty() ? -1 : it->takeFirst());
  }
  return found;
}

// The Unicode text a save over the file origin was read from writes: each line the user left as
// it was as it stood in the file, with the characters the board lacks and its own line end, each
// other line in its readable form with the file's first line end.
QString textOverOrigin(const TextOrigin& origin, const QString& display, bool spaceFold) {
  const QStringList lines = U16toU8(display, spaceFold).split(u'\n');
  const QList<qsizetype> unchanged = unchangedLines(origin, lines);
  QString out;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const qsizetype was = unchanged[i];
    out += was >= 0 ? origin.lines[was] : U8toClip(lines[i]);
    if (i + 1 < lines.size()) out += was >= 0 && was < origin.lineEnds.size() ? origin.lineEnds[was] : origin.lineEnd;
  }
  return out;
}

// The lines of the program that bytes at path would open as, read as the editor reads them (what
// the board lacks left out); none when they would not open.
std::optional<QList<QByteArray>> linesOpenedFrom(const QByteArray& data, const QString& path) {
  const ProgramText back = DecodeProgram(data, path, 0);
  if (!back.status.ok()) return std::nullopt;
  const bool lacking = std::any_of(back.text.begin(), back.text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 && (u < codes::kOffset || u >= codes::kOffset + 0x100) && u != codes::kBOM;
  });
  return ProgramLines(lacking ? ReadForBoard(back.text).text : back.text);
}

// The bytes of a save over the file origin was read from, in its encoding and with its mark or
// its lack of one. A text without a mark that would not open again as the program (a changed line
// whose characters read as board bytes as well) takes the mark, which every reader follows.
QByteArray bytesOverOrigin(const TextOrigin& origin, const QString& display, bool spaceFold, const QString& path) {
  const QString text = textOverOrigin(origin, display, spaceFold);
  if (origin.encoding != TextOrigin::Encoding::Utf8) return utf16Bytes(text, origin.encoding);
  const QByteArray marked = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
  if (origin.mark) return marked;
  const QByteArray bare = marked.mid(3);
  return linesOpenedFrom(bare, path) == ProgramLines(display) ? bare : marked;
}

// The message for a line a text form would not give back: the file, the line (its place in the
// text and its number) and the control codes it holds, which are what a form cannot carry.
QString lineNotKeptMessage(const QString& path, qsizetype index, const QByteArray& line, qint64 kind) {
  std::set<int> controls;
  for (const char c : line)
    if (uchar(c) < 0x20) controls.insert(uchar(c));
  QStringList codes;
  for (const int c : controls) codes << QString::number(c);
  QString message =
      QStringLiteral("“%1” was not saved: line %2 of the text").arg(QFileInfo(path).fileName()).arg(index + 1);
  if (const std::optional<qint64> number = ReadTypedLine(line).number)
    message += QStringLiteral(" (line %1)").arg(*number);
  message += QStringLiteral(" would not open again as it is in this form");
  if (!codes.isEmpty()) {
    const QString last = codes.takeLast();
    message += codes.isEmpty()
                   ? QStringLiteral("; it holds code %1").arg(last)
                   : QStringLiteral("; it holds codes %1 and %2").arg(codes.join(QStringLiteral(", ")), last);
  }
  message += u'.';
  if (kind == kSaveBoardCRLF || kind == kSaveBoardLF)
    message += QStringLiteral(" The UTF-16 and UTF-8 forms keep every code.");
  return message;
}

// The message for a character the board has no code for: the file, the line (its place in the
// text and its number) and the character.
QString unheldMessage(const QString& path, const Unheld& unheld) {
  const QString file = path.isEmpty() ? QStringLiteral("The program")
                                      : QStringLiteral("\u201C%1\u201D").arg(QFileInfo(path).fileName());
  return QStringLiteral("%1 was not saved: %2. Change or remove it, then save again.").arg(file, unheldPlace(unheld));
}

// A memory image not written into a file: the file's name and the loader's reason.
QString memImageRefusedMessage(const QString& path, const LoadStatus& status) {
  return QStringLiteral("The memory image was not written into “%1”: %2.")
      .arg(QFileInfo(path).fileName(), refusalReason(status));
}

}  // namespace

// Why the text form's bytes would not give the program back when opened from path, naming the
// line; empty when they would. The loader itself is asked, so whatever it takes for a line end,
// a mark or a memory image is found, not only the cases known here.
QString textFormLoss(const QString& display, qint64 kind, bool spaceFold, const QString& path,
                     const QByteArray& data) {
  const QList<QByteArray> lines = ProgramLines(display);
  const std::optional<QList<QByteArray>> back = linesOpenedFrom(data, path);
  if (back == lines) return {};
  // The line named is the first that would not come back even on its own: where the whole text
  // first differs may lie lines earlier, at a string or remark that a later line end drew on.
  const auto keptAlone = [&](const QByteArray& line) {
    const QList<QByteArray> alone = {line};
    const QByteArray bytes = textFormBytes(DisplayTextOfLines(alone), kind, spaceFold);
    return linesOpenedFrom(bytes, path) == alone + QList{QByteArray()};
  };
  qsizetype at = 0;
  while (at < lines.size() && keptAlone(lines[at])) ++at;
  if (at == lines.size()) {
    // Every line comes back alone, so lines together are lost: the first not given back in place.
    at = 0;
    if (back)
      while (at + 1 < lines.size() && at < back->size() && back->at(at) == lines[at]) ++at;
    else
      at = lines.size() - 1;
  }
  return lineNotKeptMessage(path, at, lines[at], kind);
}

QStringList lostOverOrigin(const TextOrigin& origin, const QString& text, qint64 kind) {
  if (!origin.unicode) return {};
  QList<bool> kept(origin.lines.size(), false);
  if (kind == origin.saveKind())
    for (const qsizetype i : unchangedLines(origin, U16toU8(U8toOVFD(text), true).split(u'\n')))
      if (i >= 0) kept[i] = true;
  QStringList lost;
  for (qsizetype i = 0; i < origin.lines.size(); ++i)
    if (!kept[i]) ZenToHanOV(origin.lines[i], &lost);
  return lost;
}

kw::MessageSpec lossQuestion(const QString& fileName, const QStringList& lost) {
  kw::MessageSpec spec;
  spec.icon = kw::MsgIcon::Caution;
  spec.title = QStringLiteral("Save");
  spec.text = QStringLiteral("Saving over \u201C%1\u201D would lose %2: the board has no code for %3.")
                  .arg(fileName, unheldNames(lost), lost.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  spec.explanation = QStringLiteral("Save As\u2026 saves the program in another file and leaves this one as it is.");
  spec.actionCaption = QStringLiteral("Save As\u2026");
  spec.alternateCaption = QStringLiteral("Save Anyway");
  spec.cancelCaption = QStringLiteral("Cancel");
  return spec;
}

OverOrigin askOverOrigin(const TextOrigin& origin, const QString& text, qint64 kind, const QString& path) {
  const QStringList lost = lostOverOrigin(origin, text, kind);
  if (lost.isEmpty()) return OverOrigin::Write;
  switch (kw::platform().ask(lossQuestion(QFileInfo(path).fileName(), lost))) {
    case kw::MsgResult::Action: return OverOrigin::SaveElsewhere;
    case kw::MsgResult::Alternate: return OverOrigin::Write;
    case kw::MsgResult::Cancel: break;
  }
  return OverOrigin::Cancel;
}

QString unheldPlace(const Unheld& unheld) {
  QString place = QStringLiteral("line %1 of the text").arg(unheld.line + 1);
  if (const std::optional<qint64> number = ReadTypedLine(QStringView(unheld.lineText)).number)
    place += QStringLiteral(" (line %1)").arg(*number);
  return place + QStringLiteral(" holds %1, a character the board has no code for")
                     .arg(unheldNames({unheld.character}));
}

bool WriteMemImage(const QString& path, const QByteArray& image, qint64 slot) {
  if (slot < 0 || slot > kMaxSlot) {
    kw::platform().message(slotOutOfRangeMessage(slot), kw::MsgIcon::Caution);
    return false;
  }
  if (!writeable(path)) return false;
  QByteArray data = image;
  // Slots are kept only in a file of images. A new file or a text becomes the image alone:
  // padding it in front would leave slot 0, the one a single image is read from, empty, and
  // splicing into a text would make a file that is neither. Bytes that are neither are not the
  // user's program to replace, so they stay.
  if (QFileInfo::exists(path)) {
    const ProgramBytes read = ReadProgramFile(path);
    LoadStatus refusal = read.status;
    if (refusal.ok()) {
      switch (contentOf(read.bytes)) {
        case ProgramContent::MemoryImages:
          data = PutImageInSlot(read.bytes, slot, image).value_or(image);
          break;
        case ProgramContent::Text: break;
        case ProgramContent::Neither: refusal.refusal = LoadRefusal::NotAProgram; break;
      }
    }
    if (!refusal.ok() && refusal.refusal != LoadRefusal::Missing) {
      kw::platform().message(memImageRefusedMessage(path, refusal), kw::MsgIcon::Caution);
      return false;
    }
  }
  return writeFile(path, data);
}

QString slotOutOfRangeMessage(qint64 slot) {
  return QStringLiteral("Slot %1 cannot be written: a memory-image file holds the slots 0 to %2.")
      .arg(slot)
      .arg(kMaxSlot);
}

QString notWriteableMessage(const QString& reason) {
  return QString::fromLatin1(kNotWriteableMessage) + QStringLiteral(" (") + reason + u')';
}

QString writeFailedMessage(const QString& error) {
  return QStringLiteral("ファイルへの書き込みに失敗しました: ") + error;
}

QString HtmlPageTemplate(qint64 target) {
  QString font = QStringLiteral("Orvane-for-Display");
  QString stem = QStringLiteral("Orvane-for-Display-1.4");
  if (target == 2) font = stem = QStringLiteral("Fennick-for-Display");
  if (target == 3) font = stem = QStringLiteral("Tovrik-for-Display");
  const QString& base = Settings::kFontBaseAddress;
  const QStringList lines = {
      QStringLiteral("<html>"),
      QStringLiteral("<head>"),
      QStringLiteral("\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"),
      QStringLiteral("\t<style type=\"text/css\">  "),
      QStringLiteral("\t\t@font-face {"),
      QStringLiteral("\t\t\tfont-family: '") + font + QStringLiteral("';"),
      QStringLiteral("\t\t\tsrc: url('") + base + QStringLiteral("/ov/font/") + stem +
          QStringLiteral(".ttf') format('truetype'),"),
      // The last source ends the declaration: a comma there would void the whole rule.
      QStringLiteral("\t\t\t\t url('") + base + QStringLiteral("/ov/font/") + stem +
          QStringLiteral(".woff') format('woff');"),
      QStringLiteral("\t\t}"),
      QStringLiteral("\t\t.ovfd {"),
      QStringLiteral("\t\t\tfont-family: ") + font + u';',
      QStringLiteral("\t\t\tfont-size: 11px;"),
      QStringLiteral("\t\t}"),
      QStringLiteral("\t</style>  "),
      QStringLiteral("</head>"),
      QString(),
      QStringLiteral("<body>"),
      QStringLiteral("<--CONTENTS-->"),
      QString(),
      QStringLiteral("<a href=\"") + Settings::kFontDownloadPage +
          QStringLiteral("\">Font download...</a><BR />"),
      QStringLiteral("--------------<BR />"),
      QStringLiteral("<a href=\"") + Settings::kCreditFamilyUrl + QStringLiteral("\">") +
          Settings::kCreditFamilyText + QStringLiteral("</a><BR />"),
      QStringLiteral("<a href=\"") + Settings::kCreditMakerUrl + QStringLiteral("\">") +
          Settings::kCreditMakerText + QStringLiteral("</a><BR />"),
      QString(),
      QStringLiteral("</body>"),
      QStringLiteral("</html>"),
  };
  return lines.join(u'\n');
}

QString MakeHtmlPage(const QString& displayText, bool spaceFold, qint64 target) {
  QString program = U16toU8(displayText, spaceFold);
  program.replace(u'&', QStringLiteral("&amp;"));
  program.replace(u'<', QStringLiteral("&lt;"));
  program.replace(u'>', QStringLiteral("&gt;"));
  program.replace(u'\n', QStringLiteral("<BR />\n"));
  const QString body = QStringLiteral("<p class=\"ovfd\">\n") + program +
                       QStringLiteral("</p>\n<BR />\n");
  return HtmlPageTemplate(target).replace(QStringLiteral("<--CONTENTS-->"), body);
}

std::optional<QString> SaveOVFD(const QString& file, const QString& text, const QString& typeName,
                                qint64 kind, bool spaceFold, qint64 target, bool readable,
                                qint64 slot, const TextOrigin* origin) {
  if (kind < kSaveBoardCRLF || kind > kSaveRAZar1 || slot < 0) return std::nullopt;
  if (kind == kSaveMemImage && slot > kMaxSlot) {
    kw::platform().message(slotOutOfRangeMessage(slot), kw::MsgIcon::Caution);
    return std::nullopt;
  }
  // No form writes a character the board has no code for as another one; the readable form is
  // the user's own writing and keeps it as typed.
  if (!readable)
    if (const std::optional<Unheld> unheld = firstUnheld(text)) {
      kw::platform().message(unheldMessage(file, *unheld), kw::MsgIcon::Caution);
      return std::nullopt;
    }
  QString path = file;
  if (path.isEmpty()) {
    const std::optional<QString> chosen = askForFile(typeName);
    if (!chosen) return std::nullopt;
    path = *chosen;
  }
  if (!writeable(path)) return std::nullopt;

  const QString display = U8toOVFD(text);
  QByteArray data;
  QString textData;  // the forms that are text until they are written
  bool isText = false;
  switch (kind) {
    case kSaveBoardCRLF:
    case kSaveUtf16:
    case kSaveUtf8:
    case kSaveBoardLF:
      data = origin && origin->unicode && kind == origin->saveKind()
                 ? bytesOverOrigin(*origin, display, spaceFold, path)
                 : textFormBytes(display, kind, spaceFold);
      // Nothing is written that would open as another program (the readable form is for people).
      if (!readable) {
        if (const QString loss = textFormLoss(display, kind, spaceFold, path, data); !loss.isEmpty()) {
          kw::platform().message(loss, kw::MsgIcon::Caution);
          return std::nullopt;
        }
      }
      break;
    case kSaveMemImage: {
      const MemImage image = ConvertBasicToMem(ProgramLines(display));
      if (!image.status.ok()) {
        kw::platform().message(image.status.message(), kw::MsgIcon::Caution);
        return std::nullopt;
      }
      if (!WriteMemImage(path, image.bytes, slot)) return std::nullopt;
      return path;
    }
    case kSaveHtml:
      textData = MakeHtmlPage(display, spaceFold, target);
      isText = true;
      break;
    case kSaveJpeg:
    case kSavePng:
    case kSaveTiff: {
      static const char* const formats[] = {"JPEG", "PNG", "TIFF"};
      // Drawn line by line: a code 10 within a line is a glyph of it, as the editor shows it.
      return CharModule::MakeTextPic(ProgramLines(display), path, QString(),
                                     QString::fromLatin1(formats[kind - kSaveJpeg]));
    }
    case kSaveRAZar0:
    case kSaveRAZar1:
      if (const QString cut = linkCutLine(TextLines(text)); !cut.isEmpty()) {
        kw::platform().message(QStringLiteral("Nothing was saved: ") + cut, kw::MsgIcon::Caution);
        return std::nullopt;
      }
      textData = MakeRAZarData(text, kind - kSaveRAZar0, webLinkTypeName(path, typeName));
      isText = true;
      break;
  }

  // The readable form is for people: the text as typed, with offset digits made plain. A
  // memory image is not text, so it is written as made.
  if (readable && kind != kSaveMemImage) {
    if (kind <= kSaveBoardLF) {
      textData = text;
      isText = true;
    }
    if (isText) textData = plainDigits(textData);
  }
  if (isText) data = textData.toUtf8();

  if (!writeFile(path, data)) return std::nullopt;
  return path;
}

}  // namespace OVFDModule
