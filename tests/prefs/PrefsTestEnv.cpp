// Shared set-up of the preferences tests.
#include "PrefsTestEnv.h"

#include "prefs/RegModuleColors.h"

#include <QDir>
#include <QFile>

namespace prefstest {

PrefsTest::PrefsTest() {
  // The member store already exists when this body runs. The store it replaces is kept for the
  // destructor.
  mPreviousStore = kw::setSecretStore(&store);
  PreferClass::ForgetRunReports();
  // The board's display fonts as the application registers them.
  PreferClass::gInstalledFamilies = [] {
    return QStringList{QStringLiteral("Orvane-for-Display 1.4"), QStringLiteral("Fennick-for-Display"),
                       QStringLiteral("Tovrik-for-Display"), QStringLiteral("DejaVu Sans")};
  };
  // These colours are globals, so values loaded by one test would otherwise reach the next.
  for (RegModule::ColorPair* pair : {&RegModule::gNumcolor, &RegModule::gVarcolor, &RegModule::gLinecolor,
                                     &RegModule::gArraycolor, &RegModule::gStringcolor, &RegModule::gRemcolor,
                                     &RegModule::gHexcolor, &RegModule::gBincolor, &RegModule::gCompcolor,
                                     &RegModule::gLoopcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor})
    *pair = {};
  RegModule::gMakeSyntaxColorHook = nullptr;
}

// The previous store returns before the member store is destroyed, so the global does not point at
// a dead object.
PrefsTest::~PrefsTest() {
  kw::setSecretStore(mPreviousStore);
  PreferClass::gInstalledFamilies = nullptr;
}

QString PrefsTest::configFolder() const {
  return home->configHome() + QStringLiteral("/Pellion Utilities/Kiltwick");
}

std::unique_ptr<PreferClass> PrefsTest::startUp() {
  auto prefs = std::make_unique<PreferClass>();
  prefs->ReadData();
  return prefs;
}

// A file that cannot be opened reads the same as an empty one.
QByteArray PrefsTest::readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void PrefsTest::writeBytes(const QString& path, const QByteArray& bytes) {
  // Dropping the last path section leaves the folder, which must exist before the file can be
  // opened for writing.
  QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// One final LF is dropped, so "a\nb\n" gives two lines. A missing file gives one empty line.
QStringList PrefsTest::fileLines() const {
  QString text = QString::fromUtf8(readBytes(prefsFile()));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

void PrefsTest::writeLines(const QStringList& lines) const {
  writeBytes(prefsFile(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

}  // namespace prefstest
