// The monitor window: the board's text screen mirrored at zoom x1 to x5 with its bar, keys
// typed here going to the board through the terminal, and a click opening the character
// palette beside it. One at a time; closing it ends the mirroring, and the next opening starts
// afresh.
#pragma once

#include "controls/TxBBB.h"
#include "platform/BoardKeys.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>

class MonCC;
class QMenuBar;

class MonWin : public QWidget {
  Q_OBJECT
public:
  explicit MonWin(QWidget* parent = nullptr);
  ~MonWin() override;

  // The open monitor window, created (and opened) when there is none.
  static MonWin* instance();
  // The open monitor window, or nullptr; never creates one.
  static MonWin* existing();

  MonCC* mcc() const { return mMcc; }
  QLabel* Label1() const { return mLabel1; }
  TxBBB* SizeBB(int index) const { return mSizeBB.at(static_cast<std::size_t>(index)); }
  // The area below the window's menu bar, where the screen container and the zoom strip lie;
  // its size is the window size the zoom and the fit speak of.
  QWidget* content() const { return mContent; }

  void SizeBB_Action(int index);
  // Fits the screen to the window's width (or, when that would not fit on the main screen, to
  // its height, centred between dark bands).
  void ResizedWindow();
  // Hands a typed key to the board, as the terminal takes it (Alt with a digit or A included);
  // whether it was handled. The text form is a key without modifiers.
  bool Event_KeyDown(const kw::BoardKey& key);
  bool Event_KeyDown(const QByteArray& key) { return Event_KeyDown(kw::BoardKey{key}); }
  // One key to the terminal, whose write draws it on the screen model when it goes to the board.
  void typeKey(const kw::BoardKey& key);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab is a key for the board, never a focus move.
  bool focusNextPrevChild(bool) override { return false; }

private:
  void setContentSize(int width, int height);
  int menuHeight() const;

  QMenuBar* mMenuBar = nullptr;
  QWidget* mContent = nullptr;
  MonCC* mMcc = nullptr;
  QLabel* mLabel1 = nullptr;
  std::array<TxBBB*, 5> mSizeBB{};
  bool mFitting = false;
};
