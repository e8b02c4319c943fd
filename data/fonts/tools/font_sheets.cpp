// kw_font_sheets <folder>: writes the proof sheets of the eight board fonts as PNG files
// (`make font-sheets` puts them into build/font-sheets). Runs without a display.
#include "charset/FontSheets.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kw_font_sheets <folder>\n");
    return 2;
  }
  const QStringList files = CharModule::writeFontSheets(QString::fromLocal8Bit(argv[1]));
  for (const QString& file : files) std::printf("%s\n", qPrintable(file));
  return files.size() == 8 ? 0 : 1;
}
