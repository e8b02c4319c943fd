// The side panel of the terminal and of every editor: on page 0 the command pad of the target
// machine above the key pad, on pages 1-4 all 256 board codes as buttons; tabs and arrows turn
// the pages, and a machine icon shows (in the terminal: switches) the target machine.
//
// Hosts set AppModule::gTargetOS before constructing one, then bind it with InitNavi.
#pragma once

#include "controls/TxBBB.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <array>

namespace kw {
class TermSendPort;
}
class ChrBtnCC;
class ComFenFunkCC;
class ComFunkCC;
class ComTovFunkCC;
class KeyTypeA;

class NaviCC : public QWidget {
  Q_OBJECT
public:
  explicit NaviCC(QWidget* parent = nullptr);

  QPointer<QPlainTextEdit> ListEF;
  kw::TermSendPort* mTw = nullptr;
  qint64 mTargetOS = 0;
  bool mOsChange = false;

  QStackedWidget* ChrPP() const { return mChrPP; }
  ChrBtnCC* ChrBtn00c() const { return mChr[0]; }
  ChrBtnCC* ChrBtn20c() const { return mChr[1]; }
  ChrBtnCC* ChrBtn40c() const { return mChr[2]; }
  ChrBtnCC* ChrBtn60c() const { return mChr[3]; }
  ChrBtnCC* ChrBtn80c() const { return mChr[4]; }
  ChrBtnCC* ChrBtnA0c() const { return mChr[5]; }
  ChrBtnCC* ChrBtnC0c() const { return mChr[6]; }
  ChrBtnCC* ChrBtnE0c() const { return mChr[7]; }
  // The character page of first code 32 × index (0-7).
  ChrBtnCC* characterPage(int index) const { return mChr.at(static_cast<std::size_t>(index)); }
  KeyTypeA* KeyTypeAc() const { return mKeyTypeAc; }
  ComFunkCC* CmdFnCC() const { return mCmdFnCC; }
  ComFenFunkCC* CmdLtFnCC() const { return mCmdLtFnCC; }
  ComTovFunkCC* CmdQtFnCC() const { return mCmdQtFnCC; }
  TxBBB* ChrPPBB(int index) const { return mChrPPBB.at(static_cast<std::size_t>(index)); }
  TxBBB* LeftBB() const { return mLeftBB; }
  TxBBB* rightBB() const { return mRightBB; }
  QLabel* TargetOSCV() const { return mTargetOSCV; }
  // The machine whose icon TargetOSCV shows (1, 2 or 3).
  int shownIcon() const { return mShownIcon; }

  void InitNavi(QPlainTextEdit* textArea, kw::TermSendPort* terminal, QObject* third = nullptr);
  // The text area the panel writes into from now on, its character pages' too: the one its window
  // shows after a switch of views (the wrapping and the plain editing area).
  void pointAt(QPlainTextEdit* textArea);
  void ChangeOS(qint64 machine);
  void ChangeNavi(int page);
  void InitChrPPBB(int index);

  void ChrPPBB_Action(int index);
  void LeftBB_Action();
  void rightBB_Action();
  void TargetOSCV_MouseDown();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ChrPP_Open();
  void bind(QPlainTextEdit* textArea, kw::TermSendPort* terminal, bool mainMachineFallback);
  void TargetOSCV_Open();
  void initCharacterPages();
  void setIcon(int machine);
  QString machineFontFamily() const;

  QStackedWidget* mChrPP = nullptr;
  std::array<ChrBtnCC*, 8> mChr{};  // by first code: 0, 32, ... 224
  KeyTypeA* mKeyTypeAc = nullptr;
  ComFunkCC* mCmdFnCC = nullptr;
  ComFenFunkCC* mCmdLtFnCC = nullptr;
  ComTovFunkCC* mCmdQtFnCC = nullptr;
  std::array<TxBBB*, 5> mChrPPBB{};
  TxBBB* mLeftBB = nullptr;
  TxBBB* mRightBB = nullptr;
  QLabel* mTargetOSCV = nullptr;
  int mShownIcon = 1;
};
