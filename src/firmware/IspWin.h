// The LPC and RISC-V firmware writer: it builds the flasher's command line from the user's
// choices (rebuilt 200 ms after the last change), runs the line in its command field as the
// configured flasher with live output and a Stop, and hands the port to the flasher for the run:
// the terminal's connection is closed, refused meanwhile, and given back as it was.
#pragma once

#include "firmware/PortHandover.h"
#include "firmware/RunHold.h"

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace firmware {
class FlashRun;
}

class IspWin : public QMainWindow {
  Q_OBJECT
public:
  explicit IspWin(QWidget* parent = nullptr);
  ~IspWin() override;

  // The one window, made on first use and gone when closed.
  static IspWin* instance();
  static IspWin* existing() { return sInstance; }

  // ---- Properties
  QString ftyp;            // the shell form of the file FirmEF shows, else empty
  qint64 mBinCnt = 1;      // slots the write file fills
  QString mFile;           // slot file of the last slot dialog
  bool mFileIsRead = false;  // whether mFile was chosen for a Read row (else a Write row)
  QString mFirm;           // firmware file
  bool termConnected = false;

  // ---- Controls
  QPlainTextEdit* rEF = nullptr;
  QComboBox* PortPM = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* SelectPB = nullptr;
  QPushButton* StartPB = nullptr;
  QPushButton* StopPB = nullptr;
  QPlainTextEdit* FirmEF = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* BaudCB = nullptr;
  QComboBox* OscCB = nullptr;
  QLabel* BaudLV = nullptr;
  QLabel* OscLV = nullptr;
  QComboBox* OptionPM[2] = {};
  QLineEdit* OptionEF = nullptr;
  QPlainTextEdit* ExecEF = nullptr;
  QTimer* ChangeTimer = nullptr;
  QComboBox* CPUTypePM = nullptr;
  QComboBox* FirmFilePM = nullptr;
  QComboBox* FileCntPM = nullptr;
  QLabel* FileCntLv = nullptr;

  // ---- Operations
  void CreateExecte();
  void CreateExecteRISC();
  // Runs command (the text of ExecEF) as the flasher of the CPU type; false when refused.
  bool Execute(const QString& command);
  void SelectFirm();
  void SelectReadFile();
  void SelectWriteFile();
  void armChangeTimer();
  bool isRunning() const;

  // ---- Handlers
  void PortPM_Open();
  void OptionPM_Open();
  void FirmFilePM_Open();
  void OptionPM_Change(int index);
  void SelectPB_Action();
  void FileCntPM_Change();
  void FirmFilePM_Change();
  void CPUTypePM_Change();
  void StartPB_Action();
  void StopPB_Action();
  void Isp_DataAvailable(const QString& text);
  void Isp_Completed(bool ok, const QString& failure);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildControls();
  void hookEvents();
  // FirmEF shows path (plain), and ftyp follows it.
  void showFile(const QString& path);
  void applyExecuteRule();
  void appendLog(const QString& text);
  void setRunning(bool running);
  // The flasher of the selected CPU type: its configured path, or empty when unset or missing.
  QString toolPath() const;
  // Asks for the flasher (beep, the preferences on their tools page) when none is set; whether
  // one is set afterwards.
  bool toolReady();

  static inline QPointer<IspWin> sInstance;
  firmware::FlashRun* mIsp = nullptr;
  firmware::PortHandover mHandover;
  firmware::RunHold mHold;
  bool mRebuildAfterRun = false;  // the change timer fired while a run lasted
  QString mRunCommand;
  int mHandlerDepth = 0;  // re-entry of the chained popup handlers
};
