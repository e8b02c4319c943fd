// The run of Kiltwick from the application object to the end of its event loop: file types,
// menu bar and its handlers, the subsystems' ports, the application's Open event (font check,
// splash, preferences, tables), the tool window, the documents named on the command line, and
// the event loop.
#pragma once

#include <QStringList>

class App;

namespace kw {
class PlatformServices;
}

namespace StartUp {

// Runs with services in force (restored afterwards) and returns the exit status: 0 for every
// quit, non-zero when the preferences folder cannot be had or the tool window cannot be made. An
// exception in any other step is shown (App::Event_UnhandledException) and the run goes on.
int run(App& app, kw::PlatformServices& services, const QStringList& documents);

// Where each subsystem that implements a port installs it (terminal, file dispatcher, viewers,
// windows, converter, tile language). Called once, before the application's Open event.
void installSubsystemPorts();

}  // namespace StartUp
