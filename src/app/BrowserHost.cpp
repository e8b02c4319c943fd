/*
 * Passes the folder browsers' requests on to the shell: install registers the one static host as
 * their port, and each override forwards its call directly.
 */
#include "app/BrowserHost.h"

#include "app/AppModule.h"
#include "app/FileDispatcher.h"
#include "app/ViewerLaunch.h"

BrowserHost& BrowserHost::instance() {
  static BrowserHost host;
  return host;
}

void BrowserHost::install() { kw::setBrowserHostPort(&instance()); }

void BrowserHost::OpenB2P(const QString& path) { AppModule::OpenB2P(path); }

void BrowserHost::clearWebFlag() { FileDispatcher::instance().mRAZarBool = false; }

void BrowserHost::setBrowserOpen(kw::Browser which, bool open) { viewerlaunch::setOpen(which, open); }
