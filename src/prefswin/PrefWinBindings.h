// The settings the preferences window copies between a control and a field of the preferences:
// one row per control, read as text, popup row, tick or number, with the rule OK applies. The
// window's opening and OK both walk this table, in OK's order. No widgets here.
#pragma once

#include "prefs/PreferClass.h"
#include "prefswin/PrefWinNames.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace PrefWinLayout {

enum class Access : quint8 {
  Text,     // a text field's text
  RowText,  // the text of a popup's selected row; opening selects the first row equal to it
  Row,      // a popup's selected row; a stored row the popup lacks selects none
  Ticked,   // a check box
  Number,   // a text holding a number; opening writes it in decimal
};

enum class Rule : quint8 {
  AsIs,           // stored as read (a number: the number the text begins with, 0 without one)
  AtLeastOne,     // a number below 1 stores 1
  KeepWithoutRow, // a popup with no row selected keeps the stored value
  GlyphRefresh,   // stored by OK's glyph refresh, not by the plain pass
};

struct Binding {
  Name control;
  qint8 index;  // member index, -1 for a single control
  Access access;
  Rule rule;
  const char* field;  // "mUserCmd"
  int type;           // the field's QMetaType id
  std::function<QVariant(const PreferClass&)> get;
  std::function<void(PreferClass&, const QVariant&)> set;
};

// The table, in OK's order.
const std::vector<Binding>& bindings();

// What OK stores for a value read from a control: the number rules applied to a text, a tick as
// the field's type. value is the control's text, row (-1 none) or tick.
QVariant storedValue(const Binding& b, const QVariant& value);

}  // namespace PrefWinLayout
