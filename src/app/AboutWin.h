// The about box: the application's icon, logo, version and credits. It serves as the one-second
// splash at start-up (WelCome) and as the about box of the menu, which stays until clicked.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

class AboutWin : public QDialog {
public:
  explicit AboutWin(QWidget* parent = nullptr);

  // Shows the window modally as the splash; returns when it has closed (after one second, or at
  // once on a click).
  void WelCome();

  QLabel* Canvas1 = nullptr;  // application icon
  QLabel* Canvas2 = nullptr;  // logo
  QLabel* Canvas3 = nullptr;  // licence badge
  QLabel* Canvas4 = nullptr;  // licence badge, non-commercial
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;   // the home page's address; Return or Space on it opens the page
  QLabel* Label5 = nullptr;   // "ver 2.0.0d1"
  QLabel* Label6 = nullptr;
  QTimer* CloseTimer = nullptr;

protected:
  void mousePressEvent(QMouseEvent* event) override;  // Event_MouseDown: a click closes it
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Label5_Open();
  bool Label4_KeyDown();
  void CloseTimer_Action();
};
