// The tool window: the application's main window, a narrow column of launchers from which every
// other window opens (the launcher table, Launchers.h, says which are available). While it is
// in front, typed keys and pasted text go to the board through the terminal, and files dropped
// on it open through the file dispatcher. Closing it ends the run, writing the preferences.
#pragma once

#include "platform/BoardKeys.h"
#include "platform/ToolWinPort.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QMimeData;
class TxBBB;

class toolwin : public QMainWindow, public kw::ToolWinPort {
public:
  // The three quick-link buttons: one class, members 0-2 by index.
  class LinkFanBB : public QPushButton {
  public:
    LinkFanBB(int index, QWidget* parent);
    int mIndex = 0;
  };

  // The one tool window, created and opened on first use.
  static toolwin* instance();
  // The tool window when it exists, else nullptr.
  static toolwin* existing();
  ~toolwin() override;

  // ---- Controls, by their names (also their objectNames)
  QWidget* content = nullptr;  // the 140 x 654 page the controls lie on, scrolled when the window is lower
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* AcquirePU = nullptr;
  QComboBox* ImportTypePM = nullptr;
  QPushButton* TermBtn = nullptr;
  QPushButton* BevelButton2 = nullptr;
  QPushButton* BevelButton3 = nullptr;
  QPushButton* ImportBB = nullptr;
  TxBBB* BevelButton4 = nullptr;
  QPushButton* BevelButton5 = nullptr;
  QPushButton* BevelButton6 = nullptr;
  QPushButton* BevelButton7 = nullptr;
  QPushButton* BevelButton8 = nullptr;
  QPushButton* LinkBB = nullptr;
  LinkFanBB* mLinkFanBB[3] = {};
  QPushButton* BevelButton9 = nullptr;
  QFrame* Separator1 = nullptr;
  QFrame* Separator2 = nullptr;
  QPushButton* EEPROMBB = nullptr;
  QPushButton* BevelButton10 = nullptr;
  QPushButton* BevelButton11 = nullptr;
  QPushButton* BevelButton12 = nullptr;
  QPushButton* DownloadBB = nullptr;
  QPushButton* BevelButton13 = nullptr;
  QPushButton* UdpBtn = nullptr;
  QPushButton* UdpBtn1 = nullptr;
  QPushButton* RAZarBB = nullptr;
  LinkFanBB* linkFanBB(int index) const { return (index >= 0 && index < 3) ? mLinkFanBB[index] : nullptr; }

  // ---- Window events
  void Event_Open();
  void Event_Moved();
  bool Event_CancelClose(bool quitting);
  void Event_Close();
  // A key typed here goes to the board as in the terminal (Alt with a digit or A included); the
  // text form is a key without modifiers.
  bool Event_KeyDown(const kw::BoardKey& key);
  bool Event_KeyDown(const QString& key) { return Event_KeyDown(kw::BoardKey{key.toUtf8()}); }
  void Event_DropObject(const QStringList& paths);
  void Event_EnableMenuItems();
  void AddMenuHandlers();
  bool _EditPaste_Action();

  // ---- Operations of the window
  void MakeLinkMenu();
  // Enables each launcher button whose window or service is available (Launchers.h).
  void refreshLaunchers();

  // ---- What the folders below reach through kw::toolWinPort()
  void setTermConnected(bool connected) override;
  int importTypeRow() const override;
  void placeTerminal(QWidget* terminal) override;
  void rebuildLinks() override;

  // ---- Control events
  void AcquirePU_Open();
  void LinkBB_Open();
  void LinkFanBB_Open(LinkFanBB* button);
  // The Wi-Fi add-on's UDP link: on with the preferences' ports and address, or with the
  // add-on's own access point; a press while on switches it off.
  void UdpBtn_Action();
  void UdpBtn1_Action();
  void ImportBB_Action();
  void LinkFanBB_Action(LinkFanBB* button);
  void LinkBB_Action(const QString& row);
  // The web emulator menu: a new window on either base, a file opened in a new window, or the
  // list viewer whose next opened file goes to a new window.
  void RAZarBB_Open();
  void RAZarBB_MenuSelected(const QString& row);

protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  toolwin();
  void CreateControls();
  QStringList droppedPaths(const QMimeData* data) const;

  bool mOpened = false;  // Event_Open has run
  bool mClosed = false;  // Event_Close has run: the run is ending
};
