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

}  // namespace Questions
