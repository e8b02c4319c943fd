// The program-slot window ("ROM List"): the slots of the board and of its EEPROM with their
// headlines and notes, from and to the list files of the chosen pair, the board's slot search,
// and SAVE, LOAD, LRUN and Import on a slot through the terminal.
//
// One shared window, created on first use and gone once closed.
#pragma once

#include "transfer/SlotLists.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class BusyWheel;
class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

class RomWin : public QWidget {
public:
  // The open window, or nullptr.
  static RomWin* existing();
  // The window, created (not shown) when there is none.
  static RomWin* instance();
  // The ROM-list command's window step (the shell's browser launch asks for the folder first):
  // the window, shown in front, with its lists loaded.
  static RomWin* openAndLoad();

  ~RomWin() override;

  // ---- Controls
  QLabel* Label1() const { return mLabel1; }
  QComboBox* OnPM() const { return mOnPM; }
  QLabel* Label2() const { return mLabel2; }
  QComboBox* RomPM() const { return mRomPM; }
  QToolButton* SearchBB() const { return mSearchBB; }
  QToolButton* LoadBB() const { return mLoadBB; }
  QToolButton* SaveBB() const { return mSaveBB; }
  QToolButton* LrunBB() const { return mLrunBB; }
  QToolButton* ImportBB() const { return mImportBB; }
  QTableWidget* rlb() const { return mRlb; }
  BusyWheel* SearchPW() const { return mSearchPW; }

  // True once LoadROM has completed a load.
  bool mUpdate = false;

  // ---- Lists
  void LoadROM();
  void SaveROMdata();
  // The rows the list holds, in list order.
  QList<SlotLists::SlotRow> rows() const;

  // ---- Search
  void DoSearch();
  void FinishSearchROM(const QByteArray& reply);
  // The terminal's search ended without an answer (time-out, nothing to type to): says so.
  void SearchFailed();
  // The search was stopped (Escape, the port closed): the wait ends, silently.
  void SearchEnded();
  void SearchPWpos();

  // ---- Handlers
  void rlb_Change();
  void OnPM_Change();
  void RomPM_Change();
  void SearchBB_Action();
  void ImportBB_Action();
  void SaveBB_Action();
  void LoadBB_Action();
  void LrunBB_Action();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  explicit RomWin(QWidget* parent = nullptr);
  enum class Command { Save, Load, Lrun };
  void runCommand(Command command);
  bool connectedOrSay();
  int selectedRow() const;
  // The slot of the selected row as typed to the board; nullopt (and a beep for a slot that is
  // more than digits) when none may be typed.
  std::optional<QString> selectedSlot() const;
  QString headlineOf(int row) const;
  void appendRow(const SlotLists::SlotRow& row);
  QString folder() const;

  QLabel* mLabel1 = nullptr;
  QComboBox* mOnPM = nullptr;
  QLabel* mLabel2 = nullptr;
  QComboBox* mRomPM = nullptr;
  QToolButton* mSearchBB = nullptr;
  QToolButton* mLoadBB = nullptr;
  QToolButton* mSaveBB = nullptr;
  QToolButton* mLrunBB = nullptr;
  QToolButton* mImportBB = nullptr;
  QTableWidget* mRlb = nullptr;
  BusyWheel* mSearchPW = nullptr;
  bool mFilling = false;  // rows are being put in: no note edits to save
  bool mWhole = true;     // every list file was read: the rows may be saved
  // The application's focus watch: cut before the window's children go, since their going
  // moves the focus out of the list while the window is no longer whole.
  QMetaObject::Connection mFocusWatch;

  static QPointer<RomWin> sWindow;
};
