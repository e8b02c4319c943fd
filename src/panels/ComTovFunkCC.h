// The tile board's pad: in an editor it picks the view of the tile program (BASIC, the
// readable "Journey" listing, hex) and the listing's columns; everywhere it picks the tile
// language's vocabulary and the micro board's extra commands, both kept in the preferences.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace kw {
class TermSendPort;
class TileViewHost;
}  // namespace kw

// A view button: checkable so it can show which view is on, but a click never toggles it;
// the pad decides which one is pressed.
class QDispButton : public QToolButton {
  Q_OBJECT
public:
  using QToolButton::QToolButton;

protected:
  void nextCheckState() override {}
};

class ComTovFunkCC : public QWidget {
  Q_OBJECT
public:
  explicit ComTovFunkCC(QWidget* parent = nullptr);

  QPointer<QPlainTextEdit> mEF;
  qint64 mTargetOS = 0;
  kw::TermSendPort* mTw = nullptr;
  // The owning editor (nullptr in the terminal); forgotten when the editor goes.
  void setEw(kw::TileViewHost* editor);
  kw::TileViewHost* mEw() const;

  QComboBox* TovBoxZeroPM() const { return mTovBoxZeroPM; }
  QLabel* BoxLb() const { return mBoxLb; }
  QLabel* CmdLb() const { return mCmdLb; }
  QComboBox* CmdPM() const { return mCmdPM; }
  QDispButton* QDispBB(int index) const { return mQDispBB.at(static_cast<std::size_t>(index)); }
  QCheckBox* QProgCB() const { return mQProgCB; }
  QCheckBox* QStepCB() const { return mQStepCB; }
  QLabel* CmdLb1() const { return mCmdLb1; }
  QComboBox* TovLangPM() const { return mTovLangPM; }
  QLabel* CmdLb2() const { return mCmdLb2; }
  QCheckBox* microTarnCB() const { return mMicroTarnCB; }
  QCheckBox* QSaveReadableCB() const { return mQSaveReadableCB; }

  // The enabled states for the editor's view 0 (BASIC), 1 (code) or 2 (hex); the editor's
  // ChangeTovDataType calls it.
  void EnableForView(int view);

  void QDispBB_Action(int index);
  void QProgCB_Action();
  void QStepCB_Action();
  void TovLangPM_Change(int index);
  void microTarnCB_Action();

private:
  void rerender();

  kw::TileViewHost* mEwHost = nullptr;
  QPointer<QObject> mEwObject;

  QComboBox* mTovBoxZeroPM = nullptr;
  QLabel* mBoxLb = nullptr;
  QLabel* mCmdLb = nullptr;
  QComboBox* mCmdPM = nullptr;
  std::array<QDispButton*, 3> mQDispBB{};
  QCheckBox* mQProgCB = nullptr;
  QCheckBox* mQStepCB = nullptr;
  QLabel* mCmdLb1 = nullptr;
  QComboBox* mTovLangPM = nullptr;
  QLabel* mCmdLb2 = nullptr;
  QCheckBox* mMicroTarnCB = nullptr;
  QCheckBox* mQSaveReadableCB = nullptr;
};
