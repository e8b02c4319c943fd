// One BASIC statement of a Tovrik program as one tile command: the tokens are normalised into
// the shapes the encoder reads, encoded, and written as 16 hex digits.
#pragma once

#include "tile/TovHex.h"

#include <QString>
#include <QStringList>

#include <optional>

class TovClass {
public:
  virtual ~TovClass() = default;

  QStringList mData;                      // the statement's tokens, in source order
  QString mHex;                           // the command as 16 upper-case hex digits
  std::optional<TovModule::Command> mMem;  // the command's bytes, once converted
  QStringList mNotes;                     // what the board will not do as written

  // CheckCmd, ConvTovMem, ConvTovHex.
  virtual void ConvTov();
  // Rewrites mData into the shapes the encoder reads: a reading function's result goes to box 0
  // (A=RND(5) becomes RND, 5; X=BTN() becomes BTN, 0), box arithmetic A=A+1 becomes A, +, 1.
  void CheckCmd();
  void ConvTovMem();
  void ConvTovHex();
  // Byte index (0-7) of mMem as two hex digits; "00" before a conversion.
  QString MemUint8ToHex(int index) const;
};
