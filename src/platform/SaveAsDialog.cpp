// The application's save dialog through the platform services.
#include "platform/SaveAsDialog.h"

#include "platform/PlatformServices.h"

#include <QStandardPaths>

namespace AppModule {

// Packs its arguments into one SaveDialogSpec, passes it to the platform's saveFile and returns
// the answer as a non-empty path or none.
std::optional<QString> MySaveAsDialog(const QString& folder, const QString& prompt, const QString& suggestedName,
                                      const QString& title, const QString& filter) {
  kw::SaveDialogSpec spec;
  spec.startFolder = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
  spec.prompt = prompt;
  spec.suggestedName = suggestedName;
  spec.title = title;
  spec.filter = filter;
  std::optional<QString> chosen = kw::platform().saveFile(spec);
  // An empty path counts as cancelled too, so callers need only test whether there is a value.
  if (chosen && chosen->isEmpty()) chosen.reset();
  return chosen;
}

}  // namespace AppModule
