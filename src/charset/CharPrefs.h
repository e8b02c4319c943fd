// What CharModule reads of the preferences, through a small interface: the charset folder sits
// below the preferences folder, so the preferences install an implementation over PreferClass at
// start-up (setCharPrefs) and CharModule never sees PreferClass itself.
//
// Until one is installed, a built-in default answers: frame colour 00B6E4, colour set 0, four
// empty font slots kept in memory, and the English texts.
#pragma once

#include <QString>
#include <QtGlobal>

namespace CharModule {

class CharPrefs {
public:
  virtual ~CharPrefs() = default;

  // PreferClass.mChrSelFrm: frame colour of the selection sheets, 0xRRGGBB.
  virtual quint32 chrSelFrm() const = 0;
  // PreferClass.mChrBW: the colour set that pictures of text use (1 black on white, 0 white on
  // black); other values count as 1, like any non-zero value.
  virtual int chrBW() const = 0;
  // PreferClass.mChrBit(slot), slot 0-3: the character-font text of a font slot.
  virtual QString chrBit(int slot) const = 0;
  virtual void setChrBit(int slot, const QString& text) = 0;
  // Localize.kSelectAndSave and Localize.kSave in the current language.
  virtual QString kSelectAndSave() const = 0;
  virtual QString kSave() const = 0;
};

// The preferences in force: the installed ones, else the built-in default.
CharPrefs& charPrefs();
// Installs prefs (not owned) and returns the previous ones; nullptr restores the default.
CharPrefs* setCharPrefs(CharPrefs* prefs);

}  // namespace CharModule
