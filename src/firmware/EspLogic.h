// The ESP writer's tables and the text it builds: the speed lists, the install command of a
// catalogue entry, the preset rows, and the list of ports the monitor opened last.
#pragma once

#include "firmware/FirmClass.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace firmware {

const QStringList& espBaudRows();     // BaudPM: 16 flashing speeds
const QStringList& espMonitorRows();  // BaudPMs: 14 monitor speeds

struct EspCommandInputs {
  QString tool;  // the tool program (plain path); empty: none
  QString port;  // the port popup's text
  QString baud;  // the flashing speed
  QString chip;  // the chip popup's text
};

// The install command of record: per stored command the tool in shell form and the command's
// words, each with its placeholders (%port %baud %chip %PATH\\, any letter case) filled and then
// in shell form, single-blanked; the file name behind a %PATH\\ is the firmware folder's file
// and is never filled; the runs joined by " ; ". Read back by splitCommandLine, each run
// is the tool and exactly those words. None for a separator record.
std::optional<QString> MakeCommand(const FirmClass& record, const EspCommandInputs& in);

// The preset row of a record: its name and the version in parentheses ("v" put in front), on one
// line: a control character (a tab, a line end) in them shows as a blank.
QString presetRow(const FirmClass& record);

// The ports opened last, newest first: name goes in front unless it is already first.
void rememberPort(std::array<QString, 6>& ports, const QString& name);

// The row of the port list to select: the first holding "SLAB_USBtoUART" (exact case), else 0;
// -1 for an empty list.
int preferredPortRow(const QStringList& ports);

}  // namespace firmware
