// A program editor as windows below the editor folder see it: its program text, its recolouring,
// showing it and its target machine. Got by dynamic_cast from the QWidget* that
// kw::fileDispatchPort()->DoFileNew returns; hold it as a QPointer to the widget, since an
// editor is deleted when it closes.
#pragma once

#include <QString>

namespace kw {

class ListingEditor {
public:
  virtual ~ListingEditor() = default;

  // The program text of the shown editing area (ListEF), line ends LF.
  virtual QString listingText() const = 0;
  // Replaces the program text of the shown editing area; the editor's text-change handling runs.
  virtual void setListingText(const QString& text) = 0;
  // Recolours: all true the whole text, else the lines spanning [from, to), -1 for the caret.
  virtual void ChangeSyntaxColor(bool all, qint64 from, qint64 to) = 0;
  // Shows the editor in front of the other windows.
  virtual void showEditor() = 0;
  // Target machine: 1 Orvane BASIC, 2 Fennick, 3 Tovrik.
  virtual int machineKind() const = 0;
  // Replaces the whole program text as one paste (folded to board characters, recoloured,
  // undone by one Undo).
  virtual void PasteProgram(const QString& text) { setListingText(text); }
  // mRAZarWinBool: whether the web emulator window this editor opened is still linked; the
  // window clears it when it closes.
  virtual void setWebLinkLive(bool live) { (void)live; }
};

}  // namespace kw
