/*
 * Turns a document's text and names into what is sent, saved, searched and printed, and edits the
 * slots of memory image files as byte arrays. The functions keep no state between calls and hand
 * back new values; the file at a path is read just to tell whether it holds memory images and how
 * many. The save functions share the row numbers of saveForms, with kMemoryRow dividing the text
 * forms from the rest. The slot functions count from the end of the bytes, so slot 0 is the last
 * one.
 */
#include "editor/DocLogic.h"

#include "analysis/BoardCase.h"
#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"

#include <QFileInfo>

#include <algorithm>

namespace DocLogic {

// ---- Sending ------------------------------------------------------------------------------------

QByteArray sendBuffer(const QString& text) {
  const QString lf = QStringLiteral("\n");
  // The line feed goes on before the line ends are arranged, so the last line is ended as well.
  return OVFDModule::U8toASCII(OVFDModule::ArrangeEOL(text + lf, lf));
}

// Pending is left as it is; the caller has to drop the returned bytes before asking for the next
// chunk.
QByteArray nextChunk(const QByteArray& pending, int n) {
  return pending.left(RbtModule::sendChunkLength(pending, n));
}

QString percentText(qint64 value, qint64 max) {
  // Rounds to the nearest percent in integers, halves up: 1 of 8 gives (200 + 8) / 16 = 13. A max
  // of zero or less counts as finished.
  const qint64 p = max > 0 ? (value * 200 + max) / (2 * max) : 100;
  return QString::number(p) + QStringLiteral("%");
}

int tickInterval(const QString& popupText) {
  bool ok = false;
  // The text up to the first space has to be a whole positive number; anything else, zero
  // included, falls back to 200.
  const int v = popupText.trimmed().section(QChar(u' '), 0, 0).toInt(&ok);
  return ok && v > 0 ? v : 200;
}

QString importName(const QString& rowText) {
  QString s = rowText;
  if (s.startsWith(u'&')) s.remove(0, 1);
  return s;
}

QStringList orvaneImportRows() {
  QStringList rows;
  // The numbers jump from 14 to 100, so a row's index is not its number: row 15 reads "100".
  for (int i = 0; i <= 14; ++i) rows << QString::number(i);
  for (int i = 100; i <= 227; ++i) rows << QString::number(i);
  return rows;
}

// ---- Save forms ---------------------------------------------------------------------------------

QString textExtension(qint64 target) { return target == 2 ? QStringLiteral(".js") : QStringLiteral(".TXT"); }
QString textTypeName(qint64 target) { return target == 2 ? QStringLiteral("LFILE") : QStringLiteral("TXTBASIC"); }

// Other functions compare these row numbers with kMemoryRow, so the order here and that constant
// must change together.
QList<SaveForm> saveForms(qint64 target) {
  const QString ext = textExtension(target), type = textTypeName(target);
  QList<SaveForm> rows = {
      {QStringLiteral("ASCII (CRLF)"), type, ext, false},
      {QStringLiteral("UTF-16"), type, ext, false},
      {QStringLiteral("UTF-8"), type, ext, false},
      {QStringLiteral("ASCII (LF)"), type, ext, false},
      {QStringLiteral("Memory"), QStringLiteral("MEMTYPE"), QStringLiteral(".bin"), false},
      {QStringLiteral("HTML"), QStringLiteral("TXTHTML"), QStringLiteral(".html"), true},
      {QStringLiteral("JPEG"), QStringLiteral("JPEGTYPE"), QStringLiteral(".JPG"), true},
      {QStringLiteral("PNG"), QStringLiteral("PNGTYPE"), QStringLiteral(".PNG"), true},
      {QStringLiteral("TIFF"), QStringLiteral("TIFFTYPE"), QStringLiteral(".TIF"), true},
  };
  // The extra rows go at the end, so the earlier rows keep their numbers for each target. Their
  // empty extension makes suggestedName offer the base name alone.
  if (target == 1) {
    const QString links = QStringLiteral("URLTYPE;WEBLOCTYPE;OVWEBTXTTYPE");
    // Links that open the program on the web emulator's first or second site, named short
    // enough to show whole in the popup.
    rows.append({QStringLiteral("Emulator 1"), links, {}, true});
    rows.append({QStringLiteral("Emulator 2"), links, {}, true});
  }
  return rows;
}

QString baseName(const QString& fileName) {
  if (fileName.isEmpty()) return QStringLiteral("Untitled");
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? fileName : fileName.left(dot);
}

QString textName(const QString& title, const QString& fileName) {
  const qsizetype dot = title.lastIndexOf(u'.');
  QString name = dot >= 0 ? title.left(dot) : (fileName.isEmpty() ? QStringLiteral("Untitled") : fileName);
  // Drops one trailing dot, so that the extension added later does not follow a second one.
  if (name.endsWith(u'.')) name.chop(1);
  return name;
}

bool savesInPlace(int row, const QString& path) {
  return row >= 0 && row <= kMemoryRow && OVFDModule::savesInPlace(path, row == kMemoryRow);
}

QString suggestedName(int row, qint64 target, const QString& title, const QString& fileName, qint64 winCount) {
  const QList<SaveForm> forms = saveForms(target);
  if (row < 0 || row >= forms.size()) return {};
  const QString name = row < kMemoryRow ? textName(title, fileName) + textExtension(target)
                                        : baseName(fileName) + forms[row].extension;
  // A suggestion equal to the current file name, case aside, gets the window count: for "GAME.TXT"
  // in window 2 the text row offers "GAME 2.TXT".
  if (fileName.isEmpty() || name.compare(fileName, Qt::CaseInsensitive) != 0) return name;
  return numberedName(name, winCount);
}

QString numberedName(const QString& name, qint64 winCount) {
  const QString base = baseName(name);
  return base + QStringLiteral(" ") + QString::number(winCount) + name.mid(base.size());
}

QString saveAsName(const QString& fileName, qint64 winCount, bool memory) {
  return numberedName(baseName(fileName) + (memory ? QStringLiteral(".bin") : QStringLiteral(".TXT")), winCount);
}

QString scratchName(int row, qint64 target) {
  if (row == kMemoryRow) return QStringLiteral("UpTemp.bin");
  return QStringLiteral("UpTemp") + (target == 2 ? QStringLiteral(".js") : QStringLiteral(".TXT"));
}

QString windowTitle(const QString& fileName, qint64 winCount) {
  return fileName + QStringLiteral(" (") + QString::number(winCount) + QStringLiteral(")");
}

QString tovrikSaveText(qint64 view, const QString& basic, const QString& tile, const QString& hex, bool exportRow) {
  const QString lf = QStringLiteral("\n");
  switch (view) {
    case 0: return QStringLiteral("'Tovrik BASIC") + lf + basic;
    case 2: return QStringLiteral("'Tovrik HEX") + lf + hex;
    default:
      // exportRow matters in this view alone: it gives the bare tile text, without the heading and
      // the HEX part.
      if (exportRow) return tile;
      return QStringLiteral("'Tovrik JOURNEY") + lf + tile + lf + QStringLiteral("[HEX]") + lf + hex;
  }
}

// ---- Memory stack -------------------------------------------------------------------------------

qint64 highestSlot(qint64 length) { return length <= 0 ? -1 : length / kSlotBytes - 1 < 0 ? 0 : length / kSlotBytes - 1; }

namespace {

// A file that cannot be read counts as holding no memory images.
bool holdsMemoryImages(const QString& path) {
  if (path.isEmpty()) return false;
  const OVFDModule::ProgramBytes read = OVFDModule::ReadProgramFile(path);
  return read.status.ok() && OVFDModule::contentOf(read.bytes) == OVFDModule::ProgramContent::MemoryImages;
}

}  // namespace

qint64 listedSlots(const QString& path) {
  // The highest slot number, not a count: three slots give 2. The lower bound of 0 covers the -1
  // that highestSlot gives for an empty length.
  return holdsMemoryImages(path) ? std::max<qint64>(highestSlot(QFileInfo(path).size()), 0) : 0;
}

qint64 slotWritten(int row, const QString& path, qint64 k) {
  if (row < 0 || row > kMemoryRow) return k;
  // A slot other than 0 is kept just for the Memory row over a file that already holds memory
  // images; the other forms up to that row write from slot 0.
  return row == kMemoryRow && holdsMemoryImages(path) ? k : 0;
}

QStringList stackRows(qint64 n, const QString& request, qint64* highest) {
  QStringList rows;
  // Append offers one slot past the highest: n = 2 lists 0 to 3. The raised n also decides whether
  // Delete appears and is what highest receives.
  if (request == QLatin1String("Append")) ++n;
  for (qint64 i = 0; i <= n; ++i) rows << QString::number(i);
  rows << QStringLiteral("-") << QStringLiteral("Append") << QStringLiteral("Insert");
  if (n > 0) rows << QStringLiteral("-") << QStringLiteral("Delete");
  if (highest) *highest = n;
  return rows;
}

QByteArray padToSlot(const QByteArray& bytes, qint64 k) {
  const qint64 need = (k + 1) * kSlotBytes;
  if (bytes.size() >= need) return bytes;
  // The filling goes in front because slots count from the end; the existing slots keep their
  // numbers.
  return QByteArray(need - bytes.size(), char(0xFF)) + bytes;
}

QByteArray insertSlot(const QByteArray& bytes, qint64 k) {
  const QByteArray p = padToSlot(bytes, k);
  const qsizetype tail = k * kSlotBytes;
  // The last k slots stay put and the blank one becomes slot k. With C B A in the file, A being
  // slot 0, k = 1 gives C, B, blank, A, and B moves up to slot 2.
  return p.left(p.size() - tail) + QByteArray(kSlotBytes, char(0xFF)) + p.right(tail);
}

QByteArray deleteSlot(const QByteArray& bytes, qint64 k) {
  const QByteArray p = padToSlot(bytes, k);
  const qsizetype tail = k * kSlotBytes;
  // Padding first keeps the left length from going below zero when k lies past the data. C B A
  // with k = 1 gives C A.
  return p.left(p.size() - tail - kSlotBytes) + p.right(tail);
}

// ---- Find ---------------------------------------------------------------------------------------

QString findTerm(const QString& typed) {
  QString term;
  term.reserve(typed.size());
  for (const QChar c : typed) {
    // Folding one character at a time lets a character whose conversion is empty stay in the term
    // as typed, where replacementText would lose it.
    const QString folded = OVFDModule::ZenToHanOV(QString(c));
    if (folded.isEmpty()) term += c;
    else term += folded;
  }
  return term;
}

QString replacementText(const QString& typed, QStringList* removed) { return OVFDModule::ZenToHanOV(typed, removed); }

QString replaceAll(const QString& text, const QString& term, const QString& replacement) {
  if (term.isEmpty()) return text;
  QString out;
  qsizetype from = 0;
  // The search runs over the original text, so a replacement that contains the term is not
  // replaced again. Matches do not overlap: "AAA" with "AA" to "B" gives "BA".
  for (qsizetype p = BoardCase::indexOf(text, term, 0); p >= 0; p = BoardCase::indexOf(text, term, from)) {
    if (out.isEmpty()) out.reserve(text.size() + 64);
    out.append(QStringView(text).mid(from, p - from));
    out.append(replacement);
    from = p + term.size();
  }
  // The term is not empty, so a match always moves from past 0; 0 here means nothing was found.
  if (from == 0) return text;
  out.append(QStringView(text).mid(from));
  return out;
}

QStringList specialCharacters() {
  // Codes 0 to 31 and 128 to 255 give 160 rows, each shown as the character 0x100 above its code.
  QStringList rows;
  for (int c = 0; c < 256; ++c)
    if (c < 32 || c >= 128) rows << QString(QChar(char16_t(0x100 + c)));
  return rows;
}

// ---- Printing -----------------------------------------------------------------------------------

QList<std::pair<double, double>> pageBlocks(const QList<double>& lineBottoms, double pageHeight) {
  QList<std::pair<double, double>> blocks;
  double top = 0, last = 0;
  for (const double bottom : lineBottoms) {
    // Breaks before the line that would overflow: bottoms 40, 80, 120 on a height of 100 give 0 to
    // 80 and 80 to 120. The bottoms must ascend. A line taller than the page gets a block of its
    // own, uncut, since last > top prevents an empty block ahead of it.
    if (bottom - top > pageHeight && last > top) {
      blocks.append({top, last});
      top = last;
    }
    last = bottom;
  }
  // Without lines there is still one block, 0 to 0, so the result is not empty.
  if (last > top || blocks.isEmpty()) blocks.append({top, last});
  return blocks;
}

}  // namespace DocLogic
