// The real successors: each call creates a fresh picker window over its caller, runs its
// DoCmd, and drops it once it has answered.
#include "tile/QBtnWin.h"
#include "tile/QDrawWin.h"
#include "tile/QGotoWin.h"
#include "tile/QItemWin.h"
#include "tile/QModifyWin.h"
#include "tile/QNumWin.h"
#include "tile/QOnOffWin.h"
#include "tile/QPrintWin.h"
#include "tile/QPwmWin.h"
#include "tile/QSpelIWin.h"
#include "tile/QSpelItemWin.h"

namespace {

// Maps a picker's name to its window class. The class has no fields, so a picker that opens
// another one through the same object while its own DoCmd is still running disturbs nothing.
class RealPickers : public PickerFactory {
public:
  // Compares the name with one branch after another and hands back what the matching picker's
  // DoCmd returns, unchanged. The caller serves twice: as the window's parent and as DoCmd's first
  // argument.
  QString open(QWidget* caller, const PickerCall& call) override {
    const QString& p = call.picker;
    // A missing argument reads as an empty string because value() checks the index, so a call may
    // carry fewer strings than the picker takes.
    auto arg = [&call](int i) { return call.args.value(i); };
    // Shared step of the branches: the factory is set before doCmd runs, since further pickers are
    // opened during DoCmd. When the caller is null or no QPickerFrame, the cast gives null and the
    // window keeps the factory it was built with.
    auto run = [&]<typename W>(W& w, auto&& doCmd) {
      // Successors of this picker open through the factory that opened it.
      if (auto* frame = qobject_cast<QPickerFrame*>(caller)) w.setFactory(frame->factory());
      // The window is a local of the calling branch, so it outlives DoCmd and is destroyed as soon
      // as the answer has been returned.
      return doCmd(w);
    };
    if (p == QLatin1String("QSpelIWin")) {
      QSpelIWin w(caller);
      return run(w, [&](QSpelIWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QOnOffWin")) {
      QOnOffWin w(caller);
      // Besides its two strings this picker gets the onOffOnly flag, which no other branch reads.
      return run(w, [&](QOnOffWin& x) { return x.DoCmd(caller, arg(0), arg(1), call.onOffOnly); });
    }
    if (p == QLatin1String("QOutWin")) {
      QOutWin w(caller);
      return run(w, [&](QOutWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QOutpWin")) {
      QOutpWin w(caller);
      return run(w, [&](QOutpWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QItemWin")) {
      QItemWin w(caller);
      // This picker is steered by the call's mode and takes none of the strings.
      return run(w, [&](QItemWin& x) { return x.DoCmd(caller, call.mode); });
    }
    if (p == QLatin1String("QHowWin")) {
      QHowWin w(caller);
      return run(w, [&](QHowWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QWhatWin")) {
      QWhatWin w(caller);
      // Three strings and the range are passed on; a call for this picker has to fill in both args
      // and range.
      return run(w, [&](QWhatWin& x) { return x.DoCmd(caller, arg(0), arg(1), arg(2), call.range); });
    }
    if (p == QLatin1String("QNumWin")) {
      QNumWin w(caller);
      // Only the range matters here; strings in the call are ignored.
      return run(w, [&](QNumWin& x) { return x.DoCmd(caller, call.range); });
    }
    if (p == QLatin1String("QPwmWin")) {
      QPwmWin w(caller);
      return run(w, [&](QPwmWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QPwmFrqWin")) {
      QPwmFrqWin w(caller);
      return run(w, [&](QPwmFrqWin& x) { return x.DoCmd(caller, arg(0), arg(1)); });
    }
    if (p == QLatin1String("QWaitWin")) {
      QWaitWin w(caller);
      return run(w, [&](QWaitWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QChWin")) {
      QChWin w(caller);
      return run(w, [&](QChWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QInWin")) {
      QInWin w(caller);
      return run(w, [&](QInWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QAnaWin")) {
      QAnaWin w(caller);
      return run(w, [&](QAnaWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QGotoWin")) {
      QGotoWin w(caller);
      return run(w, [&](QGotoWin& x) { return x.DoCmd(caller, arg(0), arg(1)); });
    }
    if (p == QLatin1String("QWhatIsWin")) {
      QWhatIsWin w(caller);
      return run(w, [&](QWhatIsWin& x) { return x.DoCmd(caller, arg(0), arg(1)); });
    }
    if (p == QLatin1String("QBtnWin")) {
      QBtnWin w(caller);
      return run(w, [&](QBtnWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QLRunWin")) {
      QLRunWin w(caller);
      return run(w, [&](QLRunWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QXYZWin")) {
      QXYZWin w(caller);
      return run(w, [&](QXYZWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QPrintWin")) {
      QPrintWin w(caller);
      return run(w, [&](QPrintWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    if (p == QLatin1String("QDrawWin")) {
      QDrawWin w(caller);
      return run(w, [&](QDrawWin& x) { return x.DoCmd(caller, arg(0)); });
    }
    // A name without a branch stops a debug build here. With assertions compiled out the caller
    // gets an empty string instead. A new picker therefore needs a branch above as well as a row
    // in createPicker's table.
    Q_ASSERT_X(false, "RealPickers::open", "unknown picker");
    return {};
  }
};

}  // namespace

// Builds a picker by name without running it, and the caller owns the result. Unlike open, it sets
// no factory on the window. It also knows QSpelItemWin and QModifyWin, for which open has no
// branch.
std::unique_ptr<QPickerFrame> createPicker(const QString& name, QWidget* parent) {
  // The lambdas capture nothing, so they convert to plain function pointers. Each spells out the
  // base class as its return type, because a deduced pointer to the concrete class would not match
  // the table's pointer type.
  static const std::pair<const char*, std::unique_ptr<QPickerFrame> (*)(QWidget*)> kMakers[] = {
      {"QSpelItemWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QSpelItemWin>(p); }},
      {"QSpelIWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QSpelIWin>(p); }},
      {"QOnOffWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QOnOffWin>(p); }},
      {"QOutWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QOutWin>(p); }},
      {"QOutpWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QOutpWin>(p); }},
      {"QItemWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QItemWin>(p); }},
      {"QHowWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QHowWin>(p); }},
      {"QWhatWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QWhatWin>(p); }},
      {"QNumWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QNumWin>(p); }},
      {"QPwmWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QPwmWin>(p); }},
      {"QPwmFrqWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QPwmFrqWin>(p); }},
      {"QWaitWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QWaitWin>(p); }},
      {"QChWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QChWin>(p); }},
      {"QInWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QInWin>(p); }},
      {"QAnaWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QAnaWin>(p); }},
      {"QGotoWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QGotoWin>(p); }},
      {"QWhatIsWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QWhatIsWin>(p); }},
      {"QBtnWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QBtnWin>(p); }},
      {"QLRunWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QLRunWin>(p); }},
      {"QXYZWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QXYZWin>(p); }},
      {"QModifyWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QModifyWin>(p); }},
      {"QPrintWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QPrintWin>(p); }},
      {"QDrawWin", [](QWidget* p) -> std::unique_ptr<QPickerFrame> { return std::make_unique<QDrawWin>(p); }},
  };
  // The match is exact and case-sensitive, and the first row with the name wins.
  for (const auto& [n, make] : kMakers)
    if (name == QLatin1String(n)) return make(parent);
  // An unknown name is reported by a null pointer without an assertion, so the caller has to test
  // the result.
  return nullptr;
}

// Gives access to the one shared factory; the reference stays valid until the program's static
// objects are destroyed.
PickerFactory& realPickers() {
  // Built on the first call, which avoids depending on the order in which static objects of
  // different files are set up.
  static RealPickers pickers;
  return pickers;
}
