// Kiltwick's entry point: the application object, then the run with the desktop's services.
#include "app/App.h"
#include "app/StartUp.h"
#include "browsers/PageAccess.h"
#include "platform/QtPlatformServices.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  // The web views share the application's OpenGL contexts; the engine needs this set before
  // the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine reads its switches when the first web view is made.
  browsers::keepPeerConnectionsOffTheNetwork();
  App app(argc, argv);
  QStringList documents = App::arguments();
  documents.removeFirst();  // the program itself; every other argument names a document
  kw::QtPlatformServices services;
  return StartUp::run(app, services, documents);
}
