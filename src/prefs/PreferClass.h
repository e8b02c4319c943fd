// The one preferences object: every setting a user makes, its defaults, its file kwk.txt, the
// four character-font files beside it and the secret settings kept in the credential store.
//
// Windows read and change the fields directly and call WriteData() to save. Fields hold their
// initial values when the object is created; the constructor then sets the remaining defaults
// (Constructor()), and the start-up code calls ReadData() to lay the stored settings over them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace kw {
class SecretStore;
}

class PreferClass {
public:
  // An opaque 24-bit colour 0xRRGGBB (red in bits 16-23).
  using Color = quint32;
  // A file or folder of the file system, held as its absolute path; the empty text is "none".
  using FileRef = QString;

  template <std::size_t N>
  using Strings = std::array<QString, N>;

  // Gives every field its initial value, then runs Constructor().
  PreferClass();
  // Initial values only; Constructor() is not run. For code that fills the defaults itself.
  struct InitialValuesOnly {};
  explicit PreferClass(InitialValuesOnly);
  PreferClass(const PreferClass&) = default;
  PreferClass& operator=(const PreferClass&) = default;
  // The character module stops reading an object that goes.
  ~PreferClass();

  // ---- Window places and bookkeeping
  qint64 mVersion = 0;          // 2 after Constructor()
  bool mUpChk001 = false;       // true once the stored link table was merged with the built-in rows
  qint64 toolwinX = 0, toolwinY = 0;
  qint64 termwinX = 0, termwinY = 0;
  qint64 MDIWinX = 0, MDIWinY = 0, MDIWinW = 0, MDIWinH = 0;
  qint64 mLastPrefPannel = 0;   // page 0-6 of the preferences window shown last (not saved)
  QString mPageSetup;           // page-setup settings (not saved)

  // ---- Target machine, editors and display fonts
  qint64 mMainOS = 0;           // main target machine less one: 0 Orvane BASIC, 1 Fennick, 2 Tovrik
  Strings<4> mOrvaneFont;       // display-font families: 0 main font, 1-3 font of machine 1-3
  Strings<3> mFontSize;         // points as decimal text: 0 terminal, 1 editor, 2 printing
  qint64 mEditorSyntaxColor = 0;  // 1: new editors start with colouring on
  qint64 mEditorBlackBack = 0;    // 1: new editors start with a black background
  qint64 mUseNumOrLabel = 0;      // 0 line numbers, 1 labels
  bool mBASisText = false;        // true: .BAS files are read as text, not as a memory image
  bool mSmartQuotation = true;

  // ---- Character fonts
  Strings<4> mChrBit;           // character-font texts: 0 the font in use, 1-3 default of machine 1-3
  qint64 mChrBW = 0;            // glyph colour set for pictures: 1 black on white, 0 the inverse
  Color mChrSelFrm = 0x00B6E4;  // selection frame of the character sheets (not saved)

  // ---- Board command pad
  QString mLastLoad = QStringLiteral("LOAD0");
  QString mLastSave = QStringLiteral("SAVE0");
  QString mLastList1 = QStringLiteral("LIST0,99");
  QString mLastList2 = QStringLiteral("LIST100,199");
  QString mLastList3 = QStringLiteral("Files0,227");
  QString mLastOut = QStringLiteral("OUT0");
  Strings<6> mLastListR;        // start and end of the LIST, LIST and FILES ranges
  Strings<5> mUserCmd;          // USER1-USER5: items joined by "+"

  // ---- Serial link, terminal and the board simulator
  Strings<6> mPortName;         // element 0 is the port connected last
  QString mLastBaudRate = QStringLiteral("115200");
  qint64 mSerialBits = 0;       // 0-3 for 5-8 data bits (3 after Constructor())
  qint64 mSerialParity = 0;     // 0 none, 1 odd, 2 even
  qint64 mSerialStop = 0;       // 0 one, 1 one and a half, 2 two
  bool mSerialDTR = false, mSerialRTS = false;  // true after Constructor()
  bool mEchoBack = true;
  qint64 mKeyBuffer = 0;        // bytes per tick when sending; stored form of RbtModule::gSSize
  FileRef mOVApFile;            // the simulator program chosen by the user
  qint64 mOVApKeyMap = 0;       // 0 Japanese, 1 US
  qint64 mOVApCharMap = 0;      // 0 Japanese, 1 Mongolian, 2 Vietnamese
  qint64 mMjUdpLocalPort = 20000;
  QString mMjUdpRemoteIP = QStringLiteral("192.168.20.1");
  qint64 mMjUdpRemotePort = 20001;
  QString mMjUdpApIP = QStringLiteral("192.168.4.1");  // the add-on's own access point (second UDP button);
                                                       // not stored: tests point it at loopback
  QString mProxyAddress, mProxyPort;  // empty: no proxy

