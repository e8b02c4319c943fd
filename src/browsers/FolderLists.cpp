/*
 * Lists folders for the browser windows, decides from a file's name how it is previewed, and loads
 * that preview or the reason for refusing it. The listings start from entriesOf, which returns
 * hidden entries too, so each one applies its own filter. For a preview, previewOf gives the kind
 * and loadPreview then reads the file for that kind. The functions keep no state between calls, so
 * each listing reads the folder anew.
 */
#include "browsers/FolderLists.h"

#include "charset/OVFDModule.h"
#include "formats/ProgramLoad.h"
#include "formats/SourceText.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include <algorithm>


namespace browsers {

namespace {

// Compares only the end of the name and ignores case, so ".c" also takes MAIN.C. The dot belongs
// to the ending: "abas" does not match ".BAS".
bool endsWithAny(const QString& name, std::initializer_list<const char*> endings) {
  for (const char* e : endings)
    if (name.endsWith(QLatin1String(e), Qt::CaseInsensitive)) return true;
  return false;
}

// One listing of a folder's entries, hidden ones included, in name order.
QFileInfoList entriesOf(const QString& folder) {
  // On Unix the System flag also lets in broken links and special files, which is why
  // listDataFolder tests exists() as well.
  return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                    QDir::Name);
}

// The list control's text order (ordinal), the parent row kept first as the list's handlers expect.
void sortRows(QList<ListRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ListRow& a, const ListRow& b) {
    // Both the text and the missing icon are tested, as only the parent row is added without an
    // icon.
    const bool aParent = a.text == QLatin1String("..") && a.icon == RowIcon::None;
    const bool bParent = b.text == QLatin1String("..") && b.icon == RowIcon::None;
    if (aParent != bParent) return aParent;
    // Compares character codes, so capitals come before small letters ("Zeta" before "alpha"), and
    // folders and files are mixed by name.
    return a.text < b.text;
  });
}

QString uniformLineEnds(QString text) {
  // The pairs must go first: replacing single returns first would turn each CRLF into two line
  // feeds. "A\r\nB\rC" becomes "A\nB\nC".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The whole file as UTF-8, or nothing when it cannot be read or is too large to be a reference.
std::optional<QString> readWhole(const QString& path) {
  const OVFDModule::ProgramBytes file = OVFDModule::ReadProgramFile(path);
  if (!file.status.ok()) return std::nullopt;
  return QString::fromUtf8(file.bytes);
}

QList<TextRow> loadTextRows(const QString& folder, bool skipReadme) {
  QList<TextRow> rows;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return rows;
  for (const QFileInfo& info : entriesOf(folder)) {
    // The leading dot is tested separately because such names do not count as hidden on Windows.
    if (info.isDir() || info.isHidden() || info.fileName().startsWith(QLatin1Char('.'))) continue;
    if (skipReadme && info.fileName().contains(QLatin1String("README"), Qt::CaseInsensitive)) continue;
    const std::optional<QString> text = readWhole(info.filePath());
    // An unreadable file costs only its own row; the rest of the folder still loads.
    if (!text) continue;
    rows.append({stripEndings(info.fileName()), uniformLineEnds(*text)});
  }
  return rows;
}

}  // namespace

// The same endings as isListedInFileList plus .BIN, so memory images appear in the upper list but
// not in the lower one.
bool isListedInFolderList(const QString& name) {
  return endsWithAny(name, {".TXT", ".BAS", ".BIN", ".HTML", ".c", ".ias", ".JPG", ".PNG", ".TIF", ".webloc",
                            ".url", ".JS"});
}

bool isListedInFileList(const QString& name) {
  return endsWithAny(name,
                     {".TXT", ".BAS", ".HTML", ".c", ".ias", ".JPG", ".PNG", ".TIF", ".webloc", ".url", ".JS"});
}

QList<ListRow> listDataFolder(const QString& folder) {
  QList<ListRow> rows;
  QDir dir(folder);
  QString parent;
  if (!dir.isRoot()) {
    // cdUp() changes the object it is called on, so a copy climbs. If it fails, the parent stays
    // empty.
    QDir up(dir);
    if (up.cdUp()) parent = up.absolutePath();
  }
  // Added at a root as well, with an empty path, so that row 0 is always the parent row;
  // DataWin::rlb_Change relies on that.
  rows.append({QStringLiteral(".."), parent, RowIcon::None});
  const QFileInfoList entries = entriesOf(folder);
  for (const QFileInfo& info : entries)
    if (info.isDir() && !info.isHidden()) rows.append({info.fileName(), info.absoluteFilePath(), RowIcon::Folder});
  for (const QFileInfo& info : entries)
    if (info.exists() && !info.isDir() && !info.isHidden() && !info.fileName().startsWith(QLatin1Char('.')) &&
        isListedInFolderList(info.fileName()))
      rows.append({info.fileName(), info.absoluteFilePath(), RowIcon::File});
  sortRows(rows);
  return rows;
}

