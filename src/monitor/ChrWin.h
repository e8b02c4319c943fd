// The floating window of a character palette. The shared one serves the terminal and the
// monitor (created on first use, fresh again after it was closed); each web emulator makes
// private ones. Showing it binds its panel to the window that asked and places it to the right
// of that window, else left of it, both whole where the screen holds both (WinModule::PlaceBeside).
#pragma once

#include "monitor/OVCharPanel.h"

#include <QWidget>

class MonWin;

class ChrWin : public QWidget {
  Q_OBJECT
public:
  explicit ChrWin(QWidget* parent = nullptr);

  // The shared palette, created when there is none.
  static ChrWin* shared();
  // The shared palette, or nullptr.
  static ChrWin* existingShared();

  OVCharPanel* OVCharPcc() const { return mPanel; }

  // Binds the panel to the target and stands the palette 10 pixels right of it, in front of it;
  // the keyboard stays where it was.
  void ChrWinShow(kw::RAZarWinPort* emulator);
  void ChrWinShow(MonWin* monitor);
  // The terminal: its window (kw::termSendPort()->TermWin()); codes go through the port.
  void ChrWinShowTerminal(QWidget* terminal);

protected:
  void closeEvent(QCloseEvent* event) override;
  // Keys typed while the palette is active go to its panel; Tab is a key like any other.
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

private:
  void placeBeside(QWidget* target);
  // Placed beside target, shown and raised, without taking the keyboard.
  void showBeside(QWidget* target);

  OVCharPanel* mPanel = nullptr;
};
