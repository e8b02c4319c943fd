// The LPC and RISC-V writer's tables and command lines: the pick lists of the window, the option
// edits that follow a chosen firmware file, the program-slot arithmetic and the two lines.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace firmware {

const QStringList& ispBaudRows();        // BaudCB: twelve rows, "57600" first and seventh
const QStringList& ispOscRows();         // OscCB
const QStringList& lpcOptionRows();      // OptionPM(0): the flasher's options, "option: what it does"
const QStringList& riscFirmPresets();    // OptionPM(1) on the "Firm" row
const QStringList& riscSlotPresets();    // OptionPM(1) on a Read or Write row
const QStringList& ispCpuRows();         // "LPC", "RISC-V"
QStringList firmFileRows();              // FirmFilePM: Firm, -, Read0-14, -, Write0-14
QString firmFileRowTag(int row);         // "-r <<file>> -s ", "-w <<file>> -s " or empty

inline constexpr int kSlots = 15;            // program slots 0-14
inline constexpr int kSlotBytes = 1024;      // one slot is one flash page
inline constexpr int kTopPage = 126;         // the page of slot 0; slot 14 is page 112
inline constexpr const char* kFirmOptions = "-g 0 -e 112";

// Every pair of blanks made one in a single left-to-right pass, then blanks trimmed at both ends.
QString collapseBlankPairs(const QString& text);
// The text before the first colon of a pick-list row (the whole row without one).
QString optionOfRow(const QString& row);

// The options after an LPC firmware file was chosen: ".bin" drops every -hex and adds -bin once,
// ".hex" drops every -bin (letter case ignored). None for any other file.
std::optional<QString> lpcOptionsForFile(const QString& options, const QString& fileName);

// The slot number of a FirmFilePM row text: what follows its first "Read" or "Write" ("Firm": 0).
int slotNumber(const QString& rowText);
// How many slots a write file fills: whole slots rounded up. None for an empty file or one larger
// than all fifteen slots.
std::optional<int> slotsForSize(qint64 bytes);

struct IspInputs {
  QString tool;        // the flasher's path (plain); empty: none, the line starts with its blank
  QString options;     // OptionEF
  QString file;        // ftyp: a path in shell form, or empty
  QString port;        // the selected port name
  QString baud;        // BaudCB
  QString osc;         // OscCB (LPC)
  int row = 0;         // FirmFilePM selection (RISC-V), -1 none
  QString rowText;     // its text
  int countIndex = 0;  // FileCntPM selection: slots less one, -1 none
};

// tool options file device baud oscillator, every separator written.
QString lpcLine(const IspInputs& in);
// tool [options] [-w file | -r/-w file -s page -e pages] [-b baud] device
QString riscLine(const IspInputs& in);

}  // namespace firmware
