#include "browsers/ProgramStack.h"

#include "charset/OVFDModule.h"
#include "formats/MemoryImage.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"

#include <QFileInfo>

namespace browsers {

bool isStackedName(const QString& name) {
  const QString end = name.right(4);
  return end.compare(QLatin1String(".TXT"), Qt::CaseInsensitive) == 0 ||
         end.compare(QLatin1String(".BAS"), Qt::CaseInsensitive) == 0 ||
         end.compare(QLatin1String(".BIN"), Qt::CaseInsensitive) == 0;
}

StackResult buildStack(const QStringList& selection) {
  StackResult result;
  QByteArray stack;
  for (const QString& path : selection) {
    if (path.isEmpty()) continue;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || !isStackedName(info.fileName())) continue;
    const OVFDModule::ProgramBytes read = OVFDModule::ReadProgramFile(path);
    OVFDModule::ProgramText program = read.status.ok() ? OVFDModule::DecodeProgram(read.bytes, path, 0)
                                                       : OVFDModule::ProgramText{{}, read.status};
    // A file of memory images gives every slot in order, each keeping its place; a text is one
    // program.
    const qint64 programs =
        program.form == OVFDModule::ProgramForm::MemoryImage ? OVFDModule::MemImageSlotCount(read.bytes) : 1;
    for (qint64 slot = 0; slot < programs; ++slot) {
      if (slot > 0) program = OVFDModule::DecodeProgram(read.bytes, path, slot);
      const QString where = programs > 1 ? QStringLiteral("“%1”, slot %2,").arg(info.fileName()).arg(slot)
                                         : QStringLiteral("“%1”").arg(info.fileName());
      if (!program.status.ok()) {
        result.error = QStringLiteral("%1 cannot be read as a program: %2. Nothing was written.")
                           .arg(where, OVFDModule::refusalReason(program.status));
        return result;
      }
      // The text as the editor reads it. A character the board has no code for would be lost
      // unseen in an image no one looks at, so it stops the stack, as it stops every save.
      const OVFDModule::BoardReading reading = OVFDModule::ReadForBoard(program.text);
      if (reading.firstLeftOut) {
        result.error = QStringLiteral("%1 cannot be stacked: %2. Nothing was written.")
                           .arg(where, OVFDModule::unheldPlace(*reading.firstLeftOut));
        if (const QString note = OVFDModule::readingNote(program); !note.isEmpty())
          result.error = note + QStringLiteral(". ") + result.error;
        return result;
      }
      // Lines that are no program lines (no number, a bare number) are left out as the board's
      // own line editor leaves them; a line the image cannot hold, or an overflowing image, would
      // lose a program line or shift every later program, so they stop the stack.
      const OVFDModule::MemImage image = OVFDModule::ConvertBasicToMem(OVFDModule::ProgramLines(reading.text));
      if (const OVFDModule::MemImageStatus lost = image.status.lostLines(); !lost.ok()) {
        result.error = QStringLiteral("%1 cannot be stacked. %2 Nothing was written.").arg(where, lost.message());
        return result;
      }
      stack.prepend(image.bytes);
      ++result.programs;
      if (const QString said = OVFDModule::readingMessage(info.fileName(), OVFDModule::readingNote(program)); !said.isEmpty())
        result.note += (result.note.isEmpty() ? QString() : QStringLiteral(" ")) + said;
    }
  }
  result.bytes = stack;
  return result;
}

}  // namespace browsers
