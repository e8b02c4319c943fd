// Command lines as the firmware writers show them and run them: words written so that a POSIX
// shell would read each as one (kw::shellForm), and the reading of a command field back into
// argument lists. Nothing here starts a shell: the field is read by these rules and each run is
// handed to the tool as a program and its arguments.
#pragma once

#include "platform/ShellForm.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace firmware {

// One run of a command field: the program and its arguments.
struct CommandRun {
  QString program;
  QStringList arguments;
};

struct SplitResult {
  QList<CommandRun> runs;  // in order; empty runs (blank lines, doubled ;) are left out
  QString error;           // what the text holds that a shell would read otherwise ("$, which a
                           // shell would expand"), to follow "holds"; empty when it was read
  bool separated = false;  // an unquoted ; or line end was read (it ends a command)
  bool ok() const { return error.isEmpty(); }
};

// Reads a field by the shell's rules for blanks, backslashes, single and double quotes, and
// expands nothing. An unquoted ; or line end separates runs. Unquoted | & < > ( ) $ and
// backticks, $ and backticks inside double quotes, a ~ that starts a word and unclosed quotes
// refuse the whole field, since a shell would read them as something other than plain words.
// A # that starts a word begins a comment up to the end of the line. kept, when given, is a text
// (a placeholder) that is read as it stands wherever it occurs outside single quotes, letter case
// ignored, though a shell would read its characters otherwise.
SplitResult splitCommandLine(const QString& field, const QString& kept = {});

// The words of one command as splitCommandLine reads them. Text that a shell would read as more
// than the plain words of one command (an operator or expansion, a ; or line end between two
// commands, an unclosed quote) has no other reading: it is refused, with the error saying why.
struct WordsResult {
  QStringList words;
  QString error;  // as SplitResult's; empty when the text was read
  bool ok() const { return error.isEmpty(); }
};
WordsResult shellWords(const QString& text, const QString& kept = {});

// A tool's word at the start of a shown line: its path in kw::shellForm; empty while no tool is
// chosen, so the line then starts with the blank after it.
QString toolWord(const QString& tool);

// The words of a list joined by single blanks, each in kw::shellForm.
QString joinShellForm(const QStringList& words);

}  // namespace firmware
