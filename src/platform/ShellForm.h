// A text written as one word of a POSIX shell line, for command lines that are shown to the
// user (and that a user may copy into a shell); nothing here starts a shell.
#pragma once

#include <QString>

namespace kw {

// text with a backslash before every ASCII character other than letters, digits and _./,+:@%=-
// (a line feed is written as '\n' in single quotes, since a backslash before it would join two
// lines); the empty text is ''. Characters above ASCII stay as they are.
QString shellForm(const QString& text);

}  // namespace kw
