// The monitor's screen container: the board screen model, its picture, the canvas that shows
// it scaled, the blinking cursor block and the bar above it (Reset, the mode button, INS, the
// button-mode box, RUN with its slot drop-down, and the screen-mode popup). While it mirrors the
// terminal, the bar's clicks also send their key or command to the board.
#pragma once

#include "controls/TxBBB.h"
#include "monitor/BoardClear.h"
#include "monitor/MonModel.h"
#include "monitor/MonPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include <functional>

class MonWin;

namespace monitor {
// A canvas that draws through a function (the screen, the cursor block).
class PaintCanvas : public QWidget {
  Q_OBJECT
public:
  using Painter = std::function<void(QPainter&, const QRect&)>;
  PaintCanvas(Painter paint, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Painter mPaint;
};
// The mode popup's rows as the open list shows them: the whole caption kept with each row,
// whatever the closed box shows.
class WholeCaptionDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
}  // namespace monitor

class MonCC : public QWidget, public monitor::MonModel, private monitor::ScreenSink {
  Q_OBJECT
public:
  // The screen-mode popup's place in the bar, and the first free column of the strip below the
  // screen (right of the window's zoom buttons), where the popup goes when the bar is too narrow.
  static constexpr QRect kModePopup{262, 5, 224, 20};
  static constexpr int kStripFree = 156;

  explicit MonCC(QWidget* parent = nullptr);
  ~MonCC() override;

  monitor::MonPicture screen;  // mChr, mPic, mBic, mFontBW, mBackColor
  QPointer<MonWin> mPw;

  QWidget* ovc() const { return mOvc; }
  QWidget* bcc() const { return mBcc; }
  TxBBB* ResetBB() const { return mResetBB; }
  TxBBB* CursorBB() const { return mCursorBB; }
  TxBBB* RunBB() const { return mRunBB; }
  TxBBB* EscBB() const { return mEscBB; }
  TxBBB* InsBB() const { return mInsBB; }
  QComboBox* RunPU() const { return mRunPU; }
  QComboBox* MSizePM() const { return mMSizePM; }
  QCheckBox* BtnModeCB() const { return mBtnModeCB; }
  QTimer* BlinkingTimer() const { return mBlinkingTimer; }

  // Rendering (the model's own operations come from MonModel).
  void SetPCG();
  void InitPic();
  void MakeVramBic();
  void ResizeMonitor(double width, double height);
  // The whole picture from the memory, shown (after a glyph rebuild).
  void rebuild() { rebuildAll(); }
  void monitorRefresh();

  // Bar handlers.
  void ResetBB_Action();
  void CursorBB_Action();
  void RunBB_Action();
  void RunPU_Change(int row);
  void EscBB_Action();
  void InsBB_Action();
  void BlinkingTimer_Action();
  void MSizePM_Change(int row);
  // Ends the terminal's mirroring (the container closes with its window).
  void Event_Close();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void paintCell(std::int64_t column, std::int64_t row, std::uint8_t code) override;
  void rebuildAll() override;
  void repaintScreen() override;
  void blankScreen() override;
  void modeChanged() override;
  void showMode();
  void placeModePopup();
  // Keys typed to the board in turn with the queued sends (then runs after they went): the
  // refresh's, which must not stop a send. typeNow types them at once.
  void typeInTurn(const QByteArray& keys, std::function<void()> then = {});
  void typeNow(const QByteArray& keys);
  // One key on the terminal's key road (went runs as it goes); only while mirroring. The bar's
  // buttons are keys, so its ESC stops the board at the next line end of a long send instead of
  // waiting for its end.
  void typeKey(const QByteArray& key, std::function<void()> went = {});
  // The board's screen cleared with the monitor's: ESC first, as a key (Reset: it stops a send
  // at its next line end) or in turn with the queued sends (the opening, which must not stop
  // one); the clearing keys once the board has answered it (clearBoard).
  void refreshBoard(bool asKey);
  void clearBoard();

  monitor::PaintCanvas* mOvc = nullptr;
  monitor::PaintCanvas* mBcc = nullptr;
  TxBBB* mResetBB = nullptr;
  TxBBB* mCursorBB = nullptr;
  TxBBB* mRunBB = nullptr;
  TxBBB* mEscBB = nullptr;
  TxBBB* mInsBB = nullptr;
  QComboBox* mRunPU = nullptr;
  QComboBox* mMSizePM = nullptr;
  QCheckBox* mBtnModeCB = nullptr;
  QTimer* mBlinkingTimer = nullptr;
  bool mClosed = false;
  monitor::BoardClear mBoardClear{[this] { return outputSeen(); }, [this] { clearBoard(); }};
};
