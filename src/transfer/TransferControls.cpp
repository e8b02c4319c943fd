/*
 * Creates named controls at fixed places inside a parent widget, which owns and deletes them under
 * Qt's rules.
 */
#include "transfer/TransferControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace transfercontrols {

QComboBox* editableCombo(QWidget* parent, const char* name, const QRect& place) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // Must follow setEditable, which installs a completer of its own along with the line edit.
  box->setCompleter(nullptr);
  box->setGeometry(place);
  return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // Inside a QDialog, push buttons are auto-default unless this is switched off.
  b->setAutoDefault(false);
  b->setDefault(false);
  b->setGeometry(place);
  return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place, Qt::Alignment align) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setAlignment(align | Qt::AlignVCenter);
  l->setGeometry(place);
  return l;
}

}  // namespace transfercontrols
