// The upload dialog for a program just saved (the online transfer folder installs it at
// start-up); until then onlineUploadPort() is nullptr and an editor's Online box stays off.
#pragma once

#include "platform/PortSlot.h"

#include <QString>

class QWidget;

namespace kw {

class OnlineUploadPort {
public:
  virtual ~OnlineUploadPort() = default;
  // Opens the upload dialog modally for file, its fields taken from editor's online fields.
  virtual void SaveToOnline(QWidget* editor, const QString& file) = 0;
};

inline OnlineUploadPort* onlineUploadPort() { return detail::PortSlot<OnlineUploadPort>::installed; }
inline OnlineUploadPort* setOnlineUploadPort(OnlineUploadPort* port) { return detail::installPort(port); }

}  // namespace kw
