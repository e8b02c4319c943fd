// The application object: version data, the three application events, the menu commands that
// work whatever window is in front (its own and the launcher table's), and the route of unexpected errors.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class App : public QApplication {
public:
  // Version data.
  static constexpr int kMajor = 2, kMinor = 0, kRevision = 0;
  static constexpr int kNonRelease = 1703;  // build number; the stage is "development"
  static inline const QString kShortVersion = QStringLiteral("2.0.0d1");
  static QString longVersion();

  App(int& argc, char** argv);
  ~App() override;

  // The application object (the accessor App); nullptr when the application is not an App.
  static App* instance();

  // The caption of the menu bar's quit item: "&Quit" in English.
  static QString kFileQuit(const QString& language = {});

  // Every exception that escapes an event ends in Event_UnhandledException; the event that
  // raised it is over and the program goes on.
  bool notify(QObject* receiver, QEvent* event) override;

  // Font check, splash, globals and preferences, conversion tables. False when start-up must
  // stop: exitStatus() then holds the status to end with.
  bool Event_Open();
  // Opens a file handed over by the desktop or the command line, as the tool window's Open
  // would; a folder does nothing; a path that does not exist is reported.
  void Event_OpenDocument(const QString& path);
  // Shows "予期しないエラーが発生しました (<type>)\n<message>" and counts the error handled.
  bool Event_UnhandledException(std::exception_ptr error);

  // Runs one step of the start-up; an exception ends only that step (shown as any other).
  void guarded(const std::function<void()>& step);

  // Binds the application's menu handlers by item name (start-up step 8): its own commands
  // below and every menu item of the launcher table (Launchers.h).
  void bindMenuHandlers();

  // The quit of the menu bar: sets the quitting flag (platform/Quitting.h), closes every other
  // window (one may refuse: the quit is cancelled and the flag cleared), then the tool window,
  // which writes the preferences and ends the run with 0.
  bool quitApplication();
  static bool isQuitting();
  // Closes the visible top-level windows other than except; false when one refused.
  bool closeOtherWindows(QWidget* except);

  int exitStatus() const { return mExitStatus; }
  void setExitStatus(int status) { mExitStatus = status; }

  // Menu handlers of the commands that need no window; each returns true (handled).
  bool _AboutAppItem_Action();
  bool _FilePageSetup_Action();
  bool _HelpOrvaneFAN_Action();
  bool _HelpOVOfficial_Action();
  bool _HelpOVResipi_Action();
  bool _HelpKiltwickOfficial_Action();
  bool _OptOrvaneWebItem_Action();
  bool _OptionKestrixItem_Action();
  bool _WindowTool_Action();

private:
  int mExitStatus = 0;
};

// The type name of an exception as the user sees it: demangled, "RuntimeException" when the
// type is not known.
QString exceptionTypeName(std::exception_ptr error);
