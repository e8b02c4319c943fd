// The preferences window: a fixed dialog of seven pages under a row of tab labels, built from
// the layout rows, with a directory that reaches every control by its name and one handler per
// routed event; while it is open it holds working copies of the folders, colours and AI profiles,
// which OK stores into the preferences and Cancel drops.
//
// The window keeps no control in a field of its own: every control is registered under its name
// (a set member with its index) right after it is created, and the accessors look it up.
#pragma once

#include "prefs/PreferClass.h"
#include "prefswin/PrefWinAIModel.h"
#include "prefswin/PrefWinFolders.h"
#include "prefswin/PrefWinKinds.h"
#include "prefswin/PrefWinLayout.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

class QPainter;

class PrefWin : public QDialog {
public:
  // Builds the window: _Layout, then CreateControls. A failure in a construction step propagates
  // and the later steps do not run.
  explicit PrefWin(QWidget* parent = nullptr);
  ~PrefWin() override;

  // ==== Construction
  void _Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();
  void _CreateControls3();
  void _CreateControls4();
  void _CreateControls5();

  // ==== The control directory
  // The control registered under name (with index, for a control set) as kind K. Throws
  // std::out_of_range when nothing is registered there and PrefWinKinds::KindMismatch when the
  // control is of another kind.
  template <class K>
  K* lookup(PrefWinLayout::Name name, qint64 index = -1) const {
    QWidget* w = entry(name, index);
    if (K* k = dynamic_cast<K*>(w)) return k;
    throw PrefWinKinds::KindMismatch(kindMismatchText(name, index));
  }
  // The control registered under name, of whatever kind; throws std::out_of_range as lookup.
  QWidget* entry(PrefWinLayout::Name name, qint64 index = -1) const;
  // Every control, in the order of creation.
  const std::vector<QWidget*>& controlsInCreationOrder() const { return mCreated; }
  // The names in the order they were first registered.
  QStringList namesInRegistrationOrder() const;

#define KW_PREFWIN_ACCESSOR_One(name, kind) \
  PrefWinKinds::kind* name() const { return lookup<PrefWinKinds::kind>(PrefWinLayout::Name::name); }
#define KW_PREFWIN_ACCESSOR_Set(name, kind) \
  PrefWinKinds::kind* name(qint64 index) const { return lookup<PrefWinKinds::kind>(PrefWinLayout::Name::name, index); }
#define KW_PREFWIN_ACCESSOR(name, kind, place, arity) KW_PREFWIN_ACCESSOR_##arity(name, kind)
  KW_PREFWIN_NAMES(KW_PREFWIN_ACCESSOR)
#undef KW_PREFWIN_ACCESSOR
#undef KW_PREFWIN_ACCESSOR_Set
#undef KW_PREFWIN_ACCESSOR_One

  // ==== Event handlers: one per routed event, control the control that fired (a set member:
  // its index is PrefWinKinds::memberIndex(control)). Mouse-down handlers get the position in the
  // control; a cell-paint handler gets a painter clipped to the cell with its origin at the
  // cell's top-left corner (g.clipBoundingRect() is the cell) and answers true when it drew the
  // whole cell.
#define KW_PREFWIN_SIG_MouseDown(h) virtual bool h(QWidget* control, int x, int y);
#define KW_PREFWIN_SIG_MouseMove(h) virtual void h(QWidget* control, int x, int y);
#define KW_PREFWIN_SIG_CellBackgroundPaint(h) virtual bool h(QWidget* control, QPainter& g, int row, int column);
#define KW_PREFWIN_SIG_MouseEnter(h) virtual void h(QWidget* control);
#define KW_PREFWIN_SIG_MouseExit(h) virtual void h(QWidget* control);
#define KW_PREFWIN_SIG_Action(h) virtual void h(QWidget* control);
#define KW_PREFWIN_SIG_Open(h) virtual void h(QWidget* control);
#define KW_PREFWIN_SIG_Change(h) virtual void h(QWidget* control);
#define KW_PREFWIN_SIG_TextChange(h) virtual void h(QWidget* control);
#define KW_PREFWIN_HANDLER_DECL(control, event) KW_PREFWIN_SIG_##event(control##_##event)
  KW_PREFWIN_WIRING(KW_PREFWIN_HANDLER_DECL)
#undef KW_PREFWIN_HANDLER_DECL

