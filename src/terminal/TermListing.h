// Reading a board's printout back from the receive view: the answer to a load command, the
// program listing after "LIST", and a Fennick board's printout after its "cat" command. Plain
// text work on the view's text, so an import tick costs one pass over the view.
#pragma once

#include <QByteArray>
#include <QString>

namespace TermListing {

enum class LoadAnswer { Waiting, Loaded, FileError };
// The board's answer to the load command loadCommand ("LOAD5"), read after its last echo (the
// whole view when it is not there): an "OK" line loads, "File error" fails.
LoadAnswer loadAnswer(const QString& view, const QString& loadCommand);

// The listing once complete: what follows the last "LIST" line up to the first "OK" line,
// line ends LF, a byte-order mark at the start of a line after the first removed. False while
// the "OK" line has not arrived.
bool listing(const QString& view, QString* out);

// The Fennick printout of the board bytes in the view: what follows the last echo of command
// (the whole text when it is not there), the board's first "lash>" prompt removed.
QByteArray fennickPrintout(const QByteArray& viewBytes, const QByteArray& command);

}  // namespace TermListing
