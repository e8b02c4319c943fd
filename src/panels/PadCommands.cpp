// What the pads send and show: typing, macros, command sequences, captions and tables.
#include "panels/PadCommands.h"

#include "charset/RbtModule.h"
#include "platform/AppGlobals.h"
#include "platform/PlatformServices.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WireText.h"
#include "prefs/Localize.h"

#include <cctype>

#include <cmath>

namespace PadCommands {

using kw::MonitorMode;
using kw::SendSequence;
using kw::TypedChar;

namespace {

// Turns text, macros and button presses into TypedChar lists, each entry pairing the bytes to send
// with the text to show, and wraps them in SendSequence objects. Typed text runs through
// appendText, which encodes it; codes given as bytes or hex go through rawByte unchanged. The
// command builders just return their sequence, while pressKey passes a key to the terminal or
// queues a command. Characters without a board code collect in a local list, which handOver
// reports or gives to the caller.
constexpr int kCommandPauseMs = 20;  // the board's breath between the break and the command

TypedChar lineEnd() { return TypedChar{AppModule::gRTR.toLatin1(), QStringLiteral("\n")}; }

TypedChar rawByte(unsigned char code) {
  return TypedChar{QByteArray(1, static_cast<char>(code)), RbtModule::HexToZenKana(code)};
}

// Typed text takes the board's characters as pasted text does (folded), one code at a time;
// leftOut gathers what the board has no code for.
void appendText(QList<TypedChar>& out, const QString& typed, QStringList& leftOut) {
  // Normalising first makes CR LF one split instead of two. A trailing line end leaves an empty
  // last piece, so its return sequence is still sent.
  const QStringList lines = kw::withLineEnds(typed, QStringLiteral("\n")).split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) out.append(lineEnd());
    for (const char code : RbtModule::MakeSendData(lines[i], true, &leftOut)) out.append(rawByte(uchar(code)));
  }
}

// What was left out, into the caller's list when it gathers, else said at once.
void handOver(const QStringList& leftOut, QStringList* gathered) {
  if (!gathered) {
    sayLeftOut(leftOut);
    return;
  }
  // Adds each character once, even when the caller passes the same list for several texts.
  for (const QString& c : leftOut)
    if (!gathered->contains(c)) gathered->append(c);
}

// The monitor steps of both command pads: direct mode, and running mode for the run button.
SendSequence monitorSteps(bool runButton) {
  SendSequence steps;
  steps.Mode(MonitorMode::ESC).Pause(kCommandPauseMs);
  if (runButton) steps.Mode(MonitorMode::RUN);
  return steps;
}

}  // namespace

QList<TypedChar> typedText(const QString& text, QStringList* leftOut) {
  QList<TypedChar> out;
  out.reserve(text.size());
  QStringList left;
  appendText(out, text, left);
  handOver(left, leftOut);
  return out;
}

void sayLeftOut(const QStringList& characters, const QString& reading) {
  if (characters.isEmpty()) return;
  const QString words = QStringLiteral("Left out of what is sent: %1 (the board has no such character)")
                            .arg(OVFDModule::unheldNames(characters));
  kw::platform().message(reading.isEmpty() ? words : reading + QStringLiteral(". ") + words, kw::MsgIcon::Caution);
}

QList<TypedChar> typedBytes(const QByteArray& bytes) {
  // CR and LF codes in the data count as line ends and leave as the gRTR bytes, so binary data
  // holding them does not go out byte for byte.
  const QByteArray lines = kw::withLineEnds(bytes, QByteArrayLiteral("\n"));
  QList<TypedChar> out;
  out.reserve(lines.size());
  for (const char c : lines) out.append(c == '\n' ? lineEnd() : rawByte(static_cast<unsigned char>(c)));
  return out;
}

QList<TypedChar> expandMacro(const QString& macro, QStringList* leftOut) {
  QList<TypedChar> out;
  QStringList left;
  // The split comes before quotes are looked at, so a plus inside quotes also separates.
  // &h1B+"LIST"+&hD gives byte 27, the four letters and byte 13.
  for (const QString& piece : macro.split(u'+')) {
    if (piece.isEmpty()) continue;
    // A lone quote mark is its own front and back, so it passes too; like an empty pair it types
    // nothing.
    if (piece.size() >= 1 && piece.front() == u'"' && piece.back() == u'"') {
      appendText(out, piece.size() > 2 ? piece.mid(1, piece.size() - 2) : QString(), left);
      continue;
    }
    // Three or four characters mean one or two hex digits. &h alone, &h123 or &hG1 fall to the end
    // of the loop and are typed as written.
    if (piece.size() >= 3 && piece.size() <= 4 && piece[0] == u'&' && (piece[1] == u'h' || piece[1] == u'H')) {
      bool ok = false;
      const uint value = piece.mid(2).toUInt(&ok, 16);
      bool digitsOnly = true;  // toUInt would take a sign or blanks
      for (QChar d : piece.mid(2)) digitsOnly = digitsOnly && std::isxdigit(d.toLatin1());
      if (ok && digitsOnly && value <= 0xFF) {
        // Sent raw: a byte written in hex is the board code itself, never a kana lookup.
        out.append(rawByte(static_cast<unsigned char>(value)));
        continue;
      }
    }
    appendText(out, piece, left);
  }
  handOver(left, leftOut);
  return out;
}

