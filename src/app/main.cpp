// Kiltwick's entry point. For now it opens the empty main window the rest of the shell grows from.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kiltwick"));
  QApplication::setOrganizationName(QStringLiteral("Pellion Utilities"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kiltwick"));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
