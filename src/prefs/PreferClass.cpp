// The preferences object's defaults: the constructor, the default AI profiles, the built-in link
// rows, the syntax colour sets and the value codecs of the preferences file.
#include "prefs/PreferClass.h"

#include "charset/RbtModule.h"
#include "prefs/AIProviders.h"
#include "platform/SecretStore.h"
#include "prefs/Localize.h"
#include "prefs/PrefsDetail.h"
#include "prefs/RegModuleColors.h"
#include "prefs/ShellHooks.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <limits>

namespace {

QStringList systemFontFamilies() {
  // The font database needs a GUI application; without one no family is installed.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  return QFontDatabase::families();
}

// ---- Display-font choice

// Families the constructor looks for, by flag.
constexpr const char* kKnownFamilies[] = {
    "Orvane 1.2",                 // 0
    "Orvane-for-Display 1.2",     // 1
    "Orvane-for-Display-MN 1.2",  // 2
    "Orvane-for-Display-VI 1.2",  // 3
    "Orvane",                     // 4
    "Orvane-for-Display",         // 5
    "Orvane-for-Display-MN",      // 6
    "Fennick-for-Display",        // 7
    "Tovrik-for-Display",         // 8
    "Orvane 1.4",                 // 9
    "Orvane-for-Display 1.4",     // 10
};
constexpr int kFamilyCount = int(std::size(kKnownFamilies));

struct CandidateRow {
  const char* localizedDefault;
  std::initializer_list<int> candidates;  // flags, first installed wins
};

const CandidateRow kCandidates[] = {
    {"Orvane-for-Display 1.4", {10, 9, 1, 0, 4}},
    {"Orvane-for-Display 1.2", {1, 0, 4}},
    {"Orvane-for-Display-MN 1.2", {2, 1, 6, 5, 0, 4}},
    {"Orvane-for-Display-VI 1.2", {3, 1, 0, 4}},
};

// ---- Built-in rows

struct LinkRow {
  const char* caption;  // nullptr: taken from a UI text
  const char* url;
};

// Captions and addresses of the fourteen built-in link rows. Rows 1 and 2 follow the UI language.
const LinkRow kLinkRows[] = {
    {"Orvane Users Group", "https://community.example.org/orvane/"},
    {nullptr, "https://orvane.example.org/"},
    {nullptr, "https://recipe.orvane.example.org/"},
    {"Orvane BASIC Author's Blog", "https://blog.example.org/orvane/"},
    {"Orvane Fan Page", "https://fan1.example.org/"},
    {"Orvane Notes", "https://fan2.example.org/orvane/"},
    {"Orvane Program Collection", "https://programs.example.org/orvane/"},
    {"Kids Programming Club", "https://kidsclub.example.org/"},
    {"Orvane BASIC for Raspberry Pi", "https://rpi.example.org/orvane-basic/"},
    {"RazIvozi", "https://razivozi.example.org/"},
    {"Tovrik", "https://tovrik.example.org/"},
    {"Maker Workshop", "https://workshop.example.org/"},
    {"Maker Workshop Products", "https://workshop.example.org/products/"},
    {"RAZar Web Emulator", "https://razar.example.org/"},
};
constexpr qint64 kBuiltInLinkRows = qint64(std::size(kLinkRows));
static_assert(std::size(kLinkRows) == 14);

// The maker's download folder, a Wi-Fi SD card's own file folder (nullptr: built from the card's
// address, mFlashAirURL), and the club site of link row 7.
const char* const kDownloadSites[] = {
    "https://downloads.orvane.example.org/files/",
    nullptr,
    "https://kidsclub.example.org/",
};

// The light-entry pairs in token-type order 0-11, and the order in which dark entries are made.
RegModule::ColorPair* const kPairsByType[] = {
    &RegModule::gLinecolor, &RegModule::gNumcolor, &RegModule::gBincolor,   &RegModule::gHexcolor,
    &RegModule::gStringcolor, &RegModule::gRemcolor, &RegModule::gVarcolor, &RegModule::gArraycolor,
    &RegModule::gLoopcolor, &RegModule::gCompcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor,
};
RegModule::ColorPair* const kPairsDarkOrder[] = {
    &RegModule::gNumcolor, &RegModule::gVarcolor, &RegModule::gLinecolor, &RegModule::gArraycolor,
    &RegModule::gStringcolor, &RegModule::gRemcolor, &RegModule::gHexcolor, &RegModule::gBincolor,
    &RegModule::gCompcolor, &RegModule::gLoopcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor,
};

// The leading decimal number of a text (sign, digits, fraction dropped toward zero), 0 without
// one; values beyond 64 bits saturate.
qint64 leadingInteger(QStringView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  quint64 magnitude = 0;
  bool overflow = false;
  constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    const quint64 digit = quint64(text[i].unicode() - '0');
    if (magnitude > (limit - digit) / 10) overflow = true;
    else magnitude = magnitude * 10 + digit;
  }
  if (negative) {
    if (overflow || magnitude >= limit) return std::numeric_limits<qint64>::min();
    return -qint64(magnitude);
  }
  if (overflow || magnitude >= limit) return std::numeric_limits<qint64>::max();
  return qint64(magnitude);
}

}  // namespace

