// What the preferences need of the application shell: its resource lookup and the captions of
// the Help menu's three link items. The shell installs both at start-up; until then the lookup
// finds nothing and the captions go nowhere.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace AppModule {

// Finds a resource by name (a tool or folder the application carries): the path of the first
// candidate place that applies, or none.
inline std::function<std::optional<QString>(const QString& name)> gResourceLookup;

inline std::optional<QString> GetResourceItem(const QString& name) {
  if (!gResourceLookup) return std::nullopt;
  return gResourceLookup(name);
}

// Sets the captions of the Help menu items HelpOrvaneFAN, HelpOVOfficial and HelpOVResipi.
inline std::function<void(const QString& fan, const QString& official, const QString& recipe)>
    gSetHelpLinkCaptions;

}  // namespace AppModule
