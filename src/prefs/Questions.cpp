/*
 * Builds two questions from localized pieces placed around a number or a document name, asks them
 * through the platform and turns the answer into a bool, running the caller's save in between when
 * the user chooses it.
 */
#include "prefs/Questions.h"

#include "platform/PlatformServices.h"
#include "prefs/Localize.h"

namespace Questions {

bool confirmImport(const QString& number) {
  kw::MessageSpec spec;
  spec.icon = kw::MsgIcon::Stop;
  spec.actionCaption = QStringLiteral("OK");
  spec.cancelCaption = Localize::kCancel();
  spec.text = Localize::kDoYouImportNum1() + number + Localize::kDoYouImportNum2();
  return kw::platform().ask(spec) == kw::MsgResult::Action;
}

bool cancelCloseForChanges(const QString& name, const std::function<bool()>& save) {
  kw::MessageSpec spec;
  spec.icon = kw::MsgIcon::Caution;
  spec.actionCaption = Localize::kSave();
  spec.alternateCaption = Localize::kDontSave();
  spec.cancelCaption = Localize::kCancel();
  spec.text = Localize::kSaveChangesTo1() + name + Localize::kSaveChangesTo2();
  spec.explanation = Localize::kDontSaveWillLost();
  switch (kw::platform().ask(spec)) {
    case kw::MsgResult::Action:
      // Only a finished save lets the document go; a cancelled or failed one keeps the text.
      return !save();
    case kw::MsgResult::Alternate:
      return false;
    case kw::MsgResult::Cancel:
      return true;
  }
  // An answer outside the three cases counts as Cancel, so the document stays open.
  return true;
}

}  // namespace Questions
