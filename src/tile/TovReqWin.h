// The small modal window that waits for the program a Tovrik board sends: it watches the
// terminal's hex view until the 1024 digits of a code image are there, then writes the editor's
// hex, code and BASIC views and closes. Closing the editor or the terminal ends the wait.
#pragma once

#include <QDialog>
#include <QPointer>

class EditWin;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kw {
class TermSendPort;
}

class TovReqWin : public QDialog {
  Q_OBJECT
public:
  TovReqWin(kw::TermSendPort* terminal, QWidget* terminalWindow, EditWin* editor, QWidget* parent = nullptr);

  // Shows a new window modally for terminal and editor; returns when it has closed.
  static void StartWaitingData(kw::TermSendPort* terminal, QWidget* terminalWindow, EditWin* editor);
  // The window that waits now, or nullptr (tests).
  static TovReqWin* current();

  void TovRequestTimer_Action();
  void ConvHexTo(const QString& hex);
  void PushButton1_Action();

  QLabel* Label1() const { return mLabel1; }
  QProgressBar* TovPB() const { return mTovPB; }
  QLabel* ConvLV() const { return mConvLV; }
  QProgressBar* ConvPB() const { return mConvPB; }
  QPushButton* PushButton1() const { return mPushButton1; }
  QTimer* TovRequestTimer() const { return mTimer; }

private:
  bool gone() const;
  void finish();

  kw::TermSendPort* mTwPort = nullptr;
  QPointer<QWidget> mTw;  // the terminal window, when there is one
  bool mHadTw = false;
  QPointer<EditWin> mEw;
  QLabel* mLabel1 = nullptr;
  QProgressBar* mTovPB = nullptr;
  QLabel* mConvLV = nullptr;
  QProgressBar* mConvPB = nullptr;
  QPushButton* mPushButton1 = nullptr;
  QTimer* mTimer = nullptr;
};
