// The automatic program sender's window: gathers the open program editors into a list with a
// check box and a bank cell each, beside a sending interval. It sends nothing itself: "Start"
// has no action yet and stays disabled.
//
// One shared window, created on first use and gone once closed.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class AutoSendWin : public QWidget {
public:
  // The window, created when there is none.
  static AutoSendWin* instance();
  static AutoSendWin* existing();

  QPushButton* PushButton1() const { return mPushButton1; }
  QLabel* Label1() const { return mLabel1; }
  QLineEdit* IntervalEF() const { return mIntervalEF; }
  QPushButton* PushButton2() const { return mPushButton2; }
  QTableWidget* elb() const { return mElb; }

  // Appends the open editors not yet listed, front-most first.
  void CheckWindow();
  void PushButton1_Action() { CheckWindow(); }
  // The editor of a row (nullptr once it has closed).
  QWidget* editorOf(int row) const;

private:
  explicit AutoSendWin(QWidget* parent = nullptr);

  QPushButton* mPushButton1 = nullptr;
  QLabel* mLabel1 = nullptr;
  QLineEdit* mIntervalEF = nullptr;
  QPushButton* mPushButton2 = nullptr;
  QTableWidget* mElb = nullptr;
  QList<QPointer<QWidget>> mEditors;  // one per row

  static QPointer<AutoSendWin> sWindow;
};
