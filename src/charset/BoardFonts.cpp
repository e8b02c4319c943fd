#include "charset/BoardFonts.h"

#include "BoardFontTexts.h"

namespace CharModule {

std::optional<QString> builtInFontText(const QString& family) {
  for (const BoardFontTexts::Entry& entry : BoardFontTexts::all()) {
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

}  // namespace CharModule
