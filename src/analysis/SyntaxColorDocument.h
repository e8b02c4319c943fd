// Colouring an editor's styled text by the rules of its dialect.
#pragma once

#include "analysis/SyntaxTypes.h"

class QTextDocument;

namespace RegModule {

// Paints the text colours of document by dialect's rules (1 classic, 2 script, 3 tile board;
// others do nothing) for the matches beginning in [start, end): textColour 0xFFFFFF selects the
// dark-background colours, any other value the light ones. start below 0 counts as 0; end below
// 0 or past the text as its end. Colours already painted in the range are dropped first; a match
// that begins in the range is painted whole, even past end. The colours go into the block
// layouts' additional formats: no undo step, the modified flag untouched.
// (RegModule::SyntaxColor itself names the colour type.)
void SyntaxColorDocument(qint64 dialect, QTextDocument* document, SyntaxColor textColour,
                         qint64 start, qint64 end);

}  // namespace RegModule
