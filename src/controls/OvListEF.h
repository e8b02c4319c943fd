// The listing field: the base of the program editor's text areas. It copies and cuts as board
// text, folds pasted text to the board's half-width characters and hands it to the editor
// (Paste) instead of inserting it, changes the case of the program outside strings and
// apostrophe comments, reports the caret's line and column (SelPos), and shows the editor's
// context menu of Edit menu copies.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>

class QAbstractButton;
class QMenu;
class QTimer;

class OvListEF : public QPlainTextEdit {
  Q_OBJECT
public:
  // The text size comes from the editor font size of the preferences (when they exist).
  explicit OvListEF(QWidget* parent = nullptr);

  QPointer<QTimer> mCheckDataTimer;     // the editor's after-edit timer; not used here
  bool mKeyDwn = false;                 // set by the editor on keys and pastes; not used here
  QString mPrevCheck;                   // the editor's copy of the text; DoUppercase sets it
  QPointer<QAbstractButton> mSendSel;   // enabled exactly while text is selected

  // Folds the text to board forms and raises Paste with it, after LeftOut with the characters
  // the board has no code for, when there were any; never inserts anything itself.
  virtual void DoPaste(const QString& text);
  // Upper (true) or lower case outside strings and apostrophe comments, in one undo step,
  // keeping the selection; then raises RefreshSyntaxColor.
  virtual void DoUppercase(bool upper);
  // Qt's text areas never turn quotes into typographic ones; the setting is only recorded.
  virtual void setAutomaticQuoteSubstitutionEnabled(bool enabled) { mQuoteSubstitution = enabled; }
  bool automaticQuoteSubstitutionEnabled() const { return mQuoteSubstitution; }

  // Edit menu handlers; each reports the command handled.
  bool _EditCopy_Action();
  bool _EditCut_Action();
  bool _EditPaste_Action();
  bool _EditUppercase_Action();
  bool _EditLowercase_Action();
  bool _EditCopyAsMicroBitJS_Action();

  // Appends the field's rows to menu: Edit menu copies and separators, the five number
  // conversions only while text is selected.
  void Event_ConstructContextualMenu(QMenu& menu);

signals:
  void CopyAsMicroBitJS();
  void Paste(const QString& text);
  // The characters of a paste the board has no code for, left out of it.
  void LeftOut(const QStringList& characters);
  void RefreshSyntaxColor();
  // Selection start as column and line, both from 1, lines counted as the text's own lines.
  void SelPos(qint64 column, qint64 line);

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void SelChange();

  struct SelState {
    int start = -1, end = -1;
    qint64 column = 0, line = 0;
    bool operator==(const SelState&) const = default;
  };
  bool mQuoteSubstitution = true;
  SelState mLastSel;
};
