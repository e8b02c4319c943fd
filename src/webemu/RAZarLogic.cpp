// The web emulator window's logic.
#include "webemu/RAZarLogic.h"

#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"
#include "formats/FormatSettings.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramSave.h"
#include "formats/RAZarLink.h"

#include <QFileInfo>
#include <QUrl>

namespace RAZarLogic {
namespace {

// The display-font text of a link's program. A link is a text form of board bytes: its lines end
// where the project's line rule ends them (LF, CR, CR LF once), whichever its writer used.
QString linkDisplayText(const QByteArray& program) { return OVFDModule::ASCIItoOVFD(program, false); }

// The anchor edges (the same bits as the controls folder's Anchors::Edge).
constexpr int L = 1, T = 2, R = 4, B = 8;

QString hex4(char16_t unit) {
  return QStringLiteral("\\u%1").arg(int(unit), 4, 16, QLatin1Char('0'));
}

// The text after the first occurrence of sep up to its next occurrence; empty without one.
QString secondField(const QString& text, const QString& sep) {
  const qsizetype at = text.indexOf(sep);
  if (at < 0 || sep.isEmpty()) return {};
  const qsizetype from = at + sep.size();
  const qsizetype next = text.indexOf(sep, from);
  // A length of -1 makes mid() take the rest of the text, for a sep that occurs once.
  return text.mid(from, next < 0 ? -1 : next - from);
}

// Every line end (CR LF, CR, LF) made LF.
QByteArray lfOnly(QByteArray bytes) {
  // The pairs go first: with the lone CRs replaced before them, each CR LF would end up as two
  // LFs.
  bytes.replace("\r\n", "\n");
  bytes.replace('\r', '\n');
  return bytes;
}

QByteArray xmlEscaped(const QString& text) {
  QString out = text;
  // The ampersand goes first, or the ones the next two lines put in would be escaped again and "<"
  // would come out as "&amp;lt;".
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out.toUtf8();
}

QByteArray xmlUnescaped(QByteArray text) {
  text.replace("&lt;", "<");
  text.replace("&gt;", ">");
  // The ampersand comes last, the reverse of xmlEscaped: "&amp;lt;" stands for the text "&lt;" and
  // must not go on to become "<".
  text.replace("&amp;", "&");
  return text;
}

}  // namespace

QString jsStringBody(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  // Goes by UTF-16 code unit, so a character outside the basic plane passes through as its two
  // surrogates, unchanged.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    switch (u) {
      case u'\\': out += QStringLiteral("\\\\"); break;
      case u'"': out += QStringLiteral("\\\""); break;
      case u'\'': out += QStringLiteral("\\'"); break;
      case u'\b': out += QStringLiteral("\\b"); break;
      case u'\f': out += QStringLiteral("\\f"); break;
      case u'\n': out += QStringLiteral("\\n"); break;
      case u'\r': out += QStringLiteral("\\r"); break;
      case u'\t': out += QStringLiteral("\\t"); break;
      // Older JavaScript engines take these two separators as line ends, which a string literal
      // cannot hold.
      case 0x2028:
      case 0x2029: out += hex4(u); break;
      default:
        if (u < 0x20) out += hex4(u);
        else out += c;
    }
  }
  return out;
}

QList<QString> importScripts(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  // This byte alone picks the reading of the whole: 10 gives the fixed line feed script, above 127
  // the board character set, anything else UTF-8.
  const quint8 first = quint8(bytes[0]);
  QString set;
  if (first == 10) {
    set = kLineFeedScript;
  } else {
    QString text;
    if (first > 127) {
      text = OVFDModule::ASCIItoOVFD(bytes, false);
      text.remove(QChar(0xFEFF));
    } else {
      text = QString::fromUtf8(bytes);
    }
    // The text lands between single quotes in a script, so it has to go through jsStringBody: a
    // bare quote or line end in it would end the literal early.
    set = kProgramPrefix + u'\'' + jsStringBody(text) + QStringLiteral("';");
  }
  return {kClearScript, set, kImportScript};
}

QString switchedAddress(const QString& chosen, const QString& address, const QString& base0,
                        const QString& base1) {
  // With base0 "A" and base1 "B", choosing "B" for "A/#p" takes "/#p" from secondField and gives
  // "B/#p". For an address on neither base secondField is empty, which leaves the bare base.
  if (chosen == base1 && !address.contains(base1)) return base1 + secondField(address, base0);
  // A chosen value other than base1 counts as base0 here; the result is built on base0, not on
  // chosen.
  if (chosen != base1 && !address.contains(base0)) return base0 + secondField(address, base1);
  return address;
}

