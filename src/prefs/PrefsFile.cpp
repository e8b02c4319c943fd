// Where the preferences live and how they are written: the preferences folder, kwk.txt, the
// font slot files and the credential-store entries of the secret settings.
#include "platform/PlatformServices.h"
#include "platform/SafeSave.h"
#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"
#include "prefs/PrefsDetail.h"
#include "prefs/PrefsKeyTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace prefs_detail {

namespace {

// Both names are part of where existing settings are found: changing either makes the next run
// look in a different folder and start from defaults.
const QString kCompanyFolder = QStringLiteral("Pellion Utilities");
const QString kAppFolder = QStringLiteral("Kiltwick");

// mkdir makes a single level, so the parent must already exist. A plain file that bears the
// folder's name gives false, because it exists without being a directory.
bool folderReady(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  if (info.isDir()) return true;
  return !info.exists() && QDir().mkdir(path);
}

// These flags outlive each PreferClass object, so a second object stays quiet about a failure
// already reported; ForgetRunReports rearms both.
bool gFolderFailureReported = false;
bool gSaveFailureReported = false;

}  // namespace

std::optional<QString> preferencesFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty() || !QDir().mkpath(base)) {
    base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents folder is taken only if it is already there, unlike the configuration folder,
    // which mkpath creates. An empty base marks both as unavailable.
    if (!QFileInfo(base).isDir()) base.clear();
  }
  const QString company = base + QLatin1Char('/') + kCompanyFolder;
  const QString folder = company + QLatin1Char('/') + kAppFolder;
  // The order matters: the outer folder has to exist before the inner one can be made. The test of
  // base comes first because an empty one would turn the paths above into folders at the file
  // system root.
  if (!base.isEmpty() && folderReady(company) && folderReady(folder)) return folder;

  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop;

  if (!gFolderFailureReported) {
    gFolderFailureReported = true;
    const QString wanted = base.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
              kCompanyFolder + QLatin1Char('/') + kAppFolder
        : folder;
    // The two-argument form of arg fills both places in one pass, so a path that itself contains
    // "%2" is left as it is.
    kw::platform().message(
        QStringLiteral("Kiltwick cannot find or create its preferences folder \u201C%1\u201D, and the "
                       "Desktop folder \u201C%2\u201D cannot take its place. Kiltwick will quit.")
            .arg(QDir::toNativeSeparators(wanted), QDir::toNativeSeparators(desktop)),
        kw::MsgIcon::Stop);
  }
  return std::nullopt;
}

void reportSaveFailure(const QString& path, const QString& reason) {
  if (gSaveFailureReported) return;
  gSaveFailureReported = true;
  kw::platform().message(QStringLiteral("Kiltwick could not save \u201C%1\u201D (%2). The earlier file was kept.")
                             .arg(QDir::toNativeSeparators(path), reason),
                         kw::MsgIcon::Caution);
}

namespace {

// Writes bytes to path in one step: the old file stays whole unless the new one is complete.
bool saveWhole(const QString& path, const QByteArray& bytes) {
  QString reason;
  if (kw::saveWholeFile(path, bytes, &reason)) return true;
  reportSaveFailure(path, reason);
  return false;
}

QString withoutLineBreaks(QString text) {
  text.remove(QLatin1Char('\n'));
  text.remove(QLatin1Char('\r'));
  return text;
}

bool allEmpty(const PreferClass::Strings<20>& list) {
  return std::all_of(list.begin(), list.end(), [](const QString& s) { return s.isEmpty(); });
}

}  // namespace

}  // namespace prefs_detail

using namespace prefs_detail;

std::optional<QString> PreferClass::PreferFolder() { return preferencesFolder(); }

void PreferClass::ForgetRunReports() {
  gFolderFailureReported = false;
  gSaveFailureReported = false;
}

std::optional<QString> PreferClass::PreferFile() {
  const std::optional<QString> folder = PreferFolder();
  if (!folder) return std::nullopt;
  return *folder + QStringLiteral("/kwk.txt");
}

