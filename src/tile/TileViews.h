// The tile views of Tovrik editors: the compile of an editor's BASIC text into its code image,
// click editing of the code view through the pickers, sending the image to the board and
// receiving one. Implements the platform's tile ports; install() puts them in place at start-up.
#pragma once

#include "platform/TileLanguagePort.h"
#include "platform/TileViewPort.h"
#include "tile/TileCompile.h"

#include <optional>

class EditWin;

namespace TileViews {

// Installs the tile language and tile view ports and the vocabulary build of start-up.
void install();
// The installed ports as one object (tests install and remove it themselves).
class Ports final : public kw::TileLanguagePort, public kw::TileViewPort {
public:
  // TileLanguagePort
  void SetBoxLang() override;
  QString ConvHextoTov(const QString& hex, bool showProgram, bool showSteps) override;
  QString ConvHextoOrv(const QString& hex) override;
  // TileViewPort
  QString ConvBASICtoHEX(QWidget* editor, bool asHexText) override;
  void refreshViews(QWidget* editor) override;
  bool QPrgEF_MouseDown(QWidget* editor, QPoint pos, bool contextual) override;
  void SendToTov(QWidget* editor) override;
  void StartWaitingData(QWidget* editor) override;
};
Ports& ports();

// The code image of an editor's BASIC text with its notes; the tokens are analysed again only
// when the text changed since the last compile of that editor.
TileCompile::Image compileEditor(EditWin& editor);

// The click edits of the code view, on the record list of a hex text.
namespace Records {
// 16-digit pieces of hex; with throughEnd, up to and including the first end record (a piece
// starting "FF"), else every piece.
QStringList cut(const QString& hex, bool throughEnd);
// G before the first end record; a list without one stays as it is.
QStringList append(QStringList records, const QString& g);
// Operation op (0 MODIFY, 1 INSERT, 2 DELETE, 3 DELETE EMPTY LINE, 4 DELETE ALL) at line.
QStringList apply(QStringList records, int op, qsizetype line, const QString& g);
// The records joined and filled with end records to 1024 digits.
QString join(const QStringList& records);
}  // namespace Records

// The BASIC text after a click edit of the code view, when the text holds the program the view
// shows: the line of the edited command changes, comes or goes, and every other line keeps its
// text, so what the user wrote there and the notes on it stay. A new line takes a number between
// those of the lines around it; where none is free, the numbers from its place on move up by
// one, as the code view's do; a line without a number stays without one. A jump is written to
// the line its command stands in. None when no number is left for a new line (or, absurdly, the
// text holds every board graphics code, one of which stands for the new line while it is made).
namespace BasicText {
// Operation op (as Records::apply) at the 0-based command; g is the new command for MODIFY and
// INSERT.
std::optional<QString> apply(const QString& text, int op, qsizetype command, const QString& g);
// g after the last command.
std::optional<QString> append(const QString& text, const QString& g);
}  // namespace BasicText

// The code view's text with its line-number glyphs as ASCII digits (COPY).
QString copyText(const QString& codeView);

}  // namespace TileViews
