// Kiltwick's entry point: the application object, then the run with the desktop's services.
#include "app/App.h"
#include "app/StartUp.h"
#include "platform/QtPlatformServices.h"

int main(int argc, char** argv) {
  App app(argc, argv);
  QStringList documents = App::arguments();
  documents.removeFirst();  // the program itself; every other argument names a document
  kw::QtPlatformServices services;
  return StartUp::run(app, services, documents);
}
