// The preferences side of the board fonts: built-in character-font texts by display-font name,
// the glyph rebuild, and the view of the preferences that CharModule reads.
#include "charset/BoardFonts.h"
#include "charset/CharModule.h"
#include "charset/CharPrefs.h"
#include "prefs/Localize.h"
#include "prefs/PreferClass.h"
#include "prefs/PrefsDetail.h"

namespace prefs_detail {

std::optional<QString> builtInTextByName(const QString& name) {
  // The short family names of the fonts as once installed stand for the display families.
  static const std::pair<QLatin1String, QLatin1String> aliases[] = {
      {QLatin1String("Orvane 1.2"), QLatin1String("Orvane-for-Display 1.2")},
      {QLatin1String("Orvane 1.4"), QLatin1String("Orvane-for-Display 1.4")},
  };
  for (const auto& [alias, family] : aliases)
    if (name.compare(alias, Qt::CaseInsensitive) == 0) return CharModule::builtInFontText(family);
  return CharModule::builtInFontText(name);
}

QString builtInTextOrDefault(const QString& name) {
  if (std::optional<QString> text = builtInTextByName(name)) return *text;
  return CharModule::builtInFontText(QStringLiteral("Orvane-for-Display 1.4")).value_or(QString());
}

void buildGlyphs(const QString& text) { CharModule::InitChar(text); }

namespace {

// What CharModule sees of one preferences object.
class PreferCharPrefs final : public CharModule::CharPrefs {
public:
  PreferClass* prefs = nullptr;

  quint32 chrSelFrm() const override { return prefs->mChrSelFrm; }
  int chrBW() const override { return prefs->mChrBW == 0 ? 0 : 1; }
  QString chrBit(int slot) const override {
    return slot >= 0 && slot < 4 ? prefs->mChrBit[std::size_t(slot)] : QString();
  }
  void setChrBit(int slot, const QString& text) override {
    if (slot >= 0 && slot < 4) prefs->mChrBit[std::size_t(slot)] = text;
  }
  QString kSelectAndSave() const override { return Localize::kSelectAndSave(); }
  QString kSave() const override { return Localize::kSave(); }
};

PreferCharPrefs gCharPrefs;

}  // namespace

void installCharPrefs(PreferClass* prefs) {
  gCharPrefs.prefs = prefs;
  CharModule::setCharPrefs(&gCharPrefs);
}

void uninstallCharPrefs(PreferClass* prefs) {
  if (gCharPrefs.prefs != prefs) return;
  gCharPrefs.prefs = nullptr;
  if (&CharModule::charPrefs() == &gCharPrefs) CharModule::setCharPrefs(nullptr);
}

}  // namespace prefs_detail
