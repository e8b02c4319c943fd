// What the firmware writers' benchmark programs share: the resident memory of the process, and
// the program's start (an offscreen application, a private home, preferences of its own).
#pragma once

#include "prefs/PreferClass.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QList>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace firmware_bench {

// Resident memory in MB; 0 where /proc cannot tell.
inline double residentMb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return double(fields.value(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the program's benchmarks; main's whole body.
inline int runBenchmarks(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  kwtest::TempHome home;
  QApplication app(argc, argv);
  PreferClass pref;
  AppModule::gPref = &pref;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  AppModule::gPref = nullptr;
  return 0;
}

}  // namespace firmware_bench
