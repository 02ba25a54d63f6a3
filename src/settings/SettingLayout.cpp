/*
 * Helpers that build the settings window's repeated combos and button rows, and save one option
 * with a message. Each button callback is connected with a widget as its context object, so the
 * connection ends when that widget is destroyed. saveOption shows its confirmation only after
 * SaveOption has returned true.
 */
#include "SettingLayout.h"

#include "Messages.h"
#include "OptionChanges.h"
#include "SavableText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace gw {

QComboBox* optionCombo(const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setMinimumWidth(140);
    return combo;
}

// The returned layout has no parent. The caller must add it to another layout, which takes
// ownership of it and places the combo inside that layout's widget.
QHBoxLayout* comboWithYes(QComboBox* combo, std::function<void()> onYes, QWidget* parent)
{
    auto* yes = new QPushButton(u"确定"_s, parent);
    QObject::connect(yes, &QPushButton::clicked, parent, std::move(onYes));
    auto* row = new QHBoxLayout;
    row->addWidget(combo, 1);
    row->addWidget(yes);
    return row;
}

QWidget* buttonRow(const QList<std::pair<QString, std::function<void()>>>& buttons, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // No margins, so the buttons line up with the other widgets in their group.
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, action] : buttons) {
        auto* button = new QPushButton(caption, row);
        button->setMinimumWidth(64);
        QObject::connect(button, &QPushButton::clicked, row, action);
        layout->addWidget(button);
    }
    return row;
}

void saveOption(Setting setting, const QString& value, const QString& confirmation)
{
    QString error;
    if (!SaveOption(setting, value, &error)) {
        messages().error(WriteFailureText(error, u"参数保存失败："_s + error));
        return;
    }
    messages().information(confirmation);
}

} // namespace gw
