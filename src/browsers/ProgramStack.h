// Joining selected programs into one memory-image file: each stacked file's program becomes a
// 1024-byte image and the images go in reverse order, so the first file is program 0.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace browsers {

// Names whose last four characters are ".TXT", ".BAS" or ".BIN" (letter case ignored).
bool isStackedName(const QString& name);

struct StackResult {
  QByteArray bytes;   // the stack file; empty when nothing qualified or on an error
  int programs = 0;   // files stacked
  QString error;      // not empty: the stack stops and nothing may be written
  // How the files whose bytes could be read two ways were read (OVFDModule::readingMessage of
  // each), for the window to say once the stack is written; empty when there is nothing to say.
  QString note;
};

// Stacks the files of selection in order (empty entries, gone entries, folders and other kinds
// are passed over); a file of memory images gives all its slots, slot 0 first. Each program is
// read as the editor reads it (OVFDModule::ReadForBoard). A file that cannot be read, or holds a
// character the board has no code for, a program line the image cannot hold or a program that
// would not lie whole in its place, stops the stack with a message naming the file and the line.
StackResult buildStack(const QStringList& selection);

}  // namespace browsers
