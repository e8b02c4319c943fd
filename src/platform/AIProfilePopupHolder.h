// A window that offers the AI profiles in a popup of its own (the editor's AI assistant): the
// preferences window's OK lets every such top-level window refill its popup from the
// preferences, before the preferences file is written.
#pragma once

namespace kw {

class AIProfilePopupHolder {
public:
  virtual ~AIProfilePopupHolder() = default;
  // Refills the popup from the preferences' profiles and selected index.
  virtual void RefreshAIProfiles() = 0;
};

}  // namespace kw
