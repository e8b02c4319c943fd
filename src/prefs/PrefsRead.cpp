// Loading the preferences at start-up: the credential store, kwk.txt line by line, the font slot
// files, and everything derived from them (glyphs, link rows, Help captions, dark colours, send
// chunk size, tile-language index).
#include "charset/RbtModule.h"
#include "platform/SecretStore.h"
#include "prefs/PreferClass.h"
#include "prefs/PrefsDetail.h"
#include "prefs/PrefsKeyTable.h"
#include "prefs/ShellHooks.h"
#include "prefs/TovLanguageIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>

using namespace prefs_detail;

namespace {

struct Target {
  const KeyRow* row;
  int index;
};

// Every key the reader knows, case-folded: the written keys, each index of an indexed stem
// (so "AIName10" matches nothing), and the older names.
const QHash<QString, Target>& readableKeys() {
  static const QHash<QString, Target> keys = [] {
    QHash<QString, Target> all;
    for (const KeyRow& row : keyTable()) {
      if (row.count == 0) all.insert(QString::fromLatin1(row.key).toCaseFolded(), {&row, 0});
      for (int i = 0; i < row.count; ++i) all.insert(keyOf(row, i).toCaseFolded(), {&row, i});
      for (const char* older : row.olderNames)
        if (older) all.insert(QString::fromLatin1(older).toCaseFolded(), {&row, 0});
    }
    return all;
  }();
  return keys;
}

// Calls onLine for each line of text; lines end at LF, CR or CR LF, and a last line without an
// end counts too.
template <typename OnLine>
void forEachLine(QStringView text, OnLine onLine) {
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r')) ++end;
    onLine(text.mid(start, end - start));
    if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n && text[end + 1] == QLatin1Char('\n')) ++end;
    start = end + 1;
  }
}

// The whole content of a file, or none when it does not exist or cannot be read.
std::optional<QByteArray> readWhole(const QString& path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace

bool PreferClass::ReadData() {
  // Secret settings from the credential store.
  kw::SecretStore& store = secrets();
  for (const KeyRow& row : keyTable()) {
    if (row.place != Place::Secret) continue;
    const int count = row.count == 0 ? 1 : row.count;
    for (int i = 0; i < count; ++i) {
      const QString name = keyOf(row, i);
      const std::optional<QString> value = store.read(name);
      mStoredSecrets.insert(name, value.value_or(QString()));
      if (value) decodeValue(*this, row, i, *value);
    }
  }

  // kwk.txt; on the first run it is written from the defaults first. Whatever happens to the
  // file, the steps after it run, so nothing derived is left unset.
  const std::optional<QString> file = PreferFile();
  bool secretsInFile = false;
  if (file) {
    if (!QFileInfo::exists(*file)) WriteData();
    if (const std::optional<QByteArray> bytes = readWhole(*file)) {
      const QString text = QString::fromUtf8(*bytes);
      const QHash<QString, Target>& keys = readableKeys();
      forEachLine(text, [&](QStringView line) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView key = eq < 0 ? line : line.left(eq);
        const auto target = keys.constFind(key.toString().toCaseFolded());
        if (target == keys.constEnd()) return;
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).toString();
        decodeValue(*this, *target->row, target->index, value);
        if (target->row->place == Place::Secret) {
          // A secret found in the file moves to the credential store; the file is rewritten
          // without it below.
          const QString name = keyOf(*target->row, target->index);
          if (store.write(name, value)) mStoredSecrets.insert(name, value);
          secretsInFile = true;
        }
      });
    }
  }

  // AI profiles.
  if (mAICount < 1) InitDefaultAIProfiles();
  else if (mAISelectedIndex >= mAICount) mAISelectedIndex = 0;
  // A key left in the store for a row past the profiles in use is not loaded: a profile added
  // later must not send another service's key. The next save removes it from the store.
  for (std::size_t i = std::size_t(std::clamp<qint64>(mAICount, 0, 10)); i < mAIApiKey.size(); ++i)
    mAIApiKey[i].clear();

  // Font slot texts from their files; a file that cannot be read leaves its slot alone.
  for (qint64 slot = 0; slot < 4; ++slot) {
    const std::optional<QString> path = PreferChrFile(slot);
    if (!path) continue;
    if (const std::optional<QByteArray> bytes = readWhole(*path)) mChrBit[std::size_t(slot)] = QString::fromUtf8(*bytes);
  }

  // Font names and texts still empty get built-in ones.
  const QString defaultNames[4] = {QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("Orvane-for-Display 1.4"),
                                   QStringLiteral("Fennick-for-Display"), QStringLiteral("Tovrik-for-Display")};
  for (std::size_t i = 0; i < 4; ++i)
    if (mOrvaneFont[i].isEmpty()) mOrvaneFont[i] = defaultNames[i];
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (!mChrBit[slot].isEmpty()) continue;
    // Slot 0 is the font in use: that of the main machine.
    QString name;
    if (slot > 0) name = mOrvaneFont[slot];
    else if (mMainOS >= 0 && mMainOS <= 2) name = mOrvaneFont[std::size_t(mMainOS) + 1];
    mChrBit[slot] = builtInTextOrDefault(name);
  }
  installCharPrefs(this);
  buildGlyphs(mChrBit[0]);

  // Once: the built-in link rows first, then the user's own rows that differ from them.
  if (!mUpChk001) {
    const Strings<20> oldSites = mLinkSite;
    const Strings<20> oldUrls = mLinkURL;
    qint64 next = SetLinkURL();
    for (std::size_t i = 0; i < oldSites.size() && next <= 19; ++i) {
      if (oldSites[i].isEmpty()) continue;
      const bool known = std::any_of(mLinkSite.begin(), mLinkSite.end(), [&](const QString& site) {
        return site.compare(oldSites[i], Qt::CaseInsensitive) == 0;
      });
      if (known) continue;
      mLinkSite[std::size_t(next)] = oldSites[i];
      mLinkURL[std::size_t(next)] = oldUrls[i];
      ++next;
    }
    mUpChk001 = true;
  }

  if (AppModule::gSetHelpLinkCaptions) AppModule::gSetHelpLinkCaptions(mLinkSite[0], mLinkSite[1], mLinkSite[2]);
  SetBlackSyntaxColor();

  if (mKeyBuffer < 1) mKeyBuffer = 9;
  RbtModule::gSSize = int(std::min<qint64>(mKeyBuffer, std::numeric_limits<int>::max()));

  if (mLastLoad.contains(QLatin1String("cat"), Qt::CaseInsensitive)) mLastLoad = QStringLiteral("LOAD0");
  if (mLastSave.contains(QLatin1String("cat"), Qt::CaseInsensitive)) mLastSave = QStringLiteral("SAVE0");

  TovLanguage::gQLn = int(mTovLang);

  // Secrets read from the file must not stay there in clear text.
  if (secretsInFile) WriteData();
  return file.has_value();
}
