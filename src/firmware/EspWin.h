// The ESP firmware writer: presets from the firmware catalogue, the install command built from
// the chosen preset, port and speed, the run of that command as the chosen tool (with a Stop),
// and a serial monitor of its own on the same port, which the tool has to itself while it runs.
#pragma once

#include "firmware/FirmCatalogue.h"
#include "firmware/PortHandover.h"
#include "firmware/RunHold.h"
#include "firmware/Utf8Stream.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kw {
class SerialLink;
}
namespace firmware {
class FlashRun;
}

class EspWin : public QMainWindow {
  Q_OBJECT
public:
  explicit EspWin(QWidget* parent = nullptr);
  ~EspWin() override;

  static EspWin* instance();
  static EspWin* existing() { return sInstance; }

  // ---- Properties
  bool mConnected = false;
  QString mLastBaudRate = QStringLiteral("921600");
  bool mSerialDTR = false;
  bool mSerialRTS = false;
  bool termConnected = false;
  qint64 mEspToolUse = 1;
  QString mEspToolPy;
  QString mEspToolApp;
  QString mEspToolCk;
  std::array<QString, 6> mPortName;
  firmware::FirmCatalogue catalogue;  // mFirm, mFirmFolderX, mDropBin
  QList<FirmRef>& mFirm = catalogue.mFirm;

  // ---- Controls
  QLabel* Label1 = nullptr;
  QPlainTextEdit* EspToolEF = nullptr;
  QPushButton* SelectESPPB = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* PortPM = nullptr;
  QPushButton* ScanBtn = nullptr;
  QLabel* Label9 = nullptr;
  QComboBox* BaudPM = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* BaudPMs = nullptr;
  QPushButton* ConnectPB = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* PrisetPM = nullptr;
  QPushButton* firmfolderBtn = nullptr;
  QLabel* Label5 = nullptr;
  QPlainTextEdit* InstallEF = nullptr;
  QPushButton* StartPB = nullptr;
  QPushButton* StopPB = nullptr;
  QPlainTextEdit* rEF = nullptr;
  QPushButton* ScanBtn2 = nullptr;
  QCheckBox* AutoConnectCB = nullptr;
  // Kept in the window, not shown.
  QComboBox* tooltypePM = nullptr;
  QPlainTextEdit* UploadEF = nullptr;
  QPushButton* SelectPB = nullptr;
  QLineEdit* ResetEF = nullptr;
  QComboBox* ChipPMx = nullptr;
  QComboBox* BitsPM = nullptr;
  QComboBox* ParityPM = nullptr;
  QComboBox* StopPM = nullptr;
  QCheckBox* CtsCB = nullptr;
  QCheckBox* DtrCB = nullptr;
  QCheckBox* XonCB = nullptr;
  QTableWidget* ulb = nullptr;
  QPushButton* DeletePB = nullptr;
  QLineEdit* AddressEF = nullptr;
  QTimer* SelectFiremTimer = nullptr;
  kw::SerialLink* MySerial = nullptr;

  // ---- Operations
  void DoOpen();
  void DoConnect(const QString& name);
  void DoDisconnect();
  bool RbPortOpen(const QString& name);
  void RbPortClose();
  void MemoPortInfo(const QString& name);
  void MakeSerialPortPopupMenu();
  void MakeCommand();
  void MakeFirmPrisetPM();
  void SelectFirmFolder();
  void Event_DropObject(const QStringList& paths);
  void DoDropFile(const QString& path);
  bool isRunning() const;
  // How long a flashing tool may stay silent before its run is stopped.
  void setFlashQuietLimit(int ms);

  // ---- Handlers
  void PortPM_Change();
  void PrisetPM_Change();
  void tooltypePM_Change();
  void SelectESPPB_Action();
  void StartPB_Action();
  void StopPB_Action();
  void MySerial_DataAvailable();
  void DeletePB_Action();
  void esptool_DataAvailable(const QString& text);
  void esptool_Completed(bool ok, const QString& failure);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildControls();
  void hookEvents();
  void appendOutput(const QString& text);
  void flushMonitor();
  void setOutputBackground(const QColor& colour);
  void setRunning(bool running);
  // Shows, in one message, what went wrong with catalogue files since the last time.
  void tellCatalogueProblems();

  // The monitor as a holder of its port, for this window's runs and the other writer's.
  firmware::PortHolder monitorHolder();
  // Opens the monitor again after a run on the port name (empty: the port pop-up's); when it
  // stays closed, the output says which port and why.
  void reopenAfterRun(const QString& name);

  static inline QPointer<EspWin> sInstance;
  firmware::FlashRun* mRun = nullptr;
  firmware::PortHandover mHandover;
  firmware::RunHold mHold;
  bool mRebuildAfterRun = false;  // a command rebuild was asked for while a run lasted
  std::unique_ptr<firmware::KnownHolder> mKnownMonitor;
  int mQuietLimitMs;
  bool mPortMissing = false;    // RbPortOpen last found its port no longer listed
  bool mMonitorMissed = false;  // the monitor did not come back after the run just ended
  // Received text waits here a moment, so a fast board costs one append per flush, not per read.
  QString mMonitorPending;
  firmware::Utf8Stream mMonitorText;
  QTimer* mMonitorFlush = nullptr;
};