qint64 prefs_detail::parseInteger(QStringView text) { return leadingInteger(text); }

PreferClass::PreferClass() { Constructor(); }

PreferClass::PreferClass(InitialValuesOnly) {}

PreferClass::~PreferClass() { prefs_detail::uninstallCharPrefs(this); }

// ---- Value codecs

QString PreferClass::BoolToStr(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

bool PreferClass::StrToBool(const QString& text) { return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

QString PreferClass::ColorToStr(Color value) { return QString::number(value & 0xFFFFFFu); }

PreferClass::Color PreferClass::StrToColor(const QString& text) {
  // Two's-complement bits of the number; only the low 24 count.
  return Color(quint64(leadingInteger(text)) & 0xFFFFFFu);
}

// ---- Defaults

void PreferClass::Constructor() {
  mVersion = 2;
  mUpChk001 = false;
  mLastListR = {QStringLiteral("0"), QStringLiteral("99"), QStringLiteral("100"),
                QStringLiteral("199"), QStringLiteral("0"), QStringLiteral("227")};
  mUserCmd = {QStringLiteral("VIDEO0"), QStringLiteral("VIDEO1"), QStringLiteral("&h1E"), QStringLiteral("&h1F"),
              QStringLiteral("&h1B+&h14+NEW:+&hA+CLS+&hA")};

  // Which of the known display families are installed.
  bool installed[kFamilyCount] = {};
  const QStringList families = gInstalledFamilies ? gInstalledFamilies() : systemFontFamilies();
  for (const QString& family : families) {
    for (int f = 0; f < kFamilyCount; ++f)
      if (family.compare(QLatin1String(kKnownFamilies[f]), Qt::CaseInsensitive) == 0) installed[f] = true;
  }

  // Slot 1 from the localised default family; slot 0 follows it when something was found.
  const QString localizedDefault = Localize::kOrvaneForDisplay();
  mOrvaneFont[1].clear();
  for (const CandidateRow& row : kCandidates) {
    if (localizedDefault.compare(QLatin1String(row.localizedDefault), Qt::CaseInsensitive) != 0) continue;
    for (int flag : row.candidates) {
      if (installed[flag]) {
        mOrvaneFont[1] = QLatin1String(kKnownFamilies[flag]);
        break;
      }
    }
    break;
  }
  mOrvaneFont[0] = mOrvaneFont[1];
  if (mOrvaneFont[1].isEmpty()) mOrvaneFont[1] = localizedDefault;
  mOrvaneFont[2] = QStringLiteral("Fennick-for-Display");
  mOrvaneFont[3] = QStringLiteral("Tovrik-for-Display");

  // Font slots from the built-in texts; a main font without one stays empty until the load.
  mChrBit[0] = prefs_detail::builtInTextByName(mOrvaneFont[0]).value_or(QString());
  mChrBit[1] = mChrBit[0];
  mChrBit[2] = prefs_detail::builtInTextByName(QStringLiteral("Fennick-for-Display")).value_or(QString());
  mChrBit[3] = prefs_detail::builtInTextByName(QStringLiteral("Tovrik-for-Display")).value_or(QString());

  mFontSize = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("9")};
  SetLinkURL();
  for (std::size_t i = 0; i < std::size(kDownloadSites); ++i)
    mDwnURL[i] = kDownloadSites[i] ? QLatin1String(kDownloadSites[i]) : mFlashAirURL + QStringLiteral("/files/");
  mLastDwnURL = mDwnURL[0];
  mEepromRom = -1;

  SetForeSyntaxColor();
  SetBlackSyntaxColor();
  mEditorSyntaxColor = 0;
  mEditorBlackBack = 0;
  mKeyBuffer = RbtModule::gSSize;

  // Tools and reference folders the application carries.
  const auto resourceChild = [](const QString& name) -> QString {
    const std::optional<QString> item = AppModule::GetResourceItem(name);
    if (!item || !QFileInfo::exists(*item)) return {};
    const QFileInfo child(*item + QLatin1Char('/') + name);
    return child.exists() ? child.absoluteFilePath() : QString();
  };
  const auto resource = [](const QString& name) -> QString {
    const std::optional<QString> item = AppModule::GetResourceItem(name);
    return item && QFileInfo::exists(*item) ? QFileInfo(*item).absoluteFilePath() : QString();
  };
  if (QString p = resourceChild(QStringLiteral("lpc21isp")); !p.isEmpty()) mlpc21ispFile = p;
  if (QString p = resourceChild(QStringLiteral("stm32flash")); !p.isEmpty()) mStm32FlashFile = p;
  if (QString p = resourceChild(QStringLiteral("esptool")); !p.isEmpty()) mEspToolCk = p;
  if (QString p = resource(QStringLiteral("Orvane-Pin")); !p.isEmpty()) mPINFolder = p;
  if (QString p = resource(QStringLiteral("Orvane-Refer")); !p.isEmpty()) mHTMLFolder = p;

  mSerialBits = 3;
  mSerialParity = 0;
  mSerialStop = 0;
  mSerialDTR = true;
  mSerialRTS = true;
  InitDefaultAIProfiles();
}

void PreferClass::InitDefaultAIProfiles() {
  mAICount = 3;
  mAISelectedIndex = 0;
  for (std::size_t i = 0; i < std::size(AIProviders::kDefaultAIProfiles); ++i) {
    const AIProviders::DefaultProfile& d = AIProviders::kDefaultAIProfiles[i];
    const AIProviders::Provider& p = *AIProviders::provider(d.kind);
    mAIName[i] = QString::fromUtf8(d.name);
    mAIKind[i] = d.kind;
    mAIEndpoint[i] = QString::fromUtf8(p.endpoint);
    mAIModel[i] = QString::fromUtf8(p.model);
    mAIApiKey[i].clear();
  }
}

qint64 PreferClass::SetLinkURL() {
  for (qint64 i = 0; i < kBuiltInLinkRows; ++i) {
    const LinkRow& row = kLinkRows[i];
    QString caption;
    if (row.caption) caption = QString::fromUtf8(row.caption);
    else caption = i == 1 ? Localize::kOrvaneOfficial() : Localize::kOrvaneRecipe();
    mLinkSite[std::size_t(i)] = caption;
    mLinkURL[std::size_t(i)] = QString::fromUtf8(row.url);
  }
  return kBuiltInLinkRows;
}

// ---- Syntax colours

PreferClass::Color PreferClass::ConvBWColor(Color c, qint64 mode) {
  if (mode != 1) return c;
  float h = 0, s = 0, v = 0;
  QColor::fromRgb(QRgb(c)).getHsvF(&h, &s, &v);
  // Brightness is limited to 1: beyond it the colour would not be valid (and show as black).
  v = std::min(v + 0.5f, 1.0f);
  return Color(QColor::fromHsvF(h, s, v).rgb() & 0xFFFFFFu);
}

void PreferClass::SetForeSyntaxColor() {
  for (int type = 0; type < 12; ++type) (*kPairsByType[type])[0] = RegModule::GetForeSyntaxColor(type);
}

void PreferClass::SetBlackSyntaxColor() {
  for (RegModule::ColorPair* pair : kPairsDarkOrder) (*pair)[1] = ConvBWColor((*pair)[0], 1);
  if (RegModule::gMakeSyntaxColorHook) RegModule::gMakeSyntaxColorHook();
}

kw::SecretStore& PreferClass::secrets() {
  if (kw::SecretStore* installed = kw::installedSecretStore()) return *installed;
  // Without a keychain the entries go to a private file beside kwk.txt.
  static kw::SystemSecretStore system(QStringLiteral("Kiltwick"), [] {
    const std::optional<QString> folder = prefs_detail::preferencesFolder();
    return folder ? *folder + QStringLiteral("/kwksecrets.json") : QString();
  });
  return system;
}
