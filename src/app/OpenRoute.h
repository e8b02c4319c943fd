// Where an opened file goes, decided from its type, the tool window's web flag and the start of
// its text: the machine-code converter, the web emulator or an editor of one target machine,
// tile-board files converted on the way. No widgets: the dispatcher acts on the decisions.
#pragma once

#include <QString>

namespace OpenRoute {

// The file types the open dialog offers, in the order a file is matched against them.
inline constexpr const char* kOpenTypes = "TXTBASIC;AFILE;BFILE;CFILE;LFILE;URLTYPE;WEBLOCTYPE;OVWEBTXTTYPE";

enum class Route { Converter, Web, Editor };

// The route of a file of type typeId (a FileTypes1 identifier, empty when no type matched) while
// the web flag is webFlag. The converter comes first, so a C or hand-assembly source goes there
// even while the flag is set.
Route routeOf(const QString& typeId, bool webFlag);

// How a program text opens in an editor.
enum class Form {
  Plain,       // the text as loaded
  TovBasic,    // tile-board BASIC: the text after the header line, BASIC view
  TovJourney,  // tile-board journey: the hex image after "[HEX]" to convert, code view
  TovHex,      // tile-board hex: the hex image after the header line to convert, hex view
};

struct EditorPlan {
  int kind = 1;     // target machine of the editor
  Form form = Form::Plain;
  QString text;     // the editor's text (Plain, TovBasic) or the hex image to convert
};

// The plan for a loaded text: a Fennick file (type LFILE) opens as it is in a kind 2 editor;
// any other text is tested for the three tile-board headers (letter case ignored), else opens
// in a kind 1 editor.
EditorPlan planEditor(bool fennickFile, const QString& text);

}  // namespace OpenRoute
