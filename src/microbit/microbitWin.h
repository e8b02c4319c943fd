// The micro:bit window: the block-editor JavaScript last copied from an editor, for the user to
// read, edit or copy, and a button that opens the block editor's start page. Keeps nothing.
#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class microbitWin : public QMainWindow {
  Q_OBJECT
public:
  explicit microbitWin(QWidget* parent = nullptr);

  // The one window, made (and shown) on first use, beside opener when that is given; a closed one
  // is gone and the next call builds a new one from the layout.
  static microbitWin* instance(QWidget* opener = nullptr);
  static microbitWin* existing() { return sInstance; }

  QPlainTextEdit* JsEF() const { return mJsEF; }
  QLabel* Label1() const { return mLabel1; }
  QPushButton* PushButton1() const { return mPushButton1; }
  // ---- Menu-entry accessors: the live entry of that name in the shared bar, the same list and
  // the same lookup as the editor's.
#define KW_EDITWIN_MENU(name) QMenu* name() const;
#define KW_EDITWIN_ITEM(name) QAction* name() const;
#define KW_EDITWIN_INDEXED(name) QAction* name(int index) const;
#include "editor/EditWinMenuNames.h"
#undef KW_EDITWIN_MENU
#undef KW_EDITWIN_ITEM
#undef KW_EDITWIN_INDEXED

  void PushButton1_Action();
  bool _FileClose_Action();

  // The content area's size (the window below its menu bar).
  QSize contentSize() const;

private:
  static inline QPointer<microbitWin> sInstance;
  QPlainTextEdit* mJsEF = nullptr;
  QLabel* mLabel1 = nullptr;
  QPushButton* mPushButton1 = nullptr;
};
