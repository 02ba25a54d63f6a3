#pragma once

#include "Settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QComboBox;
class QHBoxLayout;
class QWidget;

namespace gw {

// Small builders for the settings window's many option groups.
QComboBox* optionCombo(const QStringList& items, QWidget* parent);
// The combo with its own "确定" button beside it.
QHBoxLayout* comboWithYes(QComboBox* combo, std::function<void()> onYes, QWidget* parent);
// A row of buttons, each with its action.
QWidget* buttonRow(const QList<std::pair<QString, std::function<void()>>>& buttons, QWidget* parent);

// Writes an option and confirms it only after the write succeeded: an option
// reported as set but lost at the next start would be worse than no report.
void saveOption(Setting setting, const QString& value, const QString& confirmation);

} // namespace gw
