// Where an opened file goes.
#include "app/OpenRoute.h"

namespace OpenRoute {

namespace {

bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Everything after the first line feed; all of it when there is none.
QString afterFirstLine(const QString& text) {
  const qsizetype lf = text.indexOf(u'\n');
  return lf < 0 ? text : text.mid(lf + 1);
}

}  // namespace

Route routeOf(const QString& typeId, bool webFlag) {
  if (is(typeId, "AFILE") || is(typeId, "CFILE")) return Route::Converter;
  if (webFlag || is(typeId, "URLTYPE") || is(typeId, "WEBLOCTYPE") || is(typeId, "OVWEBTXTTYPE")) return Route::Web;
  return Route::Editor;
}

EditorPlan planEditor(bool fennickFile, const QString& text) {
  if (fennickFile) return {2, Form::Plain, text};
  auto starts = [&text](const char* header) { return text.startsWith(QLatin1String(header), Qt::CaseInsensitive); };
  if (starts("'Tovrik BASIC")) return {3, Form::TovBasic, afterFirstLine(text)};
  if (starts("'Tovrik JOURNEY")) {
    // The hex image runs from the first "[HEX]" line to the next one or to the end.
    const QString marker = QStringLiteral("[HEX]\n");
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    QString hex;
    if (at >= 0) {
      const qsizetype from = at + marker.size();
      const qsizetype next = text.indexOf(marker, from, Qt::CaseInsensitive);
      hex = next < 0 ? text.mid(from) : text.mid(from, next - from);
    }
    return {3, Form::TovJourney, hex};
  }
  if (starts("'Tovrik HEX")) return {3, Form::TovHex, afterFirstLine(text)};
  return {1, Form::Plain, text};
}

}  // namespace OpenRoute
