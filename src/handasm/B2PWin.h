// The machine-code converter window: a hand-assembly or C source, the loader options, and the
// BASIC loader, letter loader and report made from it. The work happens in the assembler, the
// loader writers and the C job; the window reads its controls and shows their results.
#pragma once

#include <QMainWindow>
#include <QString>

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

class B2PWin : public QMainWindow {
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

  void CheckHenMoji();
  static int CheckSourceType(const QString& text);
  void SaveASM();
  void SaveB2P();
  void SaveBASIC();
  void SetTitle();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct SaverRow;
  void save(const SaverRow& row);
  void buildControls();
  void ConvertAssemble(int index);
  void ConvertBin2Poke(int index);

  QWidget* mContent;
  Anchors* mAnchors;
  QTimer* mCheckDataTimer;
  handasm::Bin2PokeJob* mJob;
};
