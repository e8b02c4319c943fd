// The AI page of the preferences window: the profile list, the fields of the shown profile, and
// Add, Delete, rename, provider change, model list and the show-key box.
#include "prefswin/PrefWin.h"

#include "platform/PlatformServices.h"
#include "prefs/AIProviders.h"
#include "prefswin/PrefWinRules.h"

#include <QUrl>

#include <algorithm>

void PrefWin::LoadAIProfileList(qint64 select) {
  mAILoading = true;
  PrefWinKinds::Listbox* list = aiProfileLB();
  list->clearContents();
  list->setRowCount(0);
  const qint64 rows = std::min(mAI.mAICount, AIWorkingCopy::kMax);
  list->setRowCount(int(rows));
  for (qint64 i = 0; i < rows; ++i) list->setCellText(int(i), 0, mAI.mAIName[std::size_t(i)]);
  // None shown before the row is selected: the change handler this raises must store nothing,
  // as after a delete the fields still hold the removed profile.
  mAICurrentIdx = -1;
  mAILoading = false;
  if (mAI.mAICount > 0) {
    const qint64 k = mAI.clampSelection(select);
    list->selectRow(int(k));
    ShowAIProfile(k);
  }
}

void PrefWin::SaveCurrentAIProfile() {
  if (mAILoading || !mAI.holds(mAICurrentIdx)) return;
  mAI.set(mAICurrentIdx, {aiNameEF()->text(), std::max(aiTypePM()->currentIndex(), 0), aiEndpointEF()->text(),
                          aiModelEF()->text(), aiKeyEF()->text()});
}

void PrefWin::ShowAIProfile(qint64 index) {
  if (!mAI.holds(index)) return;
  mAILoading = true;
  mAICurrentIdx = index;
  const AIProfileFields f = mAI.at(index);
  aiNameEF()->setText(f.name);
  aiTypePM()->setCurrentIndex(int(std::clamp<qint64>(f.kind, 0, 3)));
  aiEndpointEF()->setText(f.endpoint);
  aiModelEF()->setText(f.model);
  aiKeyEF()->setText(f.key);
  mAILoading = false;
}

void PrefWin::aiProfileLB_Change(QWidget*) {
  if (mAILoading) return;
  const int r = aiProfileLB()->currentRow();
  const QList<QTableWidgetItem*> selected = aiProfileLB()->selectedItems();
  if (selected.isEmpty() || !mAI.holds(r)) return;
  SaveCurrentAIProfile();
  ShowAIProfile(r);
}

void PrefWin::aiAddBtn_Action(QWidget*) {
  if (mAI.mAICount >= AIWorkingCopy::kMax) return;
  SaveCurrentAIProfile();
  LoadAIProfileList(mAI.add());
}

void PrefWin::aiDelBtn_Action(QWidget*) {
  // The profile shown goes, unsaved edits with it.
  const qint64 next = mAI.remove(mAICurrentIdx);
  if (next >= 0) LoadAIProfileList(next);
}

void PrefWin::aiNameEF_TextChange(QWidget*) {
  if (mAILoading || !mAI.holds(mAICurrentIdx)) return;
  mAI.mAIName[std::size_t(mAICurrentIdx)] = aiNameEF()->text();
  aiProfileLB()->setCellText(int(mAICurrentIdx), 0, aiNameEF()->text());
}

void PrefWin::aiTypePM_Change(QWidget*) {
  if (mAILoading || mAICurrentIdx < 0) return;
  const int k = aiTypePM()->currentIndex();
  if (k < 0 || k > 3) return;
  const auto after = PrefWinRules::afterProviderChange(k, aiEndpointEF()->text(), aiModelEF()->text());
  if (after.endpoint != aiEndpointEF()->text()) aiEndpointEF()->setText(after.endpoint);
  if (after.model != aiModelEF()->text()) aiModelEF()->setText(after.model);
}

void PrefWin::aiModelDocBtn_Action(QWidget*) {
  if (const AIProviders::Provider* p = AIProviders::provider(aiTypePM()->currentIndex()))
    kw::platform().openUrl(QUrl(QString::fromUtf8(p->modelListPage)));
}

void PrefWin::aiShowKeyCB_Action(QWidget*) {
  const QString key = aiKeyEF()->text();
  aiKeyEF()->setEchoMode(aiShowKeyCB()->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
  aiKeyEF()->setText(key);
}
