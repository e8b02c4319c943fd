// The LCD initialiser window: thirteen instruction rows, each showing its byte in binary, hex and
// decimal with pop-ups for its option bits, eight preset slots that pick the start-up sequence,
// and the POKE line for the user to copy. Nothing is sent or saved.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AqmWin : public QMainWindow {
  Q_OBJECT
public:
  explicit AqmWin(QWidget* parent = nullptr);

  // The one window, made on first use and gone when closed.
  static AqmWin* instance();
  static AqmWin* existing() { return sInstance; }

  std::array<qint64, 8> mPriset{};

  // Accessors by name (and index).
  QLabel* FncLV(int index) const;
  QLineEdit* field(const char* set, int index) const;
  QComboBox* popup(const char* set, int index = -1) const;
  QLineEdit* d1ef(int i) const { return field("d1ef", i); }
  QLineEdit* d2ef(int i) const { return field("d2ef", i); }
  QLineEdit* d4ef(int i) const { return field("d4ef", i); }
  QLineEdit* d8ef(int i) const { return field("d8ef", i); }
  QLineEdit* d16ef(int i) const { return field("d16ef", i); }
  QLineEdit* d32ef(int i) const { return field("d32ef", i); }
  QLineEdit* d64ef(int i) const { return field("d64ef", i); }
  QLineEdit* d128ef(int i) const { return field("d128ef", i); }
  QLineEdit* d16eef(int i) const { return field("d16eef", i); }
  QLineEdit* d64eef(int i) const { return field("d64eef", i); }
  QLineEdit* d80eef(int i) const { return field("d80eef", i); }
  QLineEdit* d96eef(int i) const { return field("d96eef", i); }
  QLineEdit* d112eef(int i) const { return field("d112eef", i); }
  QComboBox* d4pm(int i) const { return popup("d4pm", i); }
  QComboBox* d8pm(int i) const { return popup("d8pm", i); }
  QComboBox* d16pm(int i) const { return popup("d16pm", i); }
  QComboBox* d32pm(int i) const { return popup("d32pm", i); }
  QComboBox* d128pm(int i) const { return popup("d128pm", i); }
  QComboBox* d16epm(int i) const { return popup("d16epm", i); }
  QComboBox* d80epm(int i) const { return popup("d80epm", i); }
  QComboBox* d96epm(int i) const { return popup("d96epm", i); }
  QComboBox* PrisetPM(int i) const { return popup("PrisetPM", i); }
  QComboBox* d64epm() const { return popup("d64epm"); }
  QComboBox* d112epm() const { return popup("d112epm"); }
  QComboBox* TypePM() const { return popup("TypePM"); }
  QLineEdit* CgramEF() const { return field("CgramEF", -1); }
  QLineEdit* AqmEF() const { return field("AqmEF", -1); }
  QPushButton* PushButton1() const { return mPushButton1; }
  // Every control in creation order.
  const QList<QWidget*>& controls() const { return mControls; }
  // The page the controls lie on, scrolled in the window when the window is smaller.
  QWidget* content() const { return mContent; }

  void SetBinHexDec(qint64 value, QLineEdit* bin, QLineEdit* hex, QLineEdit* dec);
  QString GetBinDecHex(qint64 value) const;
  void SetPrisetData(int slot);
  void MakeAqmInit();

  // One handler for every option set: recomposes that row's byte into its three fields.
  void optionChange(const char* set);
  void CgramEF_TextChange();
  void PrisetPM_Change(int slot);
  void TypePM_Change();
  void PushButton1_Action();
  void Event_Open();

private:
  void buildControls();
  // Makes the tables' places hold what each control shows; the content size that results.
  QSize fitPlaces();
  void hookEvents();
  template <typename W>
  W* add(W* w, const QString& name, QRect place);

  static inline QPointer<AqmWin> sInstance;
  QWidget* mContent = nullptr;
  QMap<QString, QWidget*> mByName;
  QList<QWidget*> mControls;
  QPushButton* mPushButton1 = nullptr;
};
