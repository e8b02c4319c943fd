// The download window: fetches one program file from a web folder with the outside client,
// shows its progress and opens the file in a new editor tied to the site, whose next save
// offers the upload back.
//
// Created anew by every press of the tool window's download button and shown modally; it goes
// once closed, and closing it ends a running transfer.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QTimer;
class QProgressBar;
class QPushButton;

namespace kw {
class ToolRunner;
struct ToolResult;
}

class DwnWin : public QDialog {
public:
  explicit DwnWin(QWidget* parent = nullptr);
  ~DwnWin() override;

  // The output file of the running or ended download, alone in a folder of its own in the
  // scratch folder; empty before.
  QString mFile;

  // ---- Controls
  QLabel* Label1() const { return mLabel1; }
  QLabel* Label2() const { return mLabel2; }
  QLabel* Label3() const { return mLabel3; }
  QComboBox* SiteCB() const { return mSiteCB; }
  QComboBox* NameCB() const { return mNameCB; }
  QComboBox* TxtBinPM() const { return mTxtBinPM; }
  QLabel* ErrLV() const { return mErrLV; }
  QProgressBar* DownloadProgress() const { return mDownloadProgress; }
  QPushButton* ShowURLPB() const { return mShowURLPB; }
  QPushButton* CancelPB() const { return mCancelPB; }
  QPushButton* StartPB() const { return mStartPB; }
  kw::ToolRunner* UpdwnSH() const { return mUpdwnSH; }

  void ContEnable();
  QString GetDownURL() const;
  void MakeFilenameData(const QString& extension);
  void DownData(const QString& address, const QString& name);

  void StartPB_Action();
  void ShowURLPB_Action();
  void TxtBinPM_Change();

  void done(int result) override;

private:
  void UpdwnSH_DataAvailable(const QByteArray& chunk);
  void UpdwnSH_Completed(const kw::ToolResult& result);
  void openDownloaded();
  // After a download that opened nothing: the boxes and buttons back for another try.
  void readyForNextTry();
  // The output file and its folder removed: nothing was fetched, or the user walked away.
  void discardDownload();

  QLabel* mLabel1 = nullptr;
  QLabel* mLabel2 = nullptr;
  QLabel* mLabel3 = nullptr;
  QComboBox* mSiteCB = nullptr;
  QComboBox* mNameCB = nullptr;
  QComboBox* mTxtBinPM = nullptr;
  QLabel* mErrLV = nullptr;
  QProgressBar* mDownloadProgress = nullptr;
  QPushButton* mShowURLPB = nullptr;
  QPushButton* mCancelPB = nullptr;
  QPushButton* mStartPB = nullptr;
  kw::ToolRunner* mUpdwnSH = nullptr;
  QString mSite, mName;  // what the running download fetches
  QString mFolder;       // the download's own folder, holding mFile alone
  bool mHandedOver = false;  // mFile went to the file opener: an editor may hold it now
  bool mClosing = false;
  // Watches the file while the client writes it: an answer whose length the server never told
  // passes the client's size limit, so the window stops it here.
  QTimer* mSizeGuard = nullptr;
  bool mOverLimit = false;
};
