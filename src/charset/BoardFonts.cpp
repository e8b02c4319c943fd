/*
 * Looks up the embedded font texts by family name and turns them into fonts Qt can draw with. All
 * three functions walk the same table, so its order is also the order of the names and of
 * registration.
 */
#include "charset/BoardFonts.h"

#include "charset/FontBuilder.h"

#include "BoardFontTexts.h"

#include <QByteArray>
#include <QFontDatabase>

namespace CharModule {

std::optional<QString> builtInFontText(const QString& family) {
  for (const BoardFontTexts::Entry& entry : BoardFontTexts::all()) {
    // Table entries are views with a length, so sizes are passed rather than relying on a closing
    // zero.
    if (family.compare(QLatin1StringView(entry.family.data(), qsizetype(entry.family.size())),
                       Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(entry.text.data(), qsizetype(entry.text.size()));
    }
  }
  return std::nullopt;
}

QStringList builtInFontFamilies() {
  QStringList names;
  for (const BoardFontTexts::Entry& entry : BoardFontTexts::all()) {
    names << QString::fromLatin1(entry.family.data(), qsizetype(entry.family.size()));
  }
  return names;
}

QStringList registerBoardFonts() {
  // Registered once per run: the font database keeps application fonts until the end.
  static bool done = false;
  static QStringList registered;
  if (done) return registered;
  // Set before the loop, so a font that failed is not tried again on a later call.
  done = true;
  for (const BoardFontTexts::Entry& entry : BoardFontTexts::all()) {
    const std::vector<std::uint8_t> font = buildDisplayFont(entry.text, entry.family);
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
    // A negative id means Qt refused the font data; that font is left out and the rest still
    // register.
    if (id >= 0) registered << QFontDatabase::applicationFontFamilies(id);
  }
  return registered;
}

}  // namespace CharModule
