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

namespace {

// Lines that are not program lines (no number, a bare number) are left out as the board's own
// line editor leaves them; a number out of range, an over-long line or an overflowing image
// would lose a program line or shift every later program, so they stop the stack.
OVFDModule::MemImageStatus blockingPart(const OVFDModule::MemImageStatus& status) {
  using Reason = OVFDModule::MemImageStatus::Reason;
  OVFDModule::MemImageStatus out;
  for (const auto& p : status.problems)
    if (p.reason == Reason::LineNumberOutOfRange || p.reason == Reason::TextTooLong) out.problems.append(p);
  out.tooLarge = status.tooLarge;
  out.firstLineOver = status.firstLineOver;
  return out;
}

}  // namespace

StackResult buildStack(const QStringList& selection) {
  StackResult result;
  QByteArray stack;
  for (const QString& path : selection) {
    if (path.isEmpty()) continue;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || !isStackedName(info.fileName())) continue;
    const OVFDModule::ProgramText program = OVFDModule::LoadProgram(path, 0);
    if (!program.status.ok()) {
      result.error = QStringLiteral("“%1” cannot be read as a program: %2. Nothing was written.")
                         .arg(info.fileName(), OVFDModule::refusalReason(program.status));
      return result;
    }
    const OVFDModule::MemImage image = OVFDModule::ConvertBasicToMem(OVFDModule::ProgramLines(program.text));
    const OVFDModule::MemImageStatus blocking = blockingPart(image.status);
    if (!blocking.ok()) {
      result.error = QStringLiteral("“%1” cannot be stacked. %2 Nothing was written.")
                         .arg(info.fileName(), blocking.message());
      return result;
    }
    stack.prepend(image.bytes);
    ++result.programs;
  }
  result.bytes = stack;
  return result;
}

}  // namespace browsers