qint64 kindOfBase(const QString& base) {
  // Compares with the link builder's own address for base 1, so an unknown or empty base gives 0.
  return base == OVFDModule::RAZarAddress(1) ? 1 : 0;
}

std::optional<QByteArray> pageProgram(const QString& address, Taking taking, QString* refusal) {
  std::optional<QByteArray> program = OVFDModule::RAZarLinkProgram(address);
  if (program || !refusal) return program;
  // A long address is named by its two ends.
  constexpr qsizetype kHead = 100, kTail = 40;
  // Up to 141 characters stay whole, because the shortened form is itself 100 + 1 + 40 = 141 long.
  // An address of 142 is the first to be cut.
  const QString named = address.size() <= kHead + kTail + 1
                            ? address
                            : address.left(kHead) + QChar(0x2026) + address.right(kTail);
  const QString done = taking == Taking::Save   ? QStringLiteral("Nothing was saved")
                       : taking == Taking::Send ? QStringLiteral("Nothing was sent to the board")
                                                : QStringLiteral("Nothing was transferred to the editor");
  *refusal = address.isEmpty()
                 ? done + QStringLiteral(": the page has shown no address yet, so it holds no program.")
                 : done + QStringLiteral(": the page shows “%1”, which is not the web emulator, so it holds no program.")
                              .arg(named);
  return std::nullopt;
}

QString programText(const QByteArray& program) { return OVFDModule::U16toU8(linkDisplayText(program), true); }

std::optional<QByteArray> sendBuffer(const QByteArray& program, QString* refusal) {
  const OVFDModule::TypedProgram typed = OVFDModule::TypedLines(linkDisplayText(program));
  if (!typed.ok()) {
    if (refusal) *refusal = typed.refusal;
    return std::nullopt;
  }
  // An empty program returns nullopt with *refusal untouched, which is how a caller tells it from
  // a program the board would not keep.
  if (typed.lines.isEmpty()) return std::nullopt;
  return typed.bytes();
}

QByteArray takeChunk(QByteArray& data, int blockSize) {
  // Exactly the bytes returned leave data, so calling this until data is empty yields the whole
  // buffer in order. The caller's buffer is changed in place.
  const qsizetype n = RbtModule::sendChunkLength(data, blockSize);
  const QByteArray chunk = data.left(n);
  data.remove(0, n);
  return chunk;
}

int percentSent(qint64 sent, qint64 total) {
  if (total <= 0) return 0;
  // Adding half of total rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67. It also
  // means 100 can show before the end: 199 of 200 gives (19900 + 100) / 200 = 100.
  return int((sent * 100 + total / 2) / total);
}

FileKind kindOfSave(const QString& chosenFilter, const QString& fileName) {
  const QList<const FileTypes1::FileType*> forms = FileTypes1::resolve(saveTypes());
  const FileTypes1::FileType* chosen = nullptr;
  for (const FileTypes1::FileType* t : forms)
    if (t->nameFilter() == chosenFilter) chosen = t;
  // The chosen filter is tried alone first, so an extension two forms share stays with it: a
  // ".txt" name under the web text filter is web text, not BASIC.
  if (chosen && FileTypes1::matchType(fileName, QList<const FileTypes1::FileType*>{chosen}))
    return kindOfType(chosen->Identifier);
  // Now the name may overrule the filter: a ".url" name under the BASIC filter is saved as a link
  // file.
  if (const FileTypes1::FileType* named = FileTypes1::matchType(fileName, forms)) return kindOfType(named->Identifier);
  return chosen ? kindOfType(chosen->Identifier) : FileKind::None;
}

FileKind kindOfType(const QString& typeName) {
  using namespace FileTypes1;
  if (isType(typeName, BinHex()) || isType(typeName, MEMTYPE())) return FileKind::Memory;
  if (isType(typeName, TXTBASIC())) return FileKind::Basic;
  if (isType(typeName, OVWEBTXTTYPE())) return FileKind::WebText;
  if (isType(typeName, URLTYPE())) return FileKind::Url;
  if (isType(typeName, WEBLOCTYPE())) return FileKind::Webloc;
  return FileKind::None;
}