  // The width a control needs to show its one-line caption whole; 0 for none.
  static int captionWidth(const QWidget* control);

  // Raises each routed Open event once, in the order the controls were created.
  void RaiseOpenEvents();

  // ==== The shared window
  // The one preferences window: made, its controls opened and the settings loaded on first use
  // after none or a closed one. The caller shows it (modally).
  static PrefWin* shared();
  // The open window, or nullptr; never makes one.
  static PrefWin* existing();
  // Shows the window modally on page (0-6, clamped) for this opening only.
  static void NeedSetting(qint64 page);
  // How NeedSetting shows the window; unset: exec(), modally. Tests show it without waiting.
  static inline std::function<void(PrefWin*)> gShowModal;

  // ==== Behaviour
  // Loads the settings of the preferences into the controls and the working copies; repairs
  // vanished folders and missing AI profiles in the preferences.
  void Event_Open();
  // Colours tab page dark green and the other six black; the page panel stays.
  void SelectTab(qint64 page);
  void LoadAIProfileList(qint64 select);
  void SaveCurrentAIProfile();
  void ShowAIProfile(qint64 index);
  void SetAllSyntaxColor();

  // ==== Working state, while the window is open
  PrefWinLayout::WorkingFolders mFolders;         // the folder and program settings
  std::array<PreferClass::Color, 12> mSyntaxColor{};  // light colour of each token type
  PreferClass::Color mBackColor = 0x000000;       // background of the samples
  AIWorkingCopy mAI;                              // the AI profiles
  qint64 mAICurrentIdx = -1;                      // profile in the AI page's fields, -1 none
  bool mAILoading = false;                        // set while the window fills the AI page

protected:
  // Escape, and a close by the window system, go to the Cancel button's handler.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct EventArgs {
    int x = 0, y = 0;
    QPainter* painter = nullptr;
    int row = 0, column = 0;
  };

  void createStep(int n);
  QWidget* make(const PrefWinLayout::ControlRow& row);
  void registerControl(PrefWinLayout::Name name, qint64 index, QWidget* control);
  void applyLayout(QWidget* control, const PrefWinLayout::ControlRow& row);
  void route(QWidget* control, const PrefWinLayout::ControlRow& row);
  bool dispatch(PrefWinLayout::Handler handler, QWidget* control, const EventArgs& args);
  // The preferences object; throws when none exists.
  static PreferClass& prefs();
  // OK and Cancel: closes the window, which goes once the event loop runs again.
  void closeWindow(int result);
  // Shared by the Select buttons.
  void pick(QWidget* button);
  // The character set in use on the canvas; the set in use made current and the start-up set.
  void showCharSet();
  void charSetTail();
  void loadBindings();
  void storeBindings();
  void refreshGlyphs();

  std::string kindMismatchText(PrefWinLayout::Name name, qint64 index) const;

  std::array<std::vector<QWidget*>, PrefWinLayout::kNameCount> mDirectory;  // by name, then index
  std::vector<QWidget*> mCreated;                                          // creation order
  std::vector<PrefWinLayout::Name> mFirstRegistered;                        // first-registration order
  std::vector<std::pair<QWidget*, PrefWinLayout::Handler>> mOpenRoutes;     // creation order
  // Mouse routes of a control: handlers of MouseDown, MouseEnter, MouseExit, MouseMove, or -1.
  std::unordered_map<const QObject*, std::array<int, 4>> mMouseRoutes;
  static inline QPointer<PrefWin> gShared;
};
