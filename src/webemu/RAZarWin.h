// The web emulator window: the family's emulator page in a web view, two rows of tools above
// it, and the moves of a program between the page, an editor, five file forms and a board.
// Any number may be open; each has its own base, program link, editor link, palette, file and
// send. The page is reached only through its PageBridge, the board only through the terminal.
#pragma once

#include "platform/CaptureSinks.h"
#include "platform/RAZarWinPort.h"
#include "platform/WebEmulatorPort.h"
#include "webemu/RAZarLogic.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QToolButton;
class TxBBB;

namespace webemu {
class ClockTimer;
class PageBridge;

// Sets the dispatcher's flag that sends the next opened file to a new web emulator window
// (toolwin.mRAZarBool). Installed by the shell; File > Viewer stays off without it.
inline std::function<void()> gMarkNextFileForWeb;
}  // namespace webemu

class RAZarWin : public QWidget,
                 public kw::RAZarWinPort,
                 public kw::BoardListingSink,
                 public kw::WebEmulatorWindow {
  Q_OBJECT
public:
  explicit RAZarWin(QWidget* parent = nullptr);
  ~RAZarWin() override;

  // ---- Properties
  QPointer<QWidget> mChrWin;  // the palette opened last
  bool mChrWinOpen = false;   // mChrWinBool: a palette was opened from this window
  QByteArray mData;             // the part of a paced send not yet sent
  QPointer<QWidget> mEdWin;     // the linked editor (a kw::ListingEditor)
  bool mEdWinBool = false;
  QString mFile;                // opened from (once the page shows it) or last saved to
  RAZarLogic::FileKind mFileKind = RAZarLogic::FileKind::None;
  // The Unicode text mFile held when it was read or last written, so that a save over it as BASIC
  // text writes it back as the same kind of text, as the editor does; empty for any other file.
  OVFDModule::TextOrigin mOrigin;
  QString mRAZarPrg;            // the program link now shown
  QString mRAZarURL;            // the emulator base
  bool mSaveAs = false;

  // ---- Controls, by name
  QWidget* content() const { return mContent; }
  QMenuBar* menuBar() const { return mMenuBar; }
  QWidget* hv() const;
  webemu::PageBridge* bridge() const { return mBridge; }
  QLabel* SendProgST() const { return mSendProgST; }
  QProgressBar* SendProgBar() const { return mSendProgBar; }
  QLineEdit* UrlEF() const { return mUrlEF; }
  QToolButton* NewBB() const { return mNewBB; }
  QToolButton* OVWtoKiltwickBB() const { return mOVWtoKiltwickBB; }
  QToolButton* LoadBB() const { return mLoadBB; }
  QLineEdit* ExeJSEF() const { return mExeJSEF; }
  QToolButton* ExeJSBB() const { return mExeJSBB; }
  QLabel* RefreshCV() const { return mRefreshCV; }
  QToolButton* SaveBB() const { return mSaveBB; }
  QToolButton* OpenBB() const { return mOpenBB; }
  QToolButton* RAzarBB() const { return mRAzarBB; }
  QToolButton* ChrBB() const { return mChrBB; }
  TxBBB* SendBB() const { return mSendBB; }
  QComboBox* AcquirePU() const { return mAcquirePU; }
  TxBBB* ImportBB() const { return mImportBB; }
  QComboBox* SSpeedPU() const { return mSSpeedPU; }
  webemu::ClockTimer* RAZarToKiltwickTimer1() const { return mTimer1; }
  webemu::ClockTimer* RAZarToKiltwickTimer2() const { return mTimer2; }
  webemu::ClockTimer* RAZarSaveTimer() const { return mSaveTimer; }
  webemu::ClockTimer* RAZarSendTimer() const { return mSendTimer; }
  webemu::ClockTimer* SendProgTimer() const { return mSendProgTimer; }

  // ---- Window events and menu handlers
  void AddMenuHandlers();
  void Event_Open();
  void Event_DropObject(const QStringList& paths);
  void Event_Close();
  bool _FileNew_Action();
  bool _FileOpen_Action();
  bool _FileSave_Action();
  bool _FileSaveAs_Action();
  bool _FileViewer_Action();

  // ---- Page exchange
  void hv_DocumentComplete(const QString& address);
  // Export, then reload; then runs once both scripts have run.
  void RAZarExport(std::function<void()> then = {});
  void RAZarReload(std::function<void()> then = {});
  void ExeJSBB_Action();
  void RefreshCV_MouseDown();
  void RAzarBB_Open();
  void RAzarBB_MenuSelected(const QString& base);
  void OVWtoKiltwickBB_Action();
  void RAZarToKiltwickTimer1_Action();
  void RAZarToKiltwickTimer2_Action();
  void RAZarToKiltwick();
  void ChrBB_Action();
  void DoImport(const QByteArray& bytes) override;

  // ---- Files
  void NewBB_Action();
  void LoadBB_Action();
  void OpenBB_Action();
  void SaveBB_Action();
  void DoNewRAZar();
  // False when the file was refused (with a message) and nothing was loaded.
  bool DoOpenRAZar(const QString& path);
  void DoSaveRAZar(bool saveAs);
  // The file a save wrote becomes the window's, in its kind, with what it now holds.
  void tookSavedFile(const QString& path, RAZarLogic::FileKind kind);
  void RAZarSaveTimer_Action();

  // ---- Board transfers
  void SendBB_Action();
  void RAZarSendTimer_Action();
  // One paced chunk of the program to the board: the bytes sent, nullopt when none are left or
  // nothing took them.
  std::optional<QByteArray> SendProgTimer_Action();
  void ImportBB_Action();
  void AcquirePU_Open();
  void SendProgST_Open();
  void SetBoardData(const QString& listing) override;

  // ---- What the palette sees
  QWidget* window() override { return this; }
  bool mChrWinBool() const override { return mChrWinOpen; }
  void setChrWinBool(bool open) override { mChrWinOpen = open; }

  // ---- What the shell and the editors see
  QWidget* widget() override { return this; }
  void setProgramLink(const QString& link) override { mRAZarPrg = link; }
  void setEmulatorBase(const QString& base) override { mRAZarURL = base; }
  void loadAddress(const QString& address) override;
  void showWindow() override;
  void linkEditor(QWidget* editor) override;
  void setEditorLinkLive(bool live) override { mEdWinBool = live; }
  void openFile(const QString& path) override { DoOpenRAZar(path); }

  // How long a read waits for the reloaded page before it gives up.
  static constexpr int kReloadWaitMs = 5000;
  // The message shown when it gives up.
  static QString reloadTimeoutMessage();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void CreateControls();
  void startSave(bool saveAs);
  // Runs ready once the page has completed a load since the last reload, fail when none comes
  // within kReloadWaitMs of that reload (after telling the user).
  void whenReloaded(std::function<void()> ready, std::function<void()> fail);
  // Makes the file of the open the page has just shown the window's file.
  void takeOpenedFile();
  void endSend();
  void sendProgram(const QByteArray& data);

  QWidget* mContent = nullptr;
  QMenuBar* mMenuBar = nullptr;
  webemu::PageBridge* mBridge = nullptr;
  QLabel* mSendProgST = nullptr;
  QProgressBar* mSendProgBar = nullptr;
  QLineEdit* mUrlEF = nullptr;
  QToolButton* mNewBB = nullptr;
  QToolButton* mOVWtoKiltwickBB = nullptr;
  QToolButton* mLoadBB = nullptr;
  QLineEdit* mExeJSEF = nullptr;
  QToolButton* mExeJSBB = nullptr;
  QLabel* mRefreshCV = nullptr;
  QToolButton* mSaveBB = nullptr;
  QToolButton* mOpenBB = nullptr;
  QToolButton* mRAzarBB = nullptr;
  QToolButton* mChrBB = nullptr;
  TxBBB* mSendBB = nullptr;
  QComboBox* mAcquirePU = nullptr;
  TxBBB* mImportBB = nullptr;
  QComboBox* mSSpeedPU = nullptr;
  webemu::ClockTimer* mTimer1 = nullptr;
  webemu::ClockTimer* mTimer2 = nullptr;
  webemu::ClockTimer* mSaveTimer = nullptr;
  webemu::ClockTimer* mSendTimer = nullptr;
  webemu::ClockTimer* mSendProgTimer = nullptr;
  quint64 mSendRun = 0;  // the program send in the terminal's queue that this window follows

  // A file opened whose program the page has not shown yet.
  struct PendingOpen {
    QString path;
    RAZarLogic::FileKind kind;
    QString link;
    std::optional<QString> base;
    OVFDModule::TextOrigin origin;
  };
  std::optional<PendingOpen> mPendingOpen;

  // The wait for the reloaded page.
  struct Waiter {
    std::function<void()> ready, fail;
  };
  bool mReloadPending = false;  // a reload was run and its page has not completed yet
  qint64 mReloadAt = 0;         // when, on the clock
  quint64 mReloadSerial = 0;
  std::vector<Waiter> mWaiters;
  bool mClosed = false;
};
