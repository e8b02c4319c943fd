// The LCD initialiser's tables and byte model.
#include "lcd/AqmData.h"

#include <algorithm>

namespace AqmData {
namespace {

// The row index equals the number shown, so a pop-up filled from this with weight 1 adds the
// chosen number itself to the byte.
QStringList numbers(int count) {
  QStringList r;
  for (int i = 0; i < count; ++i) r << QString::number(i);
  return r;
}

// No length is passed, so each text must end in a zero character, as the u"" literals do.
QStringList qs(std::initializer_list<const char16_t*> texts) {
  QStringList r;
  for (const char16_t* t : texts) r << QString::fromUtf16(t);
  return r;
}

// Array order decides creation and focus order; fnc only numbers the caption label, which is why 6
// stands before 5. A row uses either options or laterOptions, since the window reads the second
// only when the first is null. With both null, the byte is the code alone, except for d64ef, which
// adds the CGRAM field.
const InstructionRow kRows[] = {
    {0, QStringLiteral("画面消去"), 80, 15, 200, "d1ef", {15, 100, 145}, 1, nullptr, nullptr},
    {1, QStringLiteral("ホームに戻る"), 80, 251, 200, "d2ef", {251, 336, 381}, 2, nullptr, nullptr},
    {2, QStringLiteral("エントリーモード設定"), 125, 15, 200, "d4ef", {15, 100, 145}, 4, "d4pm", nullptr},
    {3, QStringLiteral("ディスプレイON/OFF"), 170, 15, 200, "d8ef", {15, 100, 145}, 8, "d8pm", nullptr},
    {6, QStringLiteral("カーソル・ディスプレイのシフト（ノーマルモード）"), 305, 15, 250, "d16ef", {15, 100, 145}, 16, "d16pm", nullptr},
    {5, QStringLiteral("ファンクション（機能）設定"), 260, 15, 200, "d32ef", {15, 100, 145}, 32, "d32pm", nullptr},
    {7, QStringLiteral("CGRAMセット(ノーマルモード）"), 350, 15, 200, "d64ef", {15, 100, 145}, 64, nullptr, nullptr},
    {4, QStringLiteral("DDRAMアドレスセット"), 215, 15, 200, "d128ef", {15, 100, 145}, 128, "d128pm", nullptr},
    {8, QStringLiteral("内部OSC（拡張モード）"), 395, 15, 250, "d16eef", {15, 100, 145}, 16, "d16epm", nullptr},
    {9, QStringLiteral("ICONアドレス設定（拡張モード）"), 395, 380, 250, "d64eef", {380, 465, 510}, 64, nullptr, "d64epm"},
    {10, QStringLiteral("パワー/ICON/コントラスト設定（拡張モード）"), 440, 15, 250, "d80eef", {15, 100, 145}, 80, "d80epm", nullptr},
    {11, QStringLiteral("Followerコントロール（拡張モード）"), 485, 15, 250, "d96eef", {15, 100, 145}, 96, "d96epm", nullptr},
    {12, QStringLiteral("コントラスト設定（拡張モード）"), 485, 380, 250, "d112eef", {380, 465, 510}, 112, nullptr, "d112epm"},
};

}  // namespace

std::span<const InstructionRow> instructionRows() { return kRows; }

// Weights are the bit values the options add to their row's code. With its initial rows 1, 1, 0,
// 0, d32pm makes 32 + 16 + 8 = 56.
const QList<OptionPopup>& optionPopups() {
  static const QList<OptionPopup> popups = {
      {"d4pm", 0, 147, 197, 110, qs({u"カーソルを左に", u"カーソルを右に"}), 0, 2},
      {"d4pm", 1, 147, 317, 110, qs({u"シフトしない", u"シフトする"}), 0, 1},
      {"d8pm", 0, 192, 197, 110, qs({u"ディスプレイOFF", u"ディスプレイON"}), 1, 4},
      {"d8pm", 1, 192, 317, 110, qs({u"カーソルOFF", u"カーソルON"}), 0, 2},
      {"d8pm", 2, 192, 439, 110, qs({u"ブリンクOFF", u"ブリンクON"}), 0, 1},
      {"d16pm", 0, 327, 197, 90, qs({u"カーソル", u"スクリーン"}), 0, 8},
      {"d16pm", 1, 327, 295, 80, qs({u"左方向", u"右方向"}), 0, 4},
      {"d32pm", 0, 282, 197, 80, qs({u"4bitバス", u"8bitバス"}), 1, 16},
      {"d32pm", 1, 282, 283, 50, qs({u"1行", u"2行"}), 1, 8},
      {"d32pm", 2, 282, 339, 60, qs({u"5x8", u"5x16"}), 0, 4},
      {"d32pm", 3, 282, 405, 110, qs({u"ノーマル", u"拡張"}), 0, 1},
      {"d128pm", 0, 237, 197, 80, qs({u"1行目", u"2行目"}), 0, 64},
      {"d128pm", 1, 237, 289, 80,
       qs({u"1文字目", u"2文字目", u"3文字目", u"4文字目", u"5文字目", u"6文字目", u"7文字目", u"8文字目"}), 0, 1},
      {"d16epm", 0, 417, 197, 80, qs({u"1/5bias", u"1/4bias"}), 0, 8},
      {"d16epm", 1, 417, 284, 50, numbers(8), 4, 1},
      {"d80epm", 0, 462, 197, 90, qs({u"アイコンOFF", u"アイコンON"}), 0, 8},
      {"d80epm", 1, 462, 294, 90, qs({u"ブースタOFF", u"ブースタON"}), 1, 4},
      {"d80epm", 2, 462, 392, 100, qs({u"コントラスト0", u"コントラスト1", u"コントラスト2", u"コントラスト3"}), 2, 1},
      {"d96epm", 0, 507, 197, 100, qs({u"Follower OFF", u"Follower ON"}), 1, 8},
      {"d96epm", 1, 507, 303, 50, numbers(8), 4, 1},
      {"d112epm", -1, 507, 562, 50, numbers(16), 0, 1},
      {"d64epm", -1, 417, 561, 50, numbers(16), 0, 1},
  };
  return popups;
}

// Names are compared by content, since equal literals need not share an address. An unknown name
// gives an empty list, so a caller that takes first() must pass a set that is in the table.
QList<OptionPopup> popupsOf(const char* set) {
  QList<OptionPopup> r;
  for (const OptionPopup& p : optionPopups())
    if (qstrcmp(p.set, set) == 0) r << p;
  return r;
}

// A row's position here is its index into kFields in presetByte and the value kPresetInitial
// holds, so all three must change together.
const QStringList& presetRows() {
  static const QStringList rows = qs({u"未選択", u"画面消去", u"ホームに戻る", u"エントリーモード", u"ディスプレイON/OFF",
                                      u"DDRAMアドレスセット", u"通常機能設定（ノーマルモード）", u"拡張機能設定（拡張モード）",
                                      u"カーソル・ディスプレイのシフト（ノーマルモード）", u"CGRAMセット（ノーマルモード）",
                                      u"内部OSC（拡張モード）", u"ICONアドレス設定（拡張モード）",
                                      u"パワー/ICON/コントラスト設定（拡張モード）", u"Followerコントロール（拡張モード）",
                                      u"コントラスト設定（拡張モード）"});
  return rows;
}

// Extra entries in the longer span are ignored. A pop-up with nothing selected reports -1 and
// would subtract its weight.
qint64 composeByte(qint64 code, std::span<const int> selected, std::span<const int> weights) {
  qint64 v = code;
  for (std::size_t i = 0; i < selected.size() && i < weights.size(); ++i) v += qint64(selected[i]) * weights[i];
  return v;
}

// 320 shows as "`01000000", the same as 64, so only the other two fields tell them apart.
QString binaryField(qint64 value) {
  // The last eight bits of the two's-complement value, so a negative one shows its low byte too.
  return QStringLiteral("`") + QStringLiteral("%1").arg(quint64(value) & 0xFF, 8, 2, QLatin1Char('0'));
}

// Negating in unsigned arithmetic keeps the smallest qint64 from overflowing; -10 gives "-#A".
QString hexField(qint64 value) {
  if (value < 0) return QStringLiteral("-#") + QString::number(quint64(0) - quint64(value), 16).toUpper();
  return QStringLiteral("#") + QString::number(value, 16).toUpper();
}

QString decimalField(qint64 value) { return QString::number(value); }

// Unlike binaryField, BIN here neither pads nor cuts: 6 gives "`110".
QString notationText(qint64 value, int notation) {
  switch (notation) {
    case 0:
      return value < 0 ? QStringLiteral("-`") + QString::number(quint64(0) - quint64(value), 2)
                       : QStringLiteral("`") + QString::number(value, 2);
    case 1:
      return decimalField(value);
    case 2:
      return hexField(value);
    // On equal length hex wins: 9 stays "9", 10 becomes "#A", 56 stays "56" and 200 becomes "#C8".
    default: {
      const QString dec = decimalField(value), hex = hexField(value);
      return dec.size() < hex.size() ? dec : hex;
    }
  }
}

std::optional<qint64> presetByte(int row, const std::function<QString(const char*)>& decimalText,
                                 bool extendedTable) {
  static const char* const kFields[] = {nullptr, "d1ef", "d2ef", "d4ef", "d8ef", "d128ef", "d32ef", "d32ef",
                                        "d16ef", "d64ef", "d16eef", "d64eef", "d80eef", "d96eef", "d112eef"};
  // This also stops a pop-up index of -1 and keeps the null entry for row 0 from reaching
  // decimalText.
  if (row <= 0 || row >= int(std::size(kFields))) return std::nullopt;
  // The byte is read back from the displayed text, so the fields must be filled before any preset
  // is computed.
  qint64 v = fieldNumber(decimalText(kFields[row]));
  // Rows 6 and 7: the function set with its table bit forced to the normal or extended table.
  if (row == 6 && extendedTable) v -= 1;
  // The table option has weight 1, so adding or taking 1 flips just that bit. With the field at 56
  // and the normal table, row 6 gives 56 and row 7 gives 57.
  if (row == 7 && !extendedTable) v += 1;
  return v;
}

// Zero is a real byte and stays in the line; only negative slots drop out.
QString initLine(std::span<const qint64> presets, int notation) {
  QStringList items;
  for (qint64 fixed : {64, 0, 2, 192}) items << notationText(fixed, notation);
  for (qint64 v : presets)
    if (v >= 0) items << notationText(v, notation);
  return QStringLiteral("POKE #700,") + items.join(u',');
}

QList<QRect> presetStrip(const QList<int>& widths, QPoint origin, int right, int height, int lineStep) {
  QList<QRect> places;
  QPoint at = origin;
  for (const int width : widths) {
    // The first test keeps a slot wider than the whole line at the line's start, instead of
    // leaving an empty line above it. From x 15 with right at 625, widths of 300 land at 15 and
    // 315, and the third wraps.
    if (at.x() > origin.x() && at.x() + width > right) at = QPoint(origin.x(), at.y() + lineStep);
    places << QRect(at, QSize(width, height));
    at.rx() += width;
  }
  return places;
}

QList<QRect> fitted(const QList<QRect>& places, const QList<int>& needed, int gap) {
  QList<QRect> out = places;
  QList<qsizetype> order;
  for (qsizetype i = 0; i < places.size(); ++i) order << i;
  // The order comes from the original places, so moves made below don't affect it; equal left
  // edges keep the given order.
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return places[a].left() < places[b].left(); });
  QList<QRect> done;
  for (const qsizetype i : order) {
    QRect& r = out[i];
    // value() gives 0 for a missing entry, which leaves the width as it was.
    r.setWidth(std::max(r.width(), needed.value(i)));
    // A move can land on a rectangle already checked, so the scan repeats until nothing overlaps.
    // It ends because, with a gap of 0 or more, each move goes right, past one more placed
    // rectangle.
    for (bool moved = true; moved;) {
      moved = false;
      for (const QRect& d : std::as_const(done))
        if (r.intersects(d)) {
          // QRect's right() is the last column inside, hence the 1: past a control at 197 of width
          // 110, with gap 6, the next starts at 313.
          r.moveLeft(d.right() + 1 + gap);
          moved = true;
        }
    }
    done << r;
  }
  return out;
}

}  // namespace AqmData