// BinHex is the one name here that saveTypes lacks. kindOfType maps it to Memory like MEMTYPE, so
// such a file opens as a memory image.
QString openTypes() { return QStringLiteral("BinHex;MEMTYPE;TXTBASIC;OVWEBTXTTYPE;URLTYPE;WEBLOCTYPE"); }
QString saveTypes() { return QStringLiteral("MEMTYPE;TXTBASIC;OVWEBTXTTYPE;URLTYPE;WEBLOCTYPE"); }

QByteArray fileContent(FileKind kind, const QString& address, QString* refusal, const QString& path) {
  // Returns before pageProgram is asked, so for None the result is empty and *refusal stays as it
  // was.
  if (kind == FileKind::None) return {};
  // Asked for the link kinds too, although they write the address and not the program: an address
  // that carries no program is not saved in any form.
  const std::optional<QByteArray> program = pageProgram(address, Taking::Save, refusal);
  if (!program) return {};
  const QString placeholder = QLatin1String(OVFDModule::kRAZarPlaceholder);
  switch (kind) {
    case FileKind::Url:
      return OVFDModule::RAZarUrlTemplate().replace(placeholder, address).toUtf8();
    case FileKind::Webloc: {
      // The address goes in as XML text, so an "&" or "<" in it cannot break the file.
      const QByteArray templ = OVFDModule::RAZarWeblocTemplate().toUtf8();
      QByteArray out = templ;
      out.replace(placeholder.toUtf8(), xmlEscaped(address));
      return out;
    }
    case FileKind::WebText:
      // The address alone, with no line end after it.
      return address.toUtf8();
    case FileKind::Basic: {
      // The program's lines, each ended by LF, whatever line ends the link used: the text the
      // editor's own save writes of the same program, and one the loader gives back as it is.
      const QString display = linkDisplayText(*program);
      const QByteArray text = OVFDModule::U16toASCII(display, false);
      // Judges the very bytes about to be returned, together with the path they are meant for; any
      // loss it names withholds them all.
      const QString loss = OVFDModule::textFormLoss(display, OVFDModule::kSaveBoardLF, false, path, text);
      if (loss.isEmpty()) return text;
      if (refusal) *refusal = loss;
      return {};
    }
    case FileKind::Memory: {
      // The image is handed on only when the conversion succeeded, so a caller never gets part of
      // a program. An empty result with *refusal set means nothing may be written.
      const OVFDModule::MemImage image =
          OVFDModule::ConvertBasicToMem(OVFDModule::ProgramLines(linkDisplayText(*program)));
      if (image.status.ok()) return image.bytes;
      if (refusal) *refusal = image.status.message();
      return {};
    }
    case FileKind::None:
      break;
  }
  return {};
}

OpenedFile readFile(const QString& path, const QString& base0, const QString& base1) {
  OpenedFile out;
  const QString name = QFileInfo(path).fileName();
  const FileTypes1::FileType* type = FileTypes1::matchType(name, openTypes());
  out.kind = type ? kindOfType(type->Identifier) : FileKind::None;
  OVFDModule::ProgramBytes read = OVFDModule::ReadProgramFile(path);
  out.status = read.status;
  // On a failed read the kind guessed from the name is still set, but content is empty; status has
  // to be tested before either is used.
  if (!out.status.ok()) return out;
  const bool programKind = out.kind == FileKind::Memory || out.kind == FileKind::Basic || out.kind == FileKind::WebText;
  // A ".txt" both text kinds claim holds a link when it starts with a base.
  if (!programKind || (FileTypes1::matchType(name, QStringLiteral("OVWEBTXTTYPE")) &&
                       looksLikeLinkText(read.bytes, base0, base1))) {
    // A program name reaches this point only when its bytes start with a base, whatever program
    // kind the name suggested. Url, Webloc and None keep the kind of their name.
    if (programKind) out.kind = FileKind::WebText;
    // Raw file bytes, not decoded: openedLink finds the address in them.
    out.content = std::move(read.bytes);
    return out;
  }
  const OVFDModule::ProgramText program = OVFDModule::DecodeProgram(read.bytes, path, 0);
  out.status = program.status;
  if (!out.status.ok()) return out;
  // What the bytes turned out to be replaces the guess from the name, so a memory image under a
  // text file's name opens as Memory.
  out.kind = program.form == OVFDModule::ProgramForm::MemoryImage ? FileKind::Memory : FileKind::Basic;
  // Either program is the board bytes the editor reads of it: a Unicode text's mark and the
  // characters the board lacks are no codes of the program.
  OVFDModule::BoardReading reading = OVFDModule::ReadForBoard(program.text);
  // A link is a text form of board bytes, whose reader ends a line at every code 10 and 13: a
  // line holding one (a memory image's) would reach the page, the editor and the board cut in two.
  if (const QString cut = OVFDModule::linkCutLine(OVFDModule::ProgramLines(reading.text)); !cut.isEmpty()) {
    // Here status is ok and kind is set while content stays empty, so a caller has to look at
    // refusal as well as status.
    out.refusal = QStringLiteral("“%1” was not opened: %2").arg(name, cut);
    return out;
  }
  // Back from display text to one byte per board code, the form openedLink passes to MakeRAZarURL.
  out.content = OVFDModule::U16toASCII(reading.text, false);
  out.leftOut = std::move(reading.leftOut);
  out.reading = OVFDModule::readingNote(program);
  out.origin = program.origin;
  // The path is filled in for a Unicode text only; for other files origin stays as DecodeProgram
  // gave it.
  if (out.origin.unicode) out.origin.path = path;
  return out;
}

