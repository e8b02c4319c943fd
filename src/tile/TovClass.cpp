/*
 * Takes one tokenised BASIC statement through three steps that share the object's members:
 * CheckCmd rewrites mData in place, ConvTovMem encodes it into mMem, and ConvTovHex spells mMem
 * out in mHex. Each step reads what the one before it left, so the order in ConvTov matters. Notes
 * from the rewriting and from the encoder collect in mNotes, which these steps add to but do not
 * clear.
 */
#include "tile/TovClass.h"

namespace {

bool oneOf(const QString& token, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (token.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// ConvHakoToNum gives 0 for text that is no box, so without the isBoxName tests a token such as 5
// would match #.
bool sameBox(const QString& a, const QString& b) {
  using namespace TovModule;
  return isBoxName(a) && isBoxName(b) && ConvHakoToNum(a) == ConvHakoToNum(b);
}

}  // namespace

void TovClass::ConvTov() {
  CheckCmd();
  ConvTovMem();
  ConvTovHex();
}

void TovClass::note(const QString& text) {
  if (!mNotes.contains(text)) mNotes.append(text);
}

void TovClass::CheckCmd() {
  // A line holds one command: what follows its first colon is not read.
  if (const qsizetype colon = mData.indexOf(QStringLiteral(":")); colon >= 0) {
    const QStringList rest = mData.mid(colon + 1);
    if (!rest.isEmpty())
      note(TovModule::noteOf(TovModule::NoteKind::SecondStatement, {rest.join(QLatin1Char(' '))}));
    mData.resize(colon);
  }
  if (mData.isEmpty()) return;
  if (oneOf(mData[0], {"LED", "OUT", "OUTP", "PWM", "WAIT", "GOTO", "IF", "PRINT", "?", "LOCATE", "LC", "SCR", "LRUN",
                       "CLS", "BEEP", "CLT", "END"}))
    return;
  if (mData.size() < 3) return;
  if (TovModule::isReadingWord(mData[2])) {
    // The board reads into box 0 only, whatever box the line names.
    if (mData[1] != QLatin1String("=") || !sameBox(mData[0], QStringLiteral("#")))
      note(TovModule::noteOf(TovModule::NoteKind::ResultBox, {mData[2], mData[0] + mData[1]}));
    mData.remove(0, 2);
    if (mData.size() == 1 && oneOf(mData[0], {"BTN"})) mData.append(QStringLiteral("0"));
    return;
  }
  if (mData[1] != QLatin1String("=")) return;
  // Three tokens such as A = 5 already have the shape the encoder reads, with = as the operation.
  if (mData.size() == 3) return;
  if (!TovModule::isBoxName(mData[0])) return;  // no box: the encoder names the word
  if (!sameBox(mData[0], mData[2])) {
    note(TovModule::noteOf(TovModule::NoteKind::OtherBox, {mData.join(QString())}));
    mData.clear();
    return;
  }
  mData.remove(0, 2);
}

void TovClass::ConvTovMem() { mMem = TovModule::OrvToTov(mData, &mNotes, mTargets); }

void TovClass::ConvTovHex() {
  mHex.clear();
  for (int i = 0; i < 8; ++i) mHex += MemUint8ToHex(i);
}

QString TovClass::MemUint8ToHex(int index) const {
  // With no command, ConvTovHex still gives 16 digits, all zero.
  if (!mMem || index < 0 || index > 7) return QStringLiteral("00");
  return TovModule::HEX2((*mMem)[std::size_t(index)]);
}
