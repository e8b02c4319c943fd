// The board font viewer: one registered board font drawn as a 16 x 16 table and listed as its
// 2,048 row bytes in the character-font text form, for the user to copy. Writes no file.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>

class PaintCanvas;
class QComboBox;
class QPainter;
class QPlainTextEdit;

class FontCharWin : public QMainWindow {
  Q_OBJECT
public:
  explicit FontCharWin(QWidget* parent = nullptr);

  // The one viewer window, made on first use and gone when closed.
  static FontCharWin* instance();
  static FontCharWin* existing() { return sInstance; }

  QImage mPic;  // the last table drawn; null until the first drawing

  QComboBox* PopupMenu1() const { return mPopupMenu1; }
  PaintCanvas* cv() const { return mCv; }
  QPlainTextEdit* ch() const { return mCh; }

  void DrawFont(const QString& fontName);
  void PopupMenu1_Open();
  void PopupMenu1_Change(int row);
  void cv_Paint(QPainter& g);
  bool _FileClose_Action();

protected:
  void showEvent(QShowEvent* event) override;

private:
  static inline QPointer<FontCharWin> sInstance;
  QComboBox* mPopupMenu1 = nullptr;
  PaintCanvas* mCv = nullptr;
  QPlainTextEdit* mCh = nullptr;
  bool mOpened = false;
};
