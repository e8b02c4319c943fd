// A text area whose quotes stay plain ASCII: it switches automatic quote substitution off when
// it is first shown. Qt's text areas never substitute quotes, so the switch is only recorded.
#pragma once

#include <QPlainTextEdit>

class AutoQuoteOffTA : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit AutoQuoteOffTA(QWidget* parent = nullptr);

  void setAutomaticQuoteSubstitutionEnabled(bool enabled) { mQuoteSubstitution = enabled; }
  bool automaticQuoteSubstitutionEnabled() const { return mQuoteSubstitution; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool mQuoteSubstitution = true;
  bool mOpened = false;
};
