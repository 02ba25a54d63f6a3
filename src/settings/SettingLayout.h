#pragma once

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

} // namespace gw
