// The command assistant's decoder: a command line in any of its three forms (raw packet, text
// form, CHR$ form) turned back into the values of the assistant's controls. It knows CLEAR, LINE
// and CIRCLE; any other command changes nothing. No widgets: the window applies the writes in
// order, each raising its control's change handler as a user's change would.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace pandecode {

struct PanWrite {
  enum Target { Slider, ColorRow, CommandRow } target;
  int index;             // xySld(index) or ColorPM(index); 0 for the command list
  std::int64_t value;    // slider value or row number
  bool operator==(const PanWrite&) const = default;
};

struct Decoded {
  std::vector<PanWrite> writes;  // in the order the controls are to be set
  // The line is a CLEAR, LINE or CIRCLE that lacks a value: the writes before the gap stand,
  // the caller reports the line.
  bool missingArgument = false;
};

// Reads one line byte by byte. Colours outside 0-15 are left out (their popup keeps its row);
// slider values go as read, the slider keeps them within its range. Pixel data is not decoded.
Decoded DecodePanCmd(const QByteArray& line);

}  // namespace pandecode
