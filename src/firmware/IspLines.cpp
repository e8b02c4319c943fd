// Tables and command lines of the LPC and RISC-V writer.
#include "firmware/IspLines.h"

#include "firmware/CommandLine.h"
#include "platform/SerialLink.h"

#include <QRegularExpression>

namespace firmware {

// Supplies the fixed pick lists of the LPC and RISC-V writer and turns the window's choices into
// one flasher command line. The lists are built on first use and then shared read-only. For
// RISC-V, a row's position in firmFileRows selects a template through firmFileRowTag, while the
// digits in its text give the slot, so order and wording must change together. riscLine joins both
// with the page arithmetic; lpcLine only joins fields in a fixed order.
const QStringList& ispBaudRows() {
  static const QStringList rows{
      QStringLiteral("57600"),  QStringLiteral("9600"),   QStringLiteral("14400"),  QStringLiteral("19200"),
      QStringLiteral("28800"),  QStringLiteral("38400"),  QStringLiteral("57600"),  QStringLiteral("76800"),
      QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("460800"), QStringLiteral("921600")};
  return rows;
}

const QStringList& ispOscRows() {
  static const QStringList rows{QStringLiteral("1200"), QStringLiteral("12000")};
  return rows;
}

// optionOfRow cuts each row at its first colon, so an option listed here cannot itself contain
// one.
const QStringList& lpcOptionRows() {
  static const QStringList rows{
      QStringLiteral("-bin: for uploading binary file"),
      QStringLiteral("-hex: for uploading file in intel hex format (default)"),
      QStringLiteral("-term: for starting terminal after upload"),
      QStringLiteral("-termonly: for starting terminal without an upload"),
      QStringLiteral("-localecho: for local echo in terminal"),
      QStringLiteral("-detectonly: detect only used LPC chiptype (NXPARM only)"),
      QStringLiteral("-debug0: for no debug"),
      QStringLiteral("-debug3: for progress info only"),
      QStringLiteral("-debug5: for full debug"),
      QStringLiteral("-donotstart: do not start MCU after download"),
      QStringLiteral("-try<n>: try n times to synchronise"),
      QStringLiteral("-wipe: Erase entire device before upload"),
      QStringLiteral("-control: for controlling RS232 lines for easier booting (Reset = DTR, EnableBootLoader = RTS)"),
      QStringLiteral("-boothold: hold EnableBootLoader asserted throughout sequence"),
      QStringLiteral("-controlswap: swap RS232 control lines (Reset = RTS, EnableBootLoader = DTR)"),
      QStringLiteral("-controlinv: Invert state of RTS & DTR (0=true/assert/set, 1=false/deassert/clear)."),
      QStringLiteral("-verify: Verify the data in Flash after every writes to sector. To detect errors in writing to Flash ROM"),
      QStringLiteral("-logfile:  for enabling logging of terminal output to lpc21isp.log"),
      QStringLiteral("-halfduplex: use halfduplex serial communication (i.e. with K-Line)"),
      QStringLiteral("-writedelay: Add delay after serial port writes (for compatibility)"),
      QStringLiteral("-ADARM: for downloading to an Analog Devices ARM microcontroller ADUC70xx"),
      QStringLiteral("-NXPARM: for downloading to a chip of NXP LPC family (default)")};
  return rows;
}

// These carry their own page options because riscLine adds none on the "Firm" row.
const QStringList& riscFirmPresets() {
  static const QStringList rows{QStringLiteral("-g 0 -e 112: Write firm manually."),
                                QStringLiteral("-i \"dtr&&-rts,-dtr,\" -g 0 -e 112: Write firm automatically")};
  return rows;
}

// The manual row starts with its colon, so optionOfRow yields an empty option for it. Page options
// are absent here because riscLine computes them from the slot.
const QStringList& riscSlotPresets() {
  static const QStringList rows{QStringLiteral(": Read/Write firm manually"),
                                QStringLiteral("-i \"dtr&&-rts,-dtr,\": Read/Write firm automatically")};
  return rows;
}

const QStringList& ispCpuRows() {
  static const QStringList rows{QStringLiteral("LPC"), QStringLiteral("RISC-V")};
  return rows;
}

// With 15 slots the indexes are 0 Firm, 1 separator, 2-16 Read, 17 separator and 18-32 Write;
// firmFileRowTag relies on exactly these.
QStringList firmFileRows() {
  QStringList rows{QStringLiteral("Firm"), QStringLiteral("-")};
  for (int n = 0; n < kSlots; ++n) rows << QStringLiteral("Read%1").arg(n);
  rows << QStringLiteral("-");
  for (int n = 0; n < kSlots; ++n) rows << QStringLiteral("Write%1").arg(n);
  return rows;
}

// Firm, both separators and -1 give an empty tag. The trailing "-s " lets riscLine append the page
// number directly.
QString firmFileRowTag(int row) {
  if (row >= 2 && row < 2 + kSlots) return QStringLiteral("-r <<file>> -s ");
  if (row >= 3 + kSlots && row < 3 + 2 * kSlots) return QStringLiteral("-w <<file>> -s ");
  return {};
}

QString collapseBlankPairs(const QString& text) {
  QString out = text;
  // The replacement does not look again at its own result, so four blanks inside the text become
  // two, not one.
  out.replace(QStringLiteral("  "), QStringLiteral(" "));
  while (out.startsWith(u' ')) out.remove(0, 1);
  while (out.endsWith(u' ')) out.chop(1);
  return out;
}

QString optionOfRow(const QString& row) {
  const qsizetype colon = row.indexOf(u':');
  return colon < 0 ? row : row.left(colon);
}

std::optional<QString> lpcOptionsForFile(const QString& options, const QString& fileName) {
  const QString ending = fileName.right(4);
  QString out = options;
  if (ending.compare(QStringLiteral(".bin"), Qt::CaseInsensitive) == 0) {
    out.replace(QStringLiteral("-hex"), QString(), Qt::CaseInsensitive);
    // The option is added only when absent, so choosing a second .bin file does not repeat it.
    if (!out.contains(QStringLiteral("-bin"), Qt::CaseInsensitive)) out += QStringLiteral(" -bin");
    return out;
  }
  if (ending.compare(QStringLiteral(".hex"), Qt::CaseInsensitive) == 0) {
    // Nothing is added in its place, since hex is the format the option list gives as default.
    out.replace(QStringLiteral("-bin"), QString(), Qt::CaseInsensitive);
    return out;
  }
  return std::nullopt;
}

int slotNumber(const QString& rowText) {
  QString rest = rowText;
  if (const qsizetype r = rest.indexOf(QStringLiteral("Read")); r >= 0) rest.remove(r, 4);
  if (const qsizetype w = rest.indexOf(QStringLiteral("Write")); w >= 0) rest.remove(w, 5);
  static const QRegularExpression lead(QStringLiteral("^\\s*([0-9]+)"));
  // The digits must come first once the word is removed: "Write12" gives 12, while "Firm" has none
  // and gives 0.
  const QRegularExpressionMatch m = lead.match(rest);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::optional<int> slotsForSize(qint64 bytes) {
  // Checking the range first keeps the result within 1-15: 1024 bytes give 1, 1025 give 2, and
  // 15361 give none.
  if (bytes <= 0 || bytes > qint64(kSlots) * kSlotBytes) return std::nullopt;
  return int((bytes + kSlotBytes - 1) / kSlotBytes);
}

// Fields are joined even when empty, so empty options leave two blanks in a row. The file goes in
// unchanged because it is already in shell form.
QString lpcLine(const IspInputs& in) {
  return toolWord(in.tool) + u' ' + in.options.trimmed() + u' ' + in.file + u' ' + kw::portDevicePath(in.port) + u' ' +
         in.baud.trimmed() + u' ' + in.osc.trimmed();
}

QString riscLine(const IspInputs& in) {
  QString line = toolWord(in.tool);
  if (const QString options = in.options.trimmed(); !options.isEmpty()) line += u' ' + options;
  if (!in.file.isEmpty() && in.row >= 0) {
    if (in.row == 0) {
      line += QStringLiteral(" -w ") + in.file;
    } else if (const QString tag = firmFileRowTag(in.row); !tag.isEmpty()) {
      // A count row not chosen counts as one slot, so the line never reaches below the slot.
      const int n = std::clamp(slotNumber(in.rowText), 0, kSlots - 1);
      // Here k is the number of slots beyond the first, and an unchosen count (-1) becomes 0. The
      // upper bound needs n limited first, or it could fall below zero.
      const int k = std::clamp(in.countIndex, 0, kSlots - 1 - n);
      QString part = tag;
      part.replace(QStringLiteral("<<file>>"), in.file);
      // Higher slots lie on lower pages, so a span starts at its last slot's page. Slot 3 with
      // countIndex 1 gives 126 - 3 - 1 = 122 and "-e 2", covering pages 122 and 123.
      line += u' ' + part + QString::number(kTopPage - n - k) + QStringLiteral(" -e ") + QString::number(k + 1);
    }
  }
  const QString baud = in.baud.trimmed();
  // For 0 and 57600 no speed is written, which leaves it to the tool or to the options field.
  if (baud != QStringLiteral("0") && baud != QStringLiteral("57600")) line += QStringLiteral(" -b ") + baud;
  return line + u' ' + kw::portDevicePath(in.port);
}

}  // namespace firmware
