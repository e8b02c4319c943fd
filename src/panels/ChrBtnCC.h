// One block of 32 board codes as buttons in the board's display font: a click types the code
// to the board through the terminal, or, with no terminal (an editor's panel), inserts the
// character at the text area's selection. Only into a text area the window shows: while another
// view lies in its place (a tile editor's code or hex view) the buttons are off.
#pragma once

#include "controls/TxBBB.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace kw {
class TermSendPort;
}

class ChrBtnCC : public QWidget {
  Q_OBJECT
public:
  explicit ChrBtnCC(QWidget* parent = nullptr);

  qint64 m80 = 0;
  qint64 mTargetOS = 0;
  QPointer<QPlainTextEdit> mEF;
  kw::TermSendPort* mTw = nullptr;
  // Asked for a text area by a click while mEF is unset; the side panel answers its ListEF.
  std::function<QPlainTextEdit*()> TargetEF;

  TxBBB* Chr80BB(int index) const { return mButtons.at(static_cast<std::size_t>(index)); }

  void InitBtn(qint64 machine, qint64 firstCode, QPlainTextEdit* textArea, kw::TermSendPort* terminal);
  void SetHelpTag(qint64 firstCode);
  void Chr80BB_Action(int index);
  // The text area clicks insert into from now on (the one the window shows after a switch of
  // views); the terminal and the rest stay as they are.
  void setTextArea(QPlainTextEdit* textArea);

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Chr80BB_Open(int index);
  QFont machineFont() const;
  // Whether a click would insert into a text area its window hides (no terminal to type to).
  bool editsHiddenText() const;
  // Watches the text area's showing and hiding, and turns the buttons off while it is hidden.
  void followTextArea();

  std::array<TxBBB*, 32> mButtons{};
  QPointer<QObject> mWatched;  // the text area whose showing and hiding the page follows
};
