// The shell's small shared services: the save dialog's defaults, the converter-window openers
// and the simulator lookup with the user's choice.
#include "ShellFixture.h"

#include "app/AppModule.h"
#include "formats/FileTypes1.h"
#include "platform/SaveAsDialog.h"
#include "platform/WindowPorts.h"
#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using shelltest::ShellTest;

// Converter windows as plain widgets, recording what the openers put into them.
struct Converters {
  std::vector<std::unique_ptr<QWidget>> windows;
  struct Source {
    QWidget* window;
    QString text, path;
    bool shiftJis = false;
  };
  QList<Source> sources;
  Converters() {
    kw::gB2PWinPort.New = [this] {
      windows.push_back(std::make_unique<QWidget>());
      return windows.back().get();
    };
    kw::gB2PWinPort.SetSource = [this](QWidget* w, const QString& text, const QString& path, bool shiftJis) {
      sources << Source{w, text, path, shiftJis};
    };
  }
};

TEST_F(ShellTest, SaveDialogStartsInDocumentsUnlessToldAndOffersTheNamedTypes) {
  services->fake.saveAnswers = {QStringLiteral("/tmp/x.txt"), std::nullopt};
  EXPECT_EQ(AppModule::MySaveAsDialog({}, QStringLiteral("Please select"), QStringLiteral("LIST005.TXT"),
                                      QStringLiteral("Save"), FileTypes1::dialogFilter(QStringLiteral("TXTBASIC"))),
            QStringLiteral("/tmp/x.txt"));
  EXPECT_FALSE(AppModule::MySaveAsDialog(QStringLiteral("/data"), {}, {}, {},
                                         FileTypes1::dialogFilter(QStringLiteral("TXTBASIC;MEMTYPE"))));
  ASSERT_EQ(services->fake.calls.size(), 2);
  const kw::SaveDialogSpec& first = services->fake.calls[0].saveSpec;
  EXPECT_EQ(first.startFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  EXPECT_EQ(first.prompt, QStringLiteral("Please select"));
  EXPECT_EQ(first.suggestedName, QStringLiteral("LIST005.TXT"));
  EXPECT_EQ(first.title, QStringLiteral("Save"));
  EXPECT_TRUE(first.filter.contains(QStringLiteral("*.bas"), Qt::CaseInsensitive)) << first.filter.toStdString();
  EXPECT_EQ(services->fake.calls[1].saveSpec.startFolder, QStringLiteral("/data"));
  EXPECT_EQ(AppModule::MyEncodeURL(QStringLiteral("/home/a b/ドキュメント/x.bas")),
            QStringLiteral("/home/a b/ドキュメント/x.bas"));
}

TEST_F(ShellTest, EachNewConverterWindowComesWithItsWarning) {
  AppModule::NewB2P();  // no converter yet: nothing at all
  EXPECT_TRUE(services->fake.calls.isEmpty());
  Converters converters;
  AppModule::NewB2P();
  AppModule::NewB2P();
  ASSERT_EQ(converters.windows.size(), 2u);
  EXPECT_NE(converters.windows[0].get(), converters.windows[1].get());
  EXPECT_TRUE(converters.windows[1]->isVisible());
  EXPECT_EQ(services->fake.beeps(), 2);
  ASSERT_EQ(services->fake.messages().size(), 2);
  EXPECT_TRUE(services->fake.messages().first().startsWith(QStringLiteral("ハンドアッセンブラ")));
}

TEST_F(ShellTest, OpeningASourceAsksInTheDataFolderAndFillsANewConverter) {
  readPreferences();
  Converters converters;
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("loader.ias"));
  ASSERT_TRUE(shelltest::writeFile(source, "MOV R0,#1\n"));

  AppModule::gPref->mDATAFolder.clear();
  AppModule::OpenB2P();  // cancelled
  ASSERT_EQ(services->fake.calls.size(), 1);
  EXPECT_EQ(services->fake.calls[0].openSpec.startFolder,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  EXPECT_EQ(services->fake.calls[0].openSpec.title, QStringLiteral("Select a Souece code file..."));
  // The filter says what each file is, as the converter's own save dialogs do.
  EXPECT_EQ(services->fake.calls[0].openSpec.filter,
            QStringLiteral("C source (*.c);;Hand assembly source (*.ias *.IAS)"));
  EXPECT_TRUE(converters.windows.empty());

  AppModule::gPref->mDATAFolder = dir.path();
  services->fake.openAnswers = {QStringList{source}};
  AppModule::OpenB2P();
  EXPECT_EQ(services->fake.calls[1].openSpec.startFolder, dir.path());
  ASSERT_EQ(converters.sources.size(), 1);
  EXPECT_EQ(converters.sources[0].text, QStringLiteral("MOV R0,#1\n"));
  EXPECT_EQ(converters.sources[0].path, source);
  EXPECT_TRUE(converters.sources[0].window->isVisible());
  EXPECT_EQ(services->fake.beeps(), 0) << "no warning when a source is opened";

  AppModule::OpenB2P(dir.filePath(QStringLiteral("missing.c")));  // unreadable: nothing opens
  EXPECT_EQ(converters.windows.size(), 1u);
  EXPECT_TRUE(services->fake.messages().isEmpty());

  // A Shift-JIS source opens with its own characters, and the window is told to write it back so.
  const QString japanese = dir.filePath(QStringLiteral("jp.ias"));
  ASSERT_TRUE(shelltest::writeFile(japanese, "'\x83\x65\x83\x58\x83\x67\nRET\n"));
  AppModule::OpenB2P(japanese);
  ASSERT_EQ(converters.sources.size(), 2);
  EXPECT_EQ(converters.sources[1].text, QString::fromUtf8("'テスト\nRET\n"));
  EXPECT_TRUE(converters.sources[1].shiftJis);
  EXPECT_FALSE(converters.sources[0].shiftJis);
  // Bytes neither encoding gives back are refused with a message naming the file.
  const QString binary = dir.filePath(QStringLiteral("bin.ias"));
  ASSERT_TRUE(shelltest::writeFile(binary, QByteArray("\xff\xfe\x00\x81", 4)));
  AppModule::OpenB2P(binary);
  EXPECT_EQ(converters.windows.size(), 2u);
  ASSERT_EQ(services->fake.messages().size(), 1);
  EXPECT_EQ(services->fake.messages()[0],
            QStringLiteral("“bin.ias” was not opened: it is neither UTF-8 nor Shift-JIS text."));
}

TEST_F(ShellTest, TheUsersSimulatorChoiceComesFirstWhileItCanRun) {
  readPreferences();
  QTemporaryDir dir;
  const QString chosen = dir.filePath(QStringLiteral("Orvane_App"));
  ASSERT_TRUE(shelltest::writeFile(chosen, "#!/bin/sh\n", true));
  AppModule::gPref->mOVApFile = chosen;
  EXPECT_EQ(AppModule::GetOrvaneAppFile(), chosen);
  QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_NE(AppModule::GetOrvaneAppFile(), chosen);

  const auto scratch = AppModule::GetWritableTempFolder();
  ASSERT_TRUE(scratch.has_value());
  EXPECT_TRUE(QDir(*scratch).exists());
  EXPECT_TRUE(scratch->startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
}

// Folders below the shell reach the converter through the openers in src/platform (the editor
// for .c and .ias files, the converter's own New and Open buttons): the same beep and warning
// for a new window, the same reading of a source, and nothing before the shell installs them.
TEST_F(ShellTest, ConverterOpenersReachLowerFoldersThroughThePlatformHook) {
  Converters converters;
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("blink.c"));
  ASSERT_TRUE(shelltest::writeFile(source, "int main(){}\n"));
  kw::NewB2P();
  kw::OpenB2P(source);
  EXPECT_TRUE(converters.windows.empty()) << "nothing before the shell installs the openers";

  AppModule::installShellHooks();
  kw::NewB2P();
  EXPECT_EQ(converters.windows.size(), 1u);
  EXPECT_EQ(services->fake.beeps(), 1);
  kw::OpenB2P(source);
  ASSERT_EQ(converters.sources.size(), 1);
  EXPECT_EQ(converters.sources[0].text, QStringLiteral("int main(){}\n"));
  EXPECT_EQ(converters.sources[0].path, source);
  services->fake.openAnswers = {QStringList{source}};
  kw::OpenB2P();
  EXPECT_EQ(converters.sources.size(), 2) << "an empty path asks for the source";
  EXPECT_EQ(services->fake.count(kwtest::FakePlatformServices::Call::OpenFiles), 1);
}

}  // namespace
