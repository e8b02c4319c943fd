// The application's save dialog, as every window that saves a user file asks for it.
#pragma once

#include <QString>

#include <optional>

namespace AppModule {

// Asks where to save: starts in folder (empty: the Documents folder) and shows prompt, the
// suggested name, title and filter (a Qt name filter; FileTypes1::dialogFilter makes one from
// type names such as "TXTBASIC;MEMTYPE"). The chosen path, or none when cancelled; the file is
// neither made nor tested.
std::optional<QString> MySaveAsDialog(const QString& folder, const QString& prompt, const QString& suggestedName,
                                      const QString& title, const QString& filter);

}  // namespace AppModule