  // ---- Folders and outside tools
  std::array<FileRef, 6> mCmdFolder;  // command-reference folders
  FileRef mDATAFolder;          // default place of program files
  FileRef mHTMLFolder;          // HTML reference folder
  FileRef mPINFolder;           // pin-assignment files
  FileRef mROMFolder;           // program-slot list files
  qint64 mBoardRom = 0;
  qint64 mEepromRom = 0;        // -1 after Constructor(): none chosen
  FileRef mFirmFolder;
  FileRef mBinFileFolder;
  FileRef mlpc21ispFile;
  FileRef mStm32FlashFile;
  FileRef mEspToolCk;
  QString mEspToolPy = QStringLiteral("/usr/local/bin/esptool.py");
  FileRef mEspToolFirm;
  qint64 mEspToolUse = 1;
  FileRef mArmNoneFolder;
  FileRef mBin2PokeFolder;
  FileRef mPythonFolder;
  QString mRootPwd;             // secret: kept in the credential store only

  // ---- Transfer sites
  Strings<20> mDwnURL;
  QString mLastDwnURL;
  Strings<20> mFtpURL, mFtpUsr;
  Strings<20> mFtpPwd;          // secret
  QString mLastFtpURL, mLastFtpUsr;
  QString mLastFtpPwd;          // secret
  // The Wi-Fi SD card's own web address ("http://" and its host name, no trailing slash): the
  // card's default download site is this followed by "/files/", and uploads to a site below it
  // go through the card's upload interface.
  QString mFlashAirURL = QStringLiteral("http://flashair.example.org");

  // ---- Link table, tile board and AI profiles
  Strings<20> mLinkSite, mLinkURL;
  qint64 mTovLang = 0;          // tile-language vocabulary 0-5
  qint64 mTovMicro = 0;         // 1 while the tile pad's micro board box is on
  Strings<10> mAIName, mAIEndpoint, mAIModel;
  Strings<10> mAIApiKey;        // secret
  std::array<qint64, 10> mAIKind{};  // 0 Gemini, 1 OpenAI-compatible, 2 Ollama, 3 Claude
  qint64 mAICount = 0;          // profiles in use (3 after Constructor())
  qint64 mAISelectedIndex = 0;

  // ---- Operations
  static QString BoolToStr(bool value);     // "Y" / "N"
  static QString ColorToStr(Color value);   // decimal R*65536 + G*256 + B
  void InitDefaultAIProfiles();             // profiles 0-2, count 3, selection 0
  void Constructor();                       // sets every default not given by an initial value
  // Mode 1: the variant of c for a dark background; any other mode: c unchanged.
  static Color ConvBWColor(Color c, qint64 mode);
  // File of font slot 0-3 beside kwk.txt (slots 0 and 3 share one); none when the preferences
  // folder cannot be found or made, or the slot is outside 0-3.
  std::optional<QString> PreferChrFile(qint64 slot);
  // kwk.txt in the preferences folder; none when that folder cannot be found or made.
  std::optional<QString> PreferFile();
  // The preferences folder, created when missing. When neither it nor the Desktop fallback can be
  // had, the user is told once per run (PlatformServices) and none comes back.
  std::optional<QString> PreferFolder();
  // Lays kwk.txt, the credential-store entries and the font files over the defaults and derives
  // what follows from them; from then on the character module reads its font slots and colours
  // from this object. Never stops part-way on bad input. False only when the preferences
  // folder cannot be found or made: the application then quits with a non-zero status.
  bool ReadData();
  void SetBlackSyntaxColor();               // dark entries from the light ones, then the rules
  void SetForeSyntaxColor();                // light entries to their defaults
  qint64 SetLinkURL();                      // built-in link rows 0-13; returns 14
  static bool StrToBool(const QString& text);
  static Color StrToColor(const QString& text);
  // Rewrites kwk.txt whole (atomically) and stores the changed secret settings; the API keys of
  // rows at or past mAICount leave the store and this object. False when the file could not be
  // written: the old file stays, and the user is told once per run.
  bool WriteData();
  // Writes font slot 0-3 to its file byte for byte (atomically). False for a slot outside 0-3 or
  // when the file could not be written (the old file stays; the user is told once per run).
  bool WriteInitChar(qint64 slot);

  // ---- Seams
  // Font families installed on the system; QFontDatabase::families() unless a test replaces it.
  static inline std::function<QStringList()> gInstalledFamilies;
  // Forgets that the once-per-run failure messages were shown, so the next failure is told again:
  // each test starts as a fresh run would.
  static void ForgetRunReports();
  // The credential store used for the secret settings: the one installed with
  // kw::setSecretStore(), else the system store (keychain, or a private file beside kwk.txt).
  kw::SecretStore& secrets();

private:
  // What the credential store is known to hold for each entry (read at load, kept at save), so a
  // save touches only the entries that changed. An empty value: no entry.
  QHash<QString, QString> mStoredSecrets;
};

namespace AppModule {
// The single preferences object; none until start-up creates it, never replaced afterwards.
inline PreferClass* gPref = nullptr;
}  // namespace AppModule
