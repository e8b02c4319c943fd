// The controls both command pads share: 22 buttons, the slot popups, six range fields, the run
// line and step fields and three dash labels, laid out from each pad's table. The pads add
// their own handlers; this base also holds the references the windows write into a pad.
#pragma once

#include "controls/TxBBB.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <array>

namespace kw {
class TermSendPort;
}

class CommandPadBase : public QWidget {
  Q_OBJECT
public:
  // The terminal the pad sends through (the installed terminal port, or nullptr).
  kw::TermSendPort* mTw = nullptr;
  // The text area RENUM renumbers: an editor's shown program text, nullptr in the terminal.
  QPointer<QPlainTextEdit> mEF;
  // The side panel's machine; the pad's behaviour does not depend on it.
  qint64 mTargetOS = 0;

  TxBBB* CmdBB(int index) const { return mCmdBB.at(static_cast<std::size_t>(index)); }
  QComboBox* LoadPU() const { return mLoadPU; }
  QComboBox* SavePU() const { return mSavePU; }
  QComboBox* RunPU() const { return mRunPU; }
  QComboBox* OutPU() const { return mOutPU; }
  QLineEdit* ListRangeST(int index) const { return mListRangeST.at(static_cast<std::size_t>(index)); }
  QLineEdit* RunLineEF() const { return mRunLineEF; }
  QLineEdit* StepEF() const { return mStepEF; }
  QLabel* Label1() const { return mLabel1; }
  QLabel* Label2() const { return mLabel2; }
  QLabel* Label3() const { return mLabel3; }

protected:
  // One row of a pad's layout. A hidden control is not shown; a control with a negative top
  // lies above the pad and is clipped away.
  struct Place {
    int left, top, width, height;
    bool visible = true;
  };
  struct ButtonRow {
    int index;
    const char* caption;
    Place place;
    const char* tooltip = nullptr;
    int points = 10;
  };
  struct FieldRow {
    int index;  // 0-5 range fields; -1 run line; -2 step
    const char* text;
    Place place;
    const char* hint = nullptr;
  };

  explicit CommandPadBase(QWidget* parent);

  TxBBB* makeButton(const ButtonRow& row);
  QComboBox* makePopup(const char* name, const QStringList& rows, Place place, const char* tooltip = nullptr);
  QLineEdit* makeField(const FieldRow& row);
  QLabel* makeDash(const char* name, Place place, bool bold);

  // Renumbers mEF by the step field (an editor's RENUM); a step below 1 changes nothing.
  void renumberTextArea();

  std::array<TxBBB*, 22> mCmdBB{};
  QComboBox* mLoadPU = nullptr;
  QComboBox* mSavePU = nullptr;
  QComboBox* mRunPU = nullptr;
  QComboBox* mOutPU = nullptr;
  std::array<QLineEdit*, 6> mListRangeST{};
  QLineEdit* mRunLineEF = nullptr;
  QLineEdit* mStepEF = nullptr;
  QLabel* mLabel1 = nullptr;
  QLabel* mLabel2 = nullptr;
  QLabel* mLabel3 = nullptr;
};
