// PanEditWin: the "RevIdoz Command Assistant" window. It lays out the simulator, the quick-button
// row, the two command lines, the command list and the 22 command pages from the layout tables,
// registers every control under its name (and index), and binds each control's events to the
// window's handler slots. Handlers reach controls only through the accessors, one per name.
#pragma once

#include "graphicsboard/PanEditWinControls.h"
#include "graphicsboard/PanEditWinTables.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

// A name or index that is not registered, or a control of another class than asked for.
namespace panbuilders {
struct PanState;
}

class PanEditLookupError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class PanEditWin : public QMainWindow {
  Q_OBJECT
public:
  // Builds the window and all its controls; a creation step that throws ends the building and
  // the exception passes to the caller. Nothing is shown.
  explicit PanEditWin(QWidget* parent = nullptr);
  ~PanEditWin() override;

  // The one shared window, created (and shown) when none is open.
  static PanEditWin* instance();
  static PanEditWin* existing();

  // ---- Registry

  // The control registered under name (and index, paneditwin::kSingle for a single control),
  // as class T: throws PanEditLookupError when none is registered or it is not a T.
  template <class T>
  T* control(const QString& name, qint64 index = paneditwin::kSingle) const {
    QObject* found = lookup(name, index);
    if (T* typed = dynamic_cast<T*>(found)) return typed;
    throw PanEditLookupError(wrongClass(name, index));
  }
  // The control registered under name (and index); throws when there is none.
  QObject* lookup(const QString& name, qint64 index = paneditwin::kSingle) const;
  // Every registered control in creation order.
  const std::vector<QObject*>& createdControls() const { return mCreated; }
  int registeredCount() const { return int(mRegistry.size()); }

