// The machine-code converter window: a hand-assembly or C source, the loader options, and the
// BASIC loader, letter loader and report made from it. The work happens in the assembler, the
// loader writers and the C job; the window reads its controls and shows their results.
#pragma once

#include <QMainWindow>
#include <QString>

#include "handasm/ConverterDoc.h"
#include "handasm/Loaders.h"
#include "platform/DocumentWindow.h"

class Anchors;
class AutoQuoteOffTA;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class TxBBB;

namespace handasm {
class Bin2PokeJob;
}

class B2PWin : public QMainWindow, public kw::DocumentWindow {
  Q_OBJECT
public:
  explicit B2PWin(QWidget* parent = nullptr);
  ~B2PWin() override;
  // Sets kw::gB2PWinPort: the shell's New and Open of converter windows make this window.
  static void install();

  QString mBFile;
  QString mCFile;
  bool mKeyDown = false;
  // Per command of the C conversion (tests shorten it).
  int mToolTimeLimitMs = 60000;

  // Accessors, by objectName.
  AutoQuoteOffTA* cEF() const;
  AutoQuoteOffTA* bEF() const;
  AutoQuoteOffTA* b16EF() const;
  QPlainTextEdit* rEF() const;
  QComboBox* sOpt() const;
  QComboBox* dOpt() const;
  QComboBox* aOpt() const;
  QComboBox* cOpt() const;
  QComboBox* oOpt() const;
  QComboBox* SamplePM() const;
  QCheckBox* CSaveCB() const;
  QCheckBox* BSaveCB() const;
  QCheckBox* useRemCB() const;
  QToolButton* ConvBB(int index) const;
  QSize contentSize() const;
  void resizeContent(QSize size);
  handasm::Bin2PokeJob* job() const { return mJob; }

  // Handlers.
  void ConvBB_Action(int index);
  void SaveBB_Action();
  void NewBB_Action();
  void OpenBB_Action();
  void PrefBB_Action();
  void BevelButton1_Action();
  void BevelButton2_Action();
  void BevelButton3_Action();
  void SamplePM_Change(int row);
  void CheckDataTimer_Action();
  bool _FileClose_Action();
  bool _FileSave_Action();

  // Asks "Save changes" when the source was edited since it was opened or saved (the program
  // editor's question): true when the window must stay.
  bool Event_CancelClose(bool appQuitting) override;
  void closeUnasked() override;
  // A source read from path as the window's document: text the file's whole text
  // (sourcetext::decode), encoded in Shift-JIS when shiftJis.
  void setSource(const QString& text, const QString& path, bool shiftJis);
  // The source area's text as it is saved and told edited: line ends as line feeds, every other
  // character as it stands.
  QString sourceText() const;
  const handasm::ConverterDoc& doc() const { return mDoc; }

  void CheckHenMoji();
  static int CheckSourceType(const QString& text);
  // Each returns whether the file was written.
  bool SaveASM();
  bool SaveB2P();
  bool SaveBASIC();
  void SetTitle();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct SaverRow;
  bool save(const SaverRow& row);
  bool saveSource();
  // Shows a conversion's results; a refused one says why in a message too.
  void showConversion(const QString& source, const handasm::ConversionResult& r);
  void buildControls();
  // Fills the values-per-line list with the counts whose lines the board keeps in the chosen
  // notation and form (LET lines for start address 0, else POKE lines).
  void offerValuesPerLine();
  void ConvertAssemble(int index);
  void ConvertBin2Poke(int index);

  QWidget* mContent;
  Anchors* mAnchors;
  QTimer* mCheckDataTimer;
  handasm::Bin2PokeJob* mJob;
  handasm::ConverterDoc mDoc;
  // The source and options of the C conversion running, for its result.
  QString mJobSource;
  handasm::LoaderOptions mJobOptions;
  int mJobIndex = 0;
  bool mClosed = false;
};
