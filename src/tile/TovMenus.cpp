/*
 * Relabels picker rows by searching their visible text for the key, so the rows must still show
 * the key when either function runs.
 */
#include "tile/TovMenus.h"

#include "tile/TovLanguage.h"

#include <QListWidget>

namespace TovLanguage {

void SetReplaceMenu(QListWidget* list, const QStringList& words) {
  if (!list || words.isEmpty()) return;
  const QString& key = words.first();
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    if (item->text().compare(key, Qt::CaseInsensitive) != 0) continue;
    item->setText(W(words));
    item->setData(Qt::UserRole, key);
    return;
  }
}

void SetReplaceMenuPartially(QListWidget* list, const QStringList& words) {
  if (!list || words.isEmpty()) return;
  const QString& key = words.first();
  // An empty key would be found at index 0 of every row and put the word in front of each.
  if (key.isEmpty()) return;
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    const QString text = item->text();
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) continue;
    item->setData(Qt::UserRole, text);
    // Edits a copy: with key "Box" in vocabulary 2, "Box A" shows "はこ A" and keeps "Box A" as its
    // tag.
    item->setText(QString(text).replace(at, key.size(), W(words)));
  }
}

}  // namespace TovLanguage
