// The frame every tile command picker shares: a small modal window that opens just right of
// the window that opened it, a list `lb` of rows relabelled into the current vocabulary, Return
// or a click taking a row, Escape or a contextual click backing out, and a result that DoCmd
// returns once the window has closed. A picker that needs a further picker opens it through a
// PickerFactory, so a chain of pickers stands side by side and closes from right to left.
#pragma once

#include "tile/PickerLogic.h"
#include "tile/PickerTables.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QListWidget;

// One picker to open: its class name, the text arguments of its DoCmd, and what some take
// besides (the box picker's mode, the number picker's range, the on/off picker without a box).
struct PickerCall {
  QString picker;
  QStringList args;
  qint64 mode = 0;
  std::optional<PickerLogic::NumRange> range;
  bool onOffOnly = false;
};

// Opens the successors of a picker. The real one creates the named picker beside the caller
// and runs its DoCmd; tests put a scripted one in its place.
class PickerFactory {
public:
  virtual ~PickerFactory() = default;
  // The picker's answer: its DoCmd's text ("" when the user backed out).
  virtual QString open(QWidget* caller, const PickerCall& call) = 0;
};

// The factory that creates the real windows.
PickerFactory& realPickers();

class QPickerFrame;
// A new picker window of the named class, laid out and not shown; nullptr for an unknown name.
std::unique_ptr<QPickerFrame> createPicker(const QString& name, QWidget* parent = nullptr);

class QPickerFrame : public QDialog {
  Q_OBJECT
public:
  // name: the class name, whose layout (PickerTables) builds the window.
  explicit QPickerFrame(const QString& name, QWidget* parent = nullptr);
  ~QPickerFrame() override;

  // The list (nullptr for the pickers without one).
  QListWidget* lb() const { return mLb; }

  // The list's key-down: Return or a line feed runs Action, Escape backs out. Always false, so
  // the list still moves its selection with the arrow keys.
  virtual bool lb_KeyDown(const QString& key);
  // A press on a row: a contextual one backs out (true, the press is taken); any other selects
  // the row and runs Action (false).
  virtual bool lb_CellClick(int row, int column, int x, int y, bool contextual);
  // Acts on the selected row: sets the result, possibly after a further picker, and closes.
  // With no row selected it does nothing and the picker stays open.
  virtual void Action() = 0;

  // Successors open through factory (the real windows unless a test sets its own); a picker's
  // successors inherit it.
  void setFactory(PickerFactory* factory) { mFactory = factory; }
  PickerFactory* factory() const { return mFactory; }

  const PickerTables::Layout& layoutData() const { return *mLayout; }

  // The row that Action takes: the selected one, -1 when the selection is empty.
  int selectedRow() const;

  // The result and the DoCmd arguments, as each picker uses them.
  QString mHex;
  QString mID;
  QString mArg1;
  QString mPrg;
  QString mA1;
  QString mAp;
  qint64 mType = 0;

protected:
  // Window settings of the layout: frame, title, size.
  void _Layout();
  // The list with its settings, rows and handlers.
  void CreateControls();

  // The common opening: relabel the rows, select row 0, place beside caller (none: where the
  // window already is), show modally, return mHex.
  QString runList(QWidget* caller);
  void relabel();
  void placeBeside(QWidget* caller);
  void showModal();
  // Closes after Action, Escape or a contextual click.
  void closePicker();
  // Backs out: Escape and a contextual click.
  virtual void backOut();
  // The frame's close button: the result stays as it is.
  virtual void frameClosed() {}

  QString openNext(const PickerCall& call);
  // mID as a number: the opcode whose operand ranges a number picker keeps to.
  int opcode() const { return mID.toInt(nullptr, 16); }
  QString rowText(int row) const;
  QString rowTag(int row) const;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  const PickerTables::Layout* mLayout;
  QListWidget* mLb = nullptr;
  PickerFactory* mFactory;
  bool mClosing = false;
};
