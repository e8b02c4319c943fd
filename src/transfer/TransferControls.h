// The plain controls the download and upload dialogs are built from, each named and placed.
#pragma once

#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace transfercontrols {

// An editable combo box that adds nothing by itself and completes nothing.
QComboBox* editableCombo(QWidget* parent, const char* name, const QRect& place);
// A push button that never becomes the default: Enter starts no transfer.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place, Qt::Alignment align);

}  // namespace transfercontrols
