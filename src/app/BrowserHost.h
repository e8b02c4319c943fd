// The shell's side of the folder browsers: the converter opener, the tool window's web flag and
// the browsers' open flags that the launchers read.
#pragma once

#include "platform/BrowserHostPort.h"

class BrowserHost final : public kw::BrowserHostPort {
public:
  static BrowserHost& instance();
  // Sets this host as the browsers' port.
  static void install();

  void OpenB2P(const QString& path) override;
  void clearWebFlag() override;
  void setBrowserOpen(kw::Browser which, bool open) override;
};