bool savesInPlace(FileKind kind, const QString& path) {
  return kind != FileKind::None && OVFDModule::savesInPlace(path, kind == FileKind::Memory);
}

OpenedLink openedLink(FileKind kind, const QByteArray& content, const QString& windowBase,
                      const QString& base0, const QString& base1) {
  // The link of an empty program, and also the front part to which a program's coded text is
  // added.
  const QString empty = windowBase + QStringLiteral("/#");
  // A program's board bytes as readFile gives them (no line of them holds a code 10 or 13).
  if (kind == FileKind::Memory || kind == FileKind::Basic)
    return {empty + QString::fromLatin1(OVFDModule::MakeRAZarURL(content)), {}};
  // With CR LF and CR gone, one search for LF finds the end of a Url file's address.
  const QByteArray text = lfOnly(content);
  // base0 wins when the text holds both. base1 is taken without a test, so a text with neither
  // base gives a Url or Webloc link of bare base1.
  const QByteArray b = text.contains(base0.toUtf8()) ? base0.toUtf8() : base1.toUtf8();
  auto tailUpTo = [&](const QByteArray& end) {
    const qsizetype at = text.indexOf(b);
    if (at < 0) return QByteArray();
    const qsizetype from = at + b.size();
    qsizetype stop = text.size();
    const qsizetype e = text.indexOf(end, from);
    if (e >= 0) stop = e;
    const qsizetype next = text.indexOf(b, from);
    // Stops at whichever comes first, the end mark or a second occurrence of the base; with
    // neither, the tail runs to the end of the text. For base "A", "x=A/#p" followed by LF and
    // more gives "/#p".
    if (next >= 0 && next < stop) stop = next;
    return text.mid(from, stop - from);
  };
  switch (kind) {
    case FileKind::Url:
      return {QString::fromUtf8(b + tailUpTo("\n")), QString::fromUtf8(b)};
    case FileKind::Webloc:
      // The cut is made before unescaping, while a "<" belonging to the address is still "&lt;"
      // and cannot be taken for the closing tag.
      return {QString::fromUtf8(b + xmlUnescaped(tailUpTo("</string>"))), QString::fromUtf8(b)};
    case FileKind::WebText:
      // The whole text becomes the link, not just the part from the base on; b only tells the
      // window which base to take.
      return {QString::fromUtf8(text), QString::fromUtf8(b)};
    case FileKind::Memory:
    case FileKind::Basic:
    case FileKind::None:
      break;
  }
  // For None: an empty program on the window's present base, with no base returned, so there is
  // none to switch to.
  return {empty, {}};
}

bool pageCanCarry(const QString& address) {
  // Measures the coded form, which can be much longer than the text: "é" counts as six characters,
  // %C3%A9. An address of exactly kMaxAddressLength still passes.
  return QUrl(address).toEncoded().size() <= kMaxAddressLength;
}

QString tooLongMessage(const QString& fileName) {
  return QStringLiteral("“%1” was not opened: its program is too long for the emulator page, whose address "
                        "can hold at most %2 characters.")
      .arg(fileName)
      .arg(kMaxAddressLength);
}