// Slots 1 and 2 add a suffix to the base name, giving kwkchrov.txt and kwkchrfk.txt. ReadData
// loads the slot texts through these same paths.
std::optional<QString> PreferClass::PreferChrFile(qint64 slot) {
  if (slot < 0 || slot > 3) return std::nullopt;
  const std::optional<QString> folder = PreferFolder();
  if (!folder) return std::nullopt;
  QString name = QStringLiteral("kwkchr");
  if (slot == 1) name += QStringLiteral("ov");
  if (slot == 2) name += QStringLiteral("fk");
  return *folder + QLatin1Char('/') + name + QStringLiteral(".txt");
}

bool PreferClass::WriteInitChar(qint64 slot) {
  if (slot < 0 || slot > 3) return false;
  const std::optional<QString> path = PreferChrFile(slot);
  if (!path) return false;
  return saveWhole(*path, mChrBit[std::size_t(slot)].toUtf8());
}

bool PreferClass::WriteData() {
  const std::optional<QString> path = PreferFile();
  if (!path) return false;

  QString text;
  QList<std::pair<QString, QString>> secretValues;  // entry name, value; empty removes it
  const auto putValue = [&](const KeyRow& row, int index) {
    const std::optional<QString> value = encodeValue(*this, row, index);
    if (!value) return;
    const QString key = keyOf(row, index);
    if (row.place == Place::Secret) {
      // A list puts a separator after every element, so twenty empty strings still encode to a
      // text that is not empty. Without this test such a list would be stored instead of removed.
      const bool emptyList = row.enc == Enc::List && allEmpty(*std::get<Strings<20>*>(row.field(*this, index)));
      secretValues.append({key, emptyList ? QString() : *value});
      return;
    }
    // No value may add a line: a path with a line break is left out, texts lose them.
    if (row.enc == Enc::Path && (value->contains(QLatin1Char('\n')) || value->contains(QLatin1Char('\r')))) return;
    text += key + QLatin1Char('=') + withoutLineBreaks(*value) + QLatin1Char('\n');
  };

  const std::span<const KeyRow> table = keyTable();
  bool profilesWritten = false;
  for (const KeyRow& row : table) {
    if (row.aiProfile) {
      if (profilesWritten) continue;
      profilesWritten = true;
      // The index of the last profile in use, held to the ten elements of the arrays: a count of 3
      // gives 2, and a count of 0 gives -1, so no profile is written.
      const qint64 last = std::min<qint64>(mAICount - 1, 9);
      for (int i = 0; i <= last; ++i)
        for (const KeyRow& member : table)
          if (member.aiProfile) putValue(member, i);
      // The secrets of rows past the profiles in use leave the store and this object: a profile
      // added later must not send another service's key.
      for (const KeyRow& member : table) {
        if (!member.aiProfile || member.place != Place::Secret) continue;
        // With 3 profiles in use this runs from 3 to 9; with none it starts at 0 and covers every
        // key.
        for (int i = int(std::max<qint64>(last, -1)) + 1; i < member.count; ++i) {
          FieldRef field = member.field(*this, i);
          if (QString** key = std::get_if<QString*>(&field)) (*key)->clear();
          secretValues.append({keyOf(member, i), QString()});
        }
      }
      continue;
    }
    if (row.count == 0) putValue(row, 0);
    for (int i = 0; i < row.count; ++i) putValue(row, i);
  }

  const bool saved = saveWhole(*path, text.toUtf8());

  // Only entries whose value differs from what the store is known to hold are touched.
  kw::SecretStore& store = secrets();
  for (const auto& [name, value] : secretValues) {
    // ReadData records an entry it did not find as empty, so an empty secret that was never stored
    // causes no call to the store.
    const auto known = mStoredSecrets.constFind(name);
    if (known != mStoredSecrets.constEnd() && *known == value) continue;
    // The value is remembered only after the store has taken it; otherwise the comparison above
    // still sees a difference and the next WriteData tries again.
    if (store.write(name, value)) mStoredSecrets.insert(name, value);
  }
  return saved;
}
