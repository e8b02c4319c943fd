// The terminal window: the one serial terminal of the run. It lays out its fifty controls from
// the control table, forwards their events to TermCore and shows the views; other windows reach
// it through the terminal port (platform/TermSendPort.h) that install() puts in place.
#pragma once

#include "terminal/TermCore.h"

#include <QMainWindow>
#include <QPointer>

class QInputMethodEvent;

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class HexView;
class NaviCC;
class TextAreaEx;
class TxBBB;

class TermWin : public QMainWindow {
  Q_OBJECT
public:
  // The window, created (and opened) on the first call.
  static TermWin* instance();
  // The window when it exists, else nullptr.
  static TermWin* existing();
  ~TermWin() override;

  TermCore& core() { return *mCore; }

  // ---- Controls (by their names) ----
  QComboBox* PortPM = nullptr;
  QPushButton* ConnectPB = nullptr;
  QPushButton* ScanBtn = nullptr;
  QComboBox* BaudPM = nullptr;
  QLabel* StaticText3 = nullptr;
  QComboBox* BitsPM = nullptr;
  QComboBox* ParityPM = nullptr;
  QComboBox* StopPM = nullptr;
  QCheckBox* XonCB = nullptr;
  QCheckBox* CtsCB = nullptr;
  QCheckBox* DtrCB = nullptr;
  QComboBox* EOLCodePM = nullptr;
  TxBBB* ClearBB = nullptr;
  QTabWidget* TabPanel1 = nullptr;
  TextAreaEx* ResEF = nullptr;
  HexView* HexEF = nullptr;
  QCheckBox* EchoCh = nullptr;
  TxBBB* HexSndBB = nullptr;
  QLineEdit* HexSndEF = nullptr;
  QLabel* StaticText611 = nullptr;
  TxBBB* UARTBB[3] = {};
  QToolButton* CharSndBB = nullptr;
  QPushButton* PushButton1 = nullptr;
  NaviCC* Navi = nullptr;
  QSlider* Slider1 = nullptr;
  TxBBB* TLSBB[3] = {};
  TxBBB* ClipSndBB = nullptr;
  QComboBox* SSpeedPU = nullptr;
  QLabel* Label1 = nullptr;
  QToolButton* MonitorBB = nullptr;
  QCheckBox* TTCh = nullptr;
  TxBBB* AppModeBB = nullptr;
  QToolButton* AppLinkBB = nullptr;
  QToolButton* PanMonBB = nullptr;
  QToolButton* RazIvoziBB = nullptr;

  // The receive view's line spacing and line height (0: automatic).
  double lineSpacing() const { return mLineSpacing; }
  double lineHeight() const { return mLineHeight; }
  // The receive view's text size in points.
  int resFontSize() const;
  // Sets it (the preferences window's OK): kept to 6-72 points; 0 the platform's default size.
  void SetResEFTextSize(qint64 points);

  // Handlers.
  void ConnectPB_Action() { mCore->DoConnect({}); }
  void ScanBtn_Action();
  void ClearBB_Action() { mCore->ClearBB_Action(); }
  void TLSBB_Action(int index);
  void MonitorBB_Action();
  bool _OptOrvaneMonitorItem_Action();
  bool _OptOrvaneAppItem_Action();
  void HexSndEF_TextChange();
  void ClipSndBB_Action();
  // The shared character palette, bound to this window and shown beside it.
  void CharSndBB_Action();
  void Event_EnableMenuItems();
  // Types dropped files (each after the board's break) and text to the board; other items are
  // skipped.
  void ResEF_DropObject(const QStringList& files, const QString& text);
  // The quit work: port closed, place stored, preferences written. Runs once.
  void quitWork();

  // Shows the views' pending text now (they are written in batches while data streams in).
  void flushViews();

protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  class Views;
  TermWin();
  void buildControls();
  void openControls();
  void Event_Open();
  void AddMenuHandlers();
  void refreshPortList();
  void refreshConnection();
  bool viewKey(QKeyEvent* event);
  bool viewInput(QInputMethodEvent* event);

  std::unique_ptr<Views> mViews;
  TermCore* mCore = nullptr;
  double mLineSpacing = 1.25;
  double mLineHeight = 0;
  bool mOpened = false;
  bool mQuitDone = false;
};
