// The upload window: puts a program that an editor has just saved on an FTP server with the
// outside client, or on a Wi-Fi SD card through the card's upload interface, and reports how it
// went. Opened by an editor's save while its Online box is ticked (SaveToOnline), one window
// per save, shown modally; it closes itself one second after a successful upload.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <QStringList>

#include <optional>

class EditWin;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kw {
class ToolRunner;
struct ToolResult;
}

class UpWin : public QDialog {
public:
  // A new window filled from editor for file, not yet shown (SaveToOnline's steps 1-7).
  static UpWin* Prepare(EditWin* editor, const QString& file);
  // Opens a new window for editor's file modally; returns once it has closed.
  static void SaveToOnline(EditWin* editor, const QString& file);

  explicit UpWin(QWidget* parent = nullptr);
  ~UpWin() override;

  QPointer<EditWin> mEw;
  QString mFile;

  // ---- Controls
  QLabel* Label1() const { return mLabel1; }
  QLabel* Label2() const { return mLabel2; }
  QLabel* Label3() const { return mLabel3; }
  QLabel* Label4() const { return mLabel4; }
  QLabel* Label5() const { return mLabel5; }
  QComboBox* SiteCB() const { return mSiteCB; }
  QComboBox* NameCB() const { return mNameCB; }
  QComboBox* PopupMenu1() const { return mPopupMenu1; }
  QCheckBox* FlashAirCB() const { return mFlashAirCB; }
  QLineEdit* UserNameEF() const { return mUserNameEF; }
  QLineEdit* PassowrdEF() const { return mPassowrdEF; }
  QLabel* ErrLV() const { return mErrLV; }
  QProgressBar* UploadProgress() const { return mUploadProgress; }
  QPushButton* ShowURLPB() const { return mShowURLPB; }
  QPushButton* CancelPB() const { return mCancelPB; }
  QPushButton* StartPB() const { return mStartPB; }
  kw::ToolRunner* UpdwnSH() const { return mUpdwnSH; }
  QTimer* CloseTimer() const { return mCloseTimer; }

  // ---- Operations
  // The end of an upload with the client's exit code. The transfers' own ends go through
  // endUpload with TransferLogic::runFailure, which also names a watcher that never started the
  // client (no client's code then).
  void CompUpload(qint64 code);
  void ContEnable();
  // Not called by any flow: uploads report through endUpload.
  void ErrorAndClose(qint64 code);
  QString GetSiteKey() const;
  QString GetUpURL() const;
  void MakeFilenameData(const QString& extension);
  void UpData(const QString& address, const QString& name, const QString& siteKey);
  void UpFlashAir(const QString& address, const QString& name, const QString& siteKey);

  // ---- Handlers
  void SiteCB_Change(int row);
  void PopupMenu1_Change();
  void FlashAirCB_Action();
  void StartPB_Action();
  void ShowURLPB_Action();

  void done(int result) override;

private:
  // The end of an upload: success without a failure, else the failure's status.
  void endUpload(const std::optional<QString>& failure);
  void startedSending();
  void writeBackToEditor();
  void nextCardCall();

  QLabel* mLabel1 = nullptr;
  QLabel* mLabel2 = nullptr;
  QLabel* mLabel3 = nullptr;
  QLabel* mLabel4 = nullptr;
  QLabel* mLabel5 = nullptr;
  QComboBox* mSiteCB = nullptr;
  QComboBox* mNameCB = nullptr;
  QComboBox* mPopupMenu1 = nullptr;
  QCheckBox* mFlashAirCB = nullptr;
  QLineEdit* mUserNameEF = nullptr;
  QLineEdit* mPassowrdEF = nullptr;
  QLabel* mErrLV = nullptr;
  QProgressBar* mUploadProgress = nullptr;
  QPushButton* mShowURLPB = nullptr;
  QPushButton* mCancelPB = nullptr;
  QPushButton* mStartPB = nullptr;
  kw::ToolRunner* mUpdwnSH = nullptr;
  kw::ToolRunner* mCardSH = nullptr;  // the card sequence's own runner
  QTimer* mCloseTimer = nullptr;
  QList<QStringList> mCardCalls;  // the card calls still to make
  bool mSending = false;
  bool mClosing = false;
};
