// One BASIC statement of a Tovrik program as one tile command: the tokens are normalised into
// the shapes the encoder reads, encoded, and written as 16 hex digits.
#pragma once

#include "tile/TovEncode.h"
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
  QStringList mNotes;                     // what the command does not hold as written
  TovModule::LineTargets mTargets;        // where the program's jumps land; unset: line n is command n - 1

  // CheckCmd, ConvTovMem, ConvTovHex.
  virtual void ConvTov();
  // Rewrites mData into the shapes the encoder reads: only the statement before the first ":"
  // is kept; a reading function's result goes to box 0 (A=RND(5) becomes RND, 5; X=BTN()
  // becomes BTN, 0); box arithmetic A=A+1 becomes A, +, 1. A box on the left that is not box 0,
  // and a second statement, are noted; arithmetic whose left box is not the box it reads
  // (A=B+1) cannot be held: it is noted and mData is emptied, which gives the empty command.
  void CheckCmd();
  void ConvTovMem();
  void ConvTovHex();
  // Byte index (0-7) of mMem as two hex digits; "00" before a conversion.
  QString MemUint8ToHex(int index) const;

private:
  void note(const QString& text);
};
