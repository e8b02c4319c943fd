// The micro:bit window: the block-editor JavaScript last copied from an editor, for the user to
// read, edit or copy, and a button that opens the block editor's start page. Keeps nothing.
#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class microbitWin : public QMainWindow {
  Q_OBJECT
public:
  explicit microbitWin(QWidget* parent = nullptr);

  // The one window, made (and shown) on first use; a closed one is gone and the next call builds
  // a new one from the layout.
  static microbitWin* instance();
  static microbitWin* existing() { return sInstance; }

  QPlainTextEdit* JsEF() const { return mJsEF; }
  QLabel* Label1() const { return mLabel1; }
  QPushButton* PushButton1() const { return mPushButton1; }
  // The item of that name in the window's menu bar (the shared menus), or nullptr.
  QAction* MenuItem(const QString& name) const;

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
