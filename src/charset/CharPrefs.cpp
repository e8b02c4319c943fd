/*
 * Hands out the preferences in force: the installed object, or else a single default object
 * created by the first call that needs it. Because that default lives until the program ends, font
 * texts stored in it are there again once an installed object is taken away.
 */
#include "charset/CharPrefs.h"

#include <array>

namespace CharModule {
namespace {

// The defaults in force until the preferences install theirs.
class DefaultCharPrefs final : public CharPrefs {
public:
  quint32 chrSelFrm() const override { return 0x00B6E4; }
  int chrBW() const override { return 0; }
  QString chrBit(int slot) const override {
    return slot >= 0 && slot < 4 ? mSlots[static_cast<std::size_t>(slot)] : QString();
  }
  // A slot outside 0-3 is dropped, and chrBit answers an empty text for it, so neither indexes
  // past the array.
  void setChrBit(int slot, const QString& text) override {
    if (slot >= 0 && slot < 4) mSlots[static_cast<std::size_t>(slot)] = text;
  }
  QString kSelectAndSave() const override {
    return QStringLiteral("Please select save directory and file name...");
  }
  QString kSave() const override { return QStringLiteral("Save"); }

private:
  std::array<QString, 4> mSlots;
};

DefaultCharPrefs& defaultPrefs() {
  static DefaultCharPrefs prefs;
  return prefs;
}

CharPrefs* gInstalled = nullptr;

}  // namespace

CharPrefs& charPrefs() { return gInstalled ? *gInstalled : defaultPrefs(); }

CharPrefs* setCharPrefs(CharPrefs* prefs) {
  CharPrefs* previous = gInstalled;
  gInstalled = prefs;
  return previous;
}

}  // namespace CharModule
