#include "tile/TovClass.h"

#include "tile/TovEncode.h"

namespace {

bool oneOf(const QString& token, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (token.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

void TovClass::ConvTov() {
  CheckCmd();
  ConvTovMem();
  ConvTovHex();
}

void TovClass::CheckCmd() {
  if (mData.isEmpty()) return;
  if (oneOf(mData[0], {"LED", "OUT", "OUTP", "PWM", "WAIT", "GOTO", "IF", "PRINT", "?", "LOCATE", "LC", "SCR", "LRUN",
                       "CLS", "BEEP", "CLT", "END"}))
    return;
  if (mData.size() < 3) return;
  if (oneOf(mData[2], {"RND", "IN", "ANA", "TICK", "BTN", "AccelX", "AccelY", "AccelZ", "MagnetX", "MagnetY",
                       "MagnetZ", "TEMP", "RadioR"})) {
    mData.remove(0, 2);
    if (mData.size() == 1 && oneOf(mData[0], {"BTN"})) mData.append(QStringLiteral("0"));
    return;
  }
  if (mData[1] != QLatin1String("=")) return;
  if (mData.size() == 3) return;
  mData.remove(0, 2);
}

void TovClass::ConvTovMem() { mMem = TovModule::OrvToTov(mData, &mNotes); }

void TovClass::ConvTovHex() {
  mHex.clear();
  for (int i = 0; i < 8; ++i) mHex += MemUint8ToHex(i);
}

QString TovClass::MemUint8ToHex(int index) const {
  if (!mMem || index < 0 || index > 7) return QStringLiteral("00");
  return TovModule::HEX2((*mMem)[std::size_t(index)]);
}
