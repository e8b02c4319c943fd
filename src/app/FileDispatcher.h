// The file New/Open dispatcher of the tool window: the one place that makes program editors.
// New opens an empty editor of a target machine; Open routes a chosen, dropped or handed-over
// file to the machine-code converter, the web emulator or a new editor; a drop opens its files
// one by one. Every editor gets the next number of the run in its title.
#pragma once

#include "platform/FileDispatchPort.h"

#include <QString>

#include <functional>

class EditWin;

class FileDispatcher final : public kw::FileDispatchPort {
public:
  // The run's dispatcher, which start-up installs as the file dispatch port.
  static FileDispatcher& instance();

  // toolwin.DoFileNew: a new empty editor of targetOS, shown, numbered and listed.
  QWidget* DoFileNew(int targetOS) override;
  // toolwin.DoFileOpen: the editor the file opened in, or nullptr (cancelled, converter, web
  // emulator, a file that cannot be read or a form that cannot be opened yet).
  QWidget* DoFileOpen(const QString& path) override;
  // toolwin.ToolDropObject: each file of the drop in order; folders are skipped.
  void ToolDropObject(const QStringList& paths) override;

  // toolwin.mNewCount: the number of the last editor made; never falls during a run.
  qint64 mNewCount = 0;
  // toolwin.mRAZarBool: the next file goes to the web emulator.
  bool mRAZarBool = false;

  // The web emulator's route: opens path in a new web-emulator window. Installed by that
  // window's work; until then such files get a message and open nothing.
  std::function<void(const QString& path)> webRoute;
  // The tile language's conversion of a hex code image into BASIC lines (ConvHextoOrv).
  // Installed with the tile language; until then tile journey and hex files get a message.
  std::function<QString(const QString& hex)> convHextoOrv;

private:
  EditWin* newEditor(int kind);
  void applyDisplayPreferences(EditWin* editor);
};
