// Proof sheets of the board fonts, for people to look at: for each built-in font, the 256
// glyphs drawn at four times their size through the registered display font, with hex labels,
// beside the same table drawn from the glyph pictures (gCPic). `make font-sheets` writes them.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace CharModule {

// The sheet of one built-in family (registerBoardFonts must have run); a null picture for a
// family without a built-in text.
QImage fontSheet(const QString& family);

// Writes one PNG per built-in family into folder (created when missing) and returns the files
// written. The glyph pictures are left as they were.
QStringList writeFontSheets(const QString& folder);

}  // namespace CharModule