QString leftOutMessage(const QString& fileName, const QStringList& leftOut, const QString& reading) {
  const QString words = QStringLiteral("Left out of “%1”: %2 (the board has no such character)")
                            .arg(fileName, OVFDModule::unheldNames(leftOut));
  return reading.isEmpty() ? words : reading + QStringLiteral(". ") + words;
}

QString openedMessage(const QString& fileName, const OpenedFile& file) {
  // leftOutMessage puts file.reading in front of its own words, so returning here does not lose
  // the note on how the file was read.
  if (!file.leftOut.isEmpty()) return leftOutMessage(fileName, file.leftOut, file.reading);
  return OVFDModule::readingMessage(fileName, file.reading);
}

bool sameAddress(const QString& a, const QString& b) {
  // Encoding both sides levels the spelling: "é" in one address and %C3%A9 in the other compare
  // equal.
  return QUrl(a).toEncoded() == QUrl(b).toEncoded();
}

bool looksLikeLinkText(const QByteArray& content, const QString& base0, const QString& base1) {
  // Only the very start counts, so a BASIC program that mentions a base further on is still read
  // as a program.
  return content.startsWith(base0.toUtf8()) || content.startsWith(base1.toUtf8());
}

const QList<ControlRow>& controls() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid.
  // The hv row starts at 48 and is 574 high, ending at 622, which is kHeight; its width is kWidth.
  // Change these together. SSpeedPU's top of -63 places it above the area the other rows fill.
  static const QList<ControlRow> rows = {
      {"hv", ControlKind::WebView, {0, 48, 600, 574}, L | T | R | B, "", ""},
      {"SendProgST", ControlKind::Label, {476, 90, 40, 24}, T | R, "0%", ""},
      {"SendProgBar", ControlKind::ProgressBar, {75, 89, 390, 24}, L | T | R, "", ""},
      {"UrlEF", ControlKind::TextField, {129, 0, 356, 22}, L | T | R, "", ""},
      {"NewBB", ControlKind::BevelButton, {0, 0, 24, 22}, L | T, "", "NEW (Refresh list...)"},
      {"OVWtoKiltwickBB", ControlKind::BevelButton, {520, 0, 80, 24}, T | R, "to Editor",
       "Orvane Webで作成したプログラムをKiltwickのエディターに転送する..."},
      {"LoadBB", ControlKind::BevelButton, {72, 0, 55, 22}, L | T, "Load", "Load from URL..."},
      {"ExeJSEF", ControlKind::TextField, {29, 24, 331, 22}, L | T | R,
       "document.getElementById(\"btn_esc\").click();", ""},
      {"ExeJSBB", ControlKind::BevelButton, {363, 24, 64, 22}, T | R, "Exec.JS", ""},
      {"RefreshCV", ControlKind::Canvas, {500, 3, 16, 16}, T | R, "", "Refresh URL"},
      {"SaveBB", ControlKind::BevelButton, {48, 0, 24, 22}, L | T, "", "Save"},
      {"OpenBB", ControlKind::BevelButton, {24, 0, 24, 22}, L | T, "", "Load from file..."},
      {"RAzarBB", ControlKind::BevelButton, {487, 0, 10, 22}, T | R, "", ""},
      {"ChrBB", ControlKind::BevelButton, {0, 24, 28, 22}, L | T, "", "キャラ入力ウインドウ..."},
      {"SendBB", ControlKind::TxButton, {520, 24, 80, 22}, T | R, "to board", "Semd to Orvane"},
      {"AcquirePU", ControlKind::PopupMenu, {462, 26, 52, 20}, T | R, "",
       "Select list number for acquisition..."},
      {"ImportBB", ControlKind::TxButton, {435, 23, 24, 24}, T | R, "", "Import  "},
      {"SSpeedPU", ControlKind::PopupMenu, {15, -63, 21, 20}, L | T, "", ""},
  };
  return rows;
}

const QList<TimerRow>& timers() {
  // Periods are in milliseconds.
  static const QList<TimerRow> rows = {
      {"RAZarToKiltwickTimer2", 750}, {"RAZarToKiltwickTimer1", 250}, {"RAZarSaveTimer", 750},
      {"SendProgTimer", 200},         {"RAZarSendTimer", 800},
  };
  return rows;
}

}  // namespace RAZarLogic
