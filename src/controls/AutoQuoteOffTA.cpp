// A text area whose quotes stay plain ASCII.
#include "controls/AutoQuoteOffTA.h"

AutoQuoteOffTA::AutoQuoteOffTA(QWidget* parent) : QPlainTextEdit(parent) {}

void AutoQuoteOffTA::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  setAutomaticQuoteSubstitutionEnabled(false);
}
