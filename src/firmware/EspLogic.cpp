// Tables and text of the ESP writer.
#include "firmware/EspLogic.h"

#include "firmware/CommandLine.h"
#include "platform/SerialLink.h"

namespace firmware {

// EspWin selects its starting speed by row number, so the order matters: counted from 0, row 14 is
// 921600. A row put in before it would move that choice.
const QStringList& espBaudRows() {
  static const QStringList rows{
      QStringLiteral("2400"),   QStringLiteral("4800"),   QStringLiteral("7200"),   QStringLiteral("9600"),
      QStringLiteral("14400"),  QStringLiteral("19200"),  QStringLiteral("28800"),  QStringLiteral("38400"),
      QStringLiteral("57600"),  QStringLiteral("76800"),  QStringLiteral("115200"), QStringLiteral("230400"),
      QStringLiteral("460800"), QStringLiteral("750000"), QStringLiteral("921600"), QStringLiteral("1500000")};
  return rows;
}

// Row 10, counted from 0, is 115200, the row EspWin starts the monitor with.
const QStringList& espMonitorRows() {
  static const QStringList rows{
      QStringLiteral("2400"),   QStringLiteral("4800"),   QStringLiteral("7200"),   QStringLiteral("9600"),
      QStringLiteral("14400"),  QStringLiteral("19200"),  QStringLiteral("28800"),  QStringLiteral("38400"),
      QStringLiteral("57600"),  QStringLiteral("76800"),  QStringLiteral("115200"), QStringLiteral("230400"),
      QStringLiteral("460800"), QStringLiteral("921600")};
  return rows;
}

// Each word is filled first and put in shell form afterwards, so a blank in a port or folder name
// stays within its one argument.
std::optional<QString> MakeCommand(const FirmClass& record, const EspCommandInputs& in) {
  if (record.isSeparator()) return std::nullopt;
  // Ends in a slash because the file name follows directly: with the folder /fw, no mPath and a
  // word whose placeholder is followed by boot.bin, the result is /fw/boot.bin.
  QString folder = record.mFirmFolder + u'/';
  if (!record.mPath.isEmpty()) {
    folder += folderOfPath(record.mPath) + u'/';
  }
  const QString device = kw::portDevicePath(in.port);
  const QString tool = toolWord(in.tool);
  QStringList runs;
  for (const QStringList& command : record.mCommand) {
    QStringList words;
    words.reserve(command.size());
    for (const QString& word : command) {
      // What follows the folder's placeholder names a file of the firmware folder: it is taken as
      // it is, so a name that holds "%port" is still that file's name.
      const qsizetype at = word.indexOf(kFolderPlaceholder, 0, Qt::CaseInsensitive);
      QString filled = at < 0 ? word : word.left(at);
      filled.replace(QStringLiteral("%port"), device, Qt::CaseInsensitive);
      filled.replace(QStringLiteral("%baud"), in.baud, Qt::CaseInsensitive);
      filled.replace(QStringLiteral("%chip"), in.chip, Qt::CaseInsensitive);
      if (at >= 0) filled += folder + word.mid(at + kFolderPlaceholder.size());
      words << filled;
    }
    runs << (tool + u' ' + joinShellForm(words));
  }
  // Without a tool the first run starts with a blank, which trimmed() takes off.
  return runs.join(QStringLiteral(" ; ")).trimmed();
}

// The name Demo with version 1.2 gives "Demo (v1.2)". A version that already starts with v or V is
// left alone, and an empty one gives "Demo ()".
QString presetRow(const FirmClass& record) {
  if (record.isSeparator()) return QStringLiteral("-");
  QString version = record.mVersion;
  if (!version.isEmpty() && !version.startsWith(u'v', Qt::CaseInsensitive)) version.prepend(u'v');
  QString row = record.mName + QStringLiteral(" (") + version + u')';
  // A popup row is one line, and a tab in it would part it into a text and a shortcut.
  for (QChar& c : row)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
        c.category() == QChar::Separator_Paragraph)
      c = u' ';
  return row;
}

void rememberPort(std::array<QString, 6>& ports, const QString& name) {
  if (ports[0].compare(name, Qt::CaseInsensitive) == 0) return;
  // Goes from the end so that each name is moved before its place is overwritten; the oldest drops
  // out. Only the first place is compared, so a name further down may then stand twice: A, B
  // becomes B, A, B.
  for (std::size_t i = ports.size() - 1; i > 0; --i) ports[i] = ports[i - 1];
  ports[0] = name;
}

int preferredPortRow(const QStringList& ports) {
  if (ports.isEmpty()) return -1;
  for (int i = 0; i < ports.size(); ++i)
    if (ports[i].contains(QStringLiteral("SLAB_USBtoUART"))) return i;
  return 0;
}

}  // namespace firmware
