// The widget-free rules of the preferences window.
#include "prefswin/PrefWinRules.h"

#include "charset/BoardFonts.h"
#include "prefs/AIProviders.h"
#include "prefs/PrefsDetail.h"

#include <algorithm>

namespace PrefWinRules {

// Clamps while the value is still 64 bits wide, so a huge number can't wrap on its way to int: -1
// gives 0, and anything too large gives the last page.
int clampPage(qint64 page) { return int(std::clamp<qint64>(page, 0, kPages - 1)); }

// Skips leading spaces and tabs only, then hands the rest to parseInteger.
qint64 leadingInteger(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  return prefs_detail::parseInteger(text.mid(i));
}

// A parsed value below 1 is raised to 1, so "0" gives 1.
qint64 blockSize(QStringView text) { return std::max<qint64>(leadingInteger(text), 1); }

QStringList fontSizeRows() {
  QStringList rows{QStringLiteral("0")};
  struct Run {
    int from, to, step;
  };
  // Both ends of a run are included, giving 15, 10, 6 and 8 rows, 40 with the "0" in front. Row 1
  // is "6" and row 16 is "22".
  for (const Run r : {Run{6, 20, 1}, Run{22, 40, 2}, Run{44, 64, 4}, Run{72, 128, 8}})
    for (int n = r.from; n <= r.to; n += r.step) rows << QString::number(n);
  return rows;
}

int firstRowEqual(const QStringList& rows, const QString& text) { return int(rows.indexOf(text)); }

FontRows fontRows(const QStringList& families) {
  FontRows out;
  out.rows.reserve(families.size() + 1);
  // Families therefore start at row 1, and row 0 can't be a match.
  out.rows << QString();  // the separator
  for (const QString& family : families) {
    const int row = int(out.rows.size());
    out.rows << family;
    for (int m = 0; m < 3; ++m) {
      // The break ties a family to at most one board font. If several families contain the same
      // name, the last one's row is kept.
      if (family.contains(QLatin1String(kBoardFontNames[m]), Qt::CaseInsensitive)) {
        out.matched[std::size_t(m)] = row;
        break;
      }
    }
  }
  return out;
}

// Gives -1 for a font without an equal row, and the last row if several are equal. An empty stored
// name can match a separator at row 0, which is why Event_Open accepts only rows above 0.
std::array<int, 3> storedFontRows(const QStringList& rows, const std::array<QString, 3>& stored) {
  std::array<int, 3> found{-1, -1, -1};
  for (int r = 0; r < rows.size(); ++r)
    for (std::size_t m = 0; m < 3; ++m)
      if (rows[r] == stored[m]) found[m] = r;
  return found;
}

std::optional<QString> builtInCharSet(const QString& fontName) { return prefs_detail::builtInTextByName(fontName); }

std::optional<QString> builtInTable(int row) {
  const QStringList families = CharModule::builtInFontFamilies();
  // The popup offers the first seven families in their order; the Tovrik one it does not offer.
  if (row < 0 || row >= 7 || row >= families.size()) return std::nullopt;
  return CharModule::builtInFontText(families[row]);
}

// Flag 0 stands for the main machine, flags 1 and 2 for the first two fonts. With machine 1
// selected, a change of the second font sets flags 2 and 0. The machine is stored first because
// the font loop compares against the new one.
std::array<bool, 3> storeMachineAndFonts(PreferClass& prefs, int mainOSRow, const std::array<QString, 3>& fonts) {
  std::array<bool, 3> flags{};
  if (mainOSRow >= 0 && mainOSRow != prefs.mMainOS) {
    prefs.mMainOS = mainOSRow;
    flags[0] = true;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (fonts[k] == prefs.mOrvaneFont[k + 1]) continue;
    prefs.mOrvaneFont[k + 1] = fonts[k];
    // The Tovrik font refreshes nothing: its slot is neither refilled nor written here.
    if (k == 2) continue;
    flags[k + 1] = true;
    if (prefs.mMainOS == qint64(k)) flags[0] = true;
  }
  return flags;
}

// Slots 1 and 2 have their own font; any other slot follows the main machine, so machine 1 gives
// mOrvaneFont[2].
QString slotFontName(const PreferClass& prefs, int slot) {
  if (slot == 1 || slot == 2) return prefs.mOrvaneFont[std::size_t(slot)];
  const qint64 machine = std::clamp<qint64>(prefs.mMainOS, 0, 2);
  return prefs.mOrvaneFont[std::size_t(machine + 1)];
}

void refillSlot(PreferClass& prefs, int slot) {
  if (slot < 0 || slot > 2) return;
  const QString name = slotFontName(prefs, slot);
  if (slot == 0) prefs.mOrvaneFont[0] = name;
  // A name without a built-in text leaves the slot's characters as they are.
  if (std::optional<QString> text = builtInCharSet(name)) prefs.mChrBit[std::size_t(slot)] = *text;
}

// The order is fixed: Event_Open copies the first colour of pair k into mSyntaxColor[k]. The
// pointers refer to globals and aren't owned.
std::array<RegModule::ColorPair*, 12> tokenColourPairs() {
  return {&RegModule::gLinecolor, &RegModule::gNumcolor, &RegModule::gBincolor,  &RegModule::gHexcolor,
          &RegModule::gStringcolor, &RegModule::gRemcolor, &RegModule::gVarcolor, &RegModule::gArraycolor,
          &RegModule::gLoopcolor, &RegModule::gCompcolor, &RegModule::gJumpcolor, &RegModule::gOpcolor};
}

namespace {

// Looks for the recognition text anywhere in the endpoint, whereas isAnothersModel below needs the
// whole model name to match.
bool namesAnother(const QString& endpoint, qint64 kind) {
  for (const AIProviders::Provider& p : AIProviders::kProviders)
    if (p.kind != kind && endpoint.contains(QLatin1String(p.recognition), Qt::CaseInsensitive)) return true;
  return false;
}

bool isAnothersModel(const QString& model, qint64 kind) {
  for (const AIProviders::Provider& p : AIProviders::kProviders)
    if (p.kind != kind && model.compare(QLatin1String(p.model), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// Replaces a value only if it is empty or belongs to another provider, so an endpoint or model the
// user typed survives the change. An unknown kind returns both unchanged.
EndpointAndModel afterProviderChange(qint64 kind, const QString& endpoint, const QString& model) {
  EndpointAndModel out{endpoint, model};
  const AIProviders::Provider* p = AIProviders::provider(kind);
  if (p == nullptr) return out;
  if (endpoint.isEmpty() || namesAnother(endpoint, kind)) out.endpoint = QString::fromUtf8(p->endpoint);
  if (model.isEmpty() || isAnothersModel(model, kind)) out.model = QString::fromUtf8(p->model);
  return out;
}

}  // namespace PrefWinRules