  // ---- Accessors, one per control name, in directory order.
#define KW_ACCESS_SINGLE(name, kind)                                           \
  paneditwin::KindClassT<paneditwin::Kind::kind>* name() const {               \
    return control<paneditwin::KindClassT<paneditwin::Kind::kind>>(QStringLiteral(#name)); \
  }
#define KW_ACCESS_SET(name, kind, n)                                           \
  PanEditSets::name* name(qint64 index) const {                                \
    return control<PanEditSets::name>(QStringLiteral(#name), index);           \
  }
  KW_PANEDIT_DIRECTORY(KW_ACCESS_SINGLE, KW_ACCESS_SET)
#undef KW_ACCESS_SINGLE
#undef KW_ACCESS_SET

  // ---- Building
  void _Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();
  void _CreateControls3();
  void _CreateControls4();
  void _CreateControls5();
  void _CreateControls6();
  void _CreateControls7();

  // Raises the Open event of every control that handles one, once each, in creation order, and
  // then the window's own Event_Open. The first show does it when nobody did before.
  void RaiseOpenEvents();
  bool opened() const { return mOpened; }
  // How many times a bound event has run a handler slot since the window was made.
  int handlerRuns() const { return mHandlerRuns; }

  // The page the window's controls lie on (440 x 565), scrolled in the window below its menu bar
  // when the window is smaller.
  QWidget* content() const { return mContent; }
  // The size of the window below its menu bar; resizeContent makes it size.
  QSize contentSize() const;
  void resizeContent(QSize size);
  // The page widget of the panel's page n (0-21).
  QWidget* page(int n) const;

  // ---- Window fields that segment choices set (all 0 when the window is created).
  std::array<qint64, 6> mFlip{};
  std::array<qint64, 6> mRotete{};
  qint64 mVideo = 0;
  qint64 mPlayNow = 0;
  qint64 mMusicPlay = 0;

  // ---- Handler slots. The layout binds each control event to one of these; they do nothing
  // here and the command builders give them their work.
  virtual void Event_Open();
#define KW_SLOT_SINGLE(name) virtual void name();
#define KW_SLOT_SEG(name) virtual void name(qint64 segment);
#define KW_SLOT_MEMBER(name) virtual void name(qint64 index);
#define KW_SLOT_ARG(name) virtual void name(qint64 index, qint64 value);
#define KW_SLOT_XY(name) virtual bool name(qint64 index, int x, int y);
  KW_PANEDIT_HANDLERS(KW_SLOT_SINGLE, KW_SLOT_SEG, KW_SLOT_MEMBER, KW_SLOT_ARG, KW_SLOT_XY)
#undef KW_SLOT_SINGLE
#undef KW_SLOT_SEG
#undef KW_SLOT_MEMBER
#undef KW_SLOT_ARG
#undef KW_SLOT_XY

  // ---- Builders: each writes its command's two forms into CmdEF(0) and CmdEF(1) from the
  // controls as they are now, then redraws its page's previews (PanEditWinHandlers.cpp).
  void PCClear();
  void PCLine();
  void PCCircle();
  void PCStamp();
  void PCStamp1();
  void PCStamps();
  void PCImage();
  void PCVideo();
  void PCSpriteStart();
  void PCSpriteCreate();
  void PCSpriteMove();
  void PCSpriteFlip();
  void PCSpriteRotate();
  void PCSpriteUser();
  void PCSound();
  void PCSound1();
  void PCMusicScore();
  void PCMusicPlay();
  void PCMusicLoad();
  void PCReset();
  void PCOut();
  void PCBps();
  // The builder of command-list row 0-21 (any other row builds nothing).
  void buildRow(int row);
  // How many times a builder has written the command fields since the window was made.
  int buildRuns() const { return mBuildRuns; }
  // The parameter controls and segment fields as the builders read them.
  panbuilders::PanState pageState() const;
  // Plain hex of the number a decimal text begins with.
  static QByteArray Hex(const QByteArray& text);
  // The simulator's sixteen sprite slots into sprcan(i); the picture StampPM(i) names into
  // sprprev(i).
  void DrawSpritePreview(qint64 i);
  void DrawStampPreview(qint64 i);
  // Puts a CLEAR, LINE or CIRCLE line (any form) back into the controls; a line lacking a value
  // is reported in one message, the controls already set keep their values.
  void DecodePanCmd(const QByteArray& line);
  // The File menu's Close while this window is in front.
  bool _FileClose_Action();

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct Key {
    QString name;
    qint64 index;
    bool operator==(const Key& o) const { return index == o.index && name == o.name; }
  };
  friend size_t qHash(const Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.name, key.index);
  }

  // Puts the slider's value into coordinate field index when the field stands for another
  // number; true when it rewrote the field (whose change then builds the command).
  bool keepFieldInStep(qint64 index);
  // Makes every control of creation step n, in table order.
  void createStep(int step);
  // One control: construct, register, apply its record, bind its events.
  void createControl(const paneditwin::ControlSpec& spec);
  QObject* construct(const paneditwin::ControlSpec& spec, QWidget* parent);
  void registerControl(const QString& name, qint64 index, QObject* control);
  void applyRecord(QObject* control, const paneditwin::ControlSpec& spec);
  void bindEvents(QObject* control, const paneditwin::ControlSpec& spec);
  void bind(QObject* control, qint64 index, paneditwin::Event event, paneditwin::Handler handler);
  // Runs handler for a member index (kSingle for a single control) with the event's number.
  void invoke(paneditwin::Handler handler, qint64 index, qint64 value);
  std::string wrongClass(const QString& name, qint64 index) const;

  QWidget* mContent = nullptr;
  QHash<Key, QObject*> mRegistry;
  std::vector<QObject*> mCreated;
  std::vector<QMetaObject::Connection> mConnections;
  // The Open events to raise, in creation order: (handler, index).
  std::vector<std::pair<paneditwin::Handler, qint64>> mOpenEvents;
  bool mOpened = false;
  int mHandlerRuns = 0;
  int mBuildRuns = 0;
};