QList<ListRow> listFileList(const QString& folder) {
  QList<ListRow> rows;
  for (const QFileInfo& info : entriesOf(folder))
    if (!info.isDir() && !info.fileName().startsWith(QLatin1Char('.')) && isListedInFileList(info.fileName()))
      rows.append({info.fileName(), info.absoluteFilePath(), RowIcon::File});
  sortRows(rows);
  return rows;
}

Preview previewOf(const QString& name, bool basIsText) {
  // The switch decides the two program endings: GAME.BAS is ProgramText when basIsText is set, and
  // otherwise falls through to MemoryImage below.
  if (endsWithAny(name, {".TXT"}) || (basIsText && endsWithAny(name, {".BAS", ".BIN"}))) return Preview::ProgramText;
  if (endsWithAny(name, {".c", ".ias"})) return Preview::SourceText;
  if (endsWithAny(name, {".HTML", ".HTM"})) return Preview::Html;
  if (endsWithAny(name, {".PNG", ".JPG", ".TIF"})) return Preview::Picture;
  if (!basIsText && endsWithAny(name, {".BAS", ".BIN"})) return Preview::MemoryImage;
  if (endsWithAny(name, {".JS"})) return Preview::Script;
  if (endsWithAny(name, {".webloc", ".url"})) return Preview::Link;
  return Preview::None;
}

// The result holds either a refusal or the content. A non-empty refusal means text and picture are
// empty, so callers test it first; a page that passes has all three empty.
PreviewContent loadPreview(const QString& path, Preview kind) {
  PreviewContent shown;
  const auto refuseFor = [&](const QString& reason) {
    shown.refusal = QStringLiteral("“%1” is not shown: %2.").arg(QFileInfo(path).fileName(), reason);
  };
  const auto refuse = [&](const OVFDModule::LoadStatus& status) { refuseFor(OVFDModule::refusalReason(status)); };
  switch (kind) {
    case Preview::None:
      break;
    case Preview::ProgramText:
    case Preview::MemoryImage:
    case Preview::Script: {
      const OVFDModule::ProgramText program = OVFDModule::LoadProgram(path, 0);
      if (program.status.ok())
        shown.text = OVFDModule::U16toU8(program.text, true);
      else
        refuse(program.status);
      break;
    }
    case Preview::SourceText: {
      // Read as the converter reads it: a Shift-JIS source shows its own characters, and a file
      // the converter would not open is not shown either.
      const sourcetext::ReadResult source = sourcetext::readFile(path);
      if (source.ok)
        shown.text = sourcetext::shownText(source.text);
      else
        refuseFor(source.reason);
      break;
    }
    case Preview::Link:
    case Preview::Picture: {
      const OVFDModule::ProgramBytes file = OVFDModule::ReadProgramFile(path);
      if (!file.status.ok()) {
        refuse(file.status);
      } else if (kind == Preview::Link) {
        shown.text = OVFDModule::streamText(file.bytes);
      } else {
        // Bytes that Qt cannot decode give a null image, not a refusal.
        shown.picture = QImage::fromData(file.bytes);
      }
      break;
    }
    case Preview::Html: {
      // The page view reads the file itself: the same checks first.
      const OVFDModule::LoadStatus status = OVFDModule::checkProgramFile(path);
      if (!status.ok()) refuse(status);
      break;
    }
  }
  return shown;
}

// Drops the refusal, so a refused file, a page and a picture all give an empty string.
QString previewText(const QString& path, Preview kind) { return loadPreview(path, kind).text; }

QString LoadText(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  // A missing, refused or empty file gives the same empty string; a caller that must tell them
  // apart cannot use this.
  return readWhole(path).value_or(QString());
}

// The same endings that previewOf calls SourceText; keep the two in step.
bool opensInConverter(const QString& name) { return endsWithAny(name, {".c", ".ias"}); }

QString stripEndings(const QString& name) {
  QString out = name;
  // .HTML has to come before .HTM, or PAGE.HTML would become PAGEL.
  for (const char* e : {".TXT", ".BAS", ".HTML", ".HTM"}) {
    // Removes the first match of each ending wherever it stands, not only at the end: A.TXT.old
    // becomes A.old. Several can go in one call, so GAME.BAS.TXT becomes GAME.
    const qsizetype at = out.indexOf(QLatin1String(e), 0, Qt::CaseInsensitive);
    if (at >= 0) out.remove(at, qsizetype(qstrlen(e)));
  }
  return out;
}

// Leaves out files with README anywhere in the name, which loadPinFolder keeps.
QList<TextRow> loadReferFolder(const QString& folder) { return loadTextRows(folder, true); }

QList<TextRow> loadPinFolder(const QString& folder) { return loadTextRows(folder, false); }

QList<PageRow> listHtmlFolder(const QString& folder) {
  QList<PageRow> rows;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return rows;
  // No ending is tested: every visible file gets a row, in the order entriesOf returns.
  for (const QFileInfo& info : entriesOf(folder))
    if (!info.isDir() && !info.isHidden() && !info.fileName().startsWith(QLatin1Char('.')))
      rows.append({stripEndings(info.fileName()), info.absoluteFilePath()});
  return rows;
}

}  // namespace browsers