SendSequence classicCommand(kw::TermSendPort* target, const QString& caption, bool runButton) {
  SendSequence seq(target);
  // When mirroring, the nested steps bring their own 20 ms, so the caption follows after 40 ms
  // instead of 20. typedText gets no list here, so it names left-out characters while the sequence
  // is being built.
  seq.Break()
      .IfMirroring(monitorSteps(runButton))
      .Pause(kCommandPauseMs)
      .Type(typedText(caption + AppModule::gLF));
  return seq;
}

SendSequence scriptCommand(kw::TermSendPort* target, const QString& caption, bool runButton) {
  SendSequence seq(target);
  seq.IfMirroring(monitorSteps(runButton)).Pause(kCommandPauseMs).Type(typedText(caption + AppModule::gLF));
  return seq;
}

SendSequence macroCommand(kw::TermSendPort* target, const QString& macro) {
  SendSequence seq(target);
  seq.Type(expandMacro(macro));
  return seq;
}

// Machine 2 has its own Home code and no key for End, PageUp and PageDown; keyCommand covers the
// last two. Machines other than 1 and 2 get no code at all.
std::optional<QByteArray> keyCode(qint64 machine, KeyButton button) {
  if (machine != 1 && machine != 2) return std::nullopt;
  const bool fennick = machine == 2;
  const auto key = [](char code) { return std::optional<QByteArray>(QByteArray(1, code)); };
  switch (button) {
    // The terminal puts a mirroring monitor into direct mode for the typed ESC, and the monitor
    // switches its typing mode on reading the typed 17, as the board does.
    case KeyButton::Ecs: return key(0x1B);
    case KeyButton::Ind: return key(0x11);
    case KeyButton::Home: return key(fennick ? 0x04 : 0x12);
    case KeyButton::End: return fennick ? std::nullopt : key(0x17);
    case KeyButton::Pup: return fennick ? std::nullopt : key(0x13);
    case KeyButton::Pdwn: return fennick ? std::nullopt : key(0x14);
  }
  return std::nullopt;
}

std::optional<SendSequence> keyCommand(kw::TermSendPort* target, qint64 machine, KeyButton button) {
  if (machine != 2) return std::nullopt;
  SendSequence seq(target);
  switch (button) {
    case KeyButton::Pup: seq.Type(typedText(QStringLiteral("vi") + AppModule::gLF)); return seq;
    case KeyButton::Pdwn: seq.Type(typedText(QStringLiteral("ms") + AppModule::gLF)); return seq;
    default: return std::nullopt;
  }
}

void pressKey(kw::TermSendPort* target, qint64 machine, KeyButton button) {
  if (!target) return;
  // The key is tried first, the command second. On machine 2 Home goes straight to TermKeyDown as
  // 0x04, PageUp has no code and queues "vi", and End finds neither, so nothing happens.
  if (const std::optional<QByteArray> code = keyCode(machine, button)) {
    kw::BoardKey key;
    key.text = *code;
    target->TermKeyDown(key);
  } else if (auto seq = keyCommand(target, machine, button)) {
    kw::sequenceRunner().enqueue(std::move(*seq));
  }
}

SendSequence characterKey(kw::TermSendPort* target, int code) {
  SendSequence seq(target);
  seq.Key(QByteArray(1, static_cast<char>(code & 0xFF)), clickedText(code));
  return seq;
}

qint64 renumStep(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return 0;
  // Casting a double outside the qint64 range is undefined, and 9.0e18 lies just inside the limit
  // of about 9.22e18. So "12.9" gives 12, "-3.7" gives -3 and "1e19" gives 0.
  if (value >= 9.0e18 || value <= -9.0e18) return 0;
  return static_cast<qint64>(std::trunc(value));
}

QString displayCaption(int code) {
  if (code == 32) return QStringLiteral(" ");
  return QString(QChar(char16_t(0x100 + (code & 0xFF))));
}

// 65 gives "A" and 200 gives U+01C8. displayCaption gives U+0141 for 65, so the two are not
// interchangeable.
QString clickedText(int code) {
  code &= 0xFF;
  if (code >= 32 && code <= 127) return QString(QChar(char16_t(code)));
  return QString(QChar(char16_t(0x100 + code)));
}

QString helpTag(int code) {
  return QStringLiteral("#%1 (%2)").arg(QString::number(code, 16).toUpper()).arg(code);
}

// Row and slot number part after 14: row 15 reads 100 and row 142 reads 227, so the slot comes
// from the text, not the index.
QStringList classicSlotRows() {
  QStringList rows;
  for (int n = 0; n <= 14; ++n) rows << QString::number(n);
  for (int n = 100; n <= 227; ++n) rows << QString::number(n);
  return rows;
}

QStringList scriptSlotRows() {
  QStringList rows;
  for (int n = 0; n <= 63; ++n) rows << QString::number(n);
  return rows;
}

// Whole names are compared, ignoring case, so a listed family with another version suffix gets the
// default caption.
QString kanaTabCaption(const QString& displayFont) {
  static const QStringList mongolian = {QStringLiteral("Orvane-for-Display-MN"),
                                        QStringLiteral("Orvane-for-Display-MN 1.2")};
  static const QStringList hiragana = {QStringLiteral("Fennick-for-Display"), QStringLiteral("Tovrik-for-Display")};
  if (mongolian.contains(displayFont, Qt::CaseInsensitive)) return Localize::kKataKanaMN();
  if (hiragana.contains(displayFont, Qt::CaseInsensitive)) return Localize::kKataKanaFen();
  return Localize::kKataKana();  // the classic fonts and any other name
}

TileEnables tileEnablesForView(int view) { return TileEnables{view == 0, view == 1}; }

}  // namespace PadCommands
