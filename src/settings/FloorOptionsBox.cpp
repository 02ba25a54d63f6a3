/*
 * Builds the group of four floor options, each laid out as a caption, a field and its own "确定"
 * button in one grid row. LoadOptions fills every field from the stored settings, while each *Yes
 * slot writes just its own option through saveOption with its own success message. Changing one
 * field therefore stores nothing until its button is pressed, and the other options are left as
 * they are.
 */
#include "FloorOptionsBox.h"

#include "BillingRule.h"
#include "Globals.h"
#include "Messages.h"
#include "OptionChanges.h"
#include "SettingLayout.h"
#include "Settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <tuple>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Minutes from 0 to 999; the suffix only changes what is shown, since value() still returns the
// plain number.
QSpinBox* minutesBox(const QString& objectName, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(objectName);
    box->setRange(0, 999);
    box->setSuffix(u" 分钟"_s);
    box->setMinimumWidth(140);
    return box;
}

} // namespace

FloorOptionsBox::FloorOptionsBox(QWidget* parent) : QGroupBox(u"计时与备份"_s, parent)
{
    setObjectName(u"GroupBoxFloor"_s);
    remindMinutes = minutesBox(u"SpinRemind"_s, this);
    // The item order matters: LoadOptions picks index 0, 1 or 2 for hour, half hour and quarter,
    // and BillingUnitYes saves the shown text.
    billingUnit = optionCombo({QString::fromUtf16(option::UnitHour), QString::fromUtf16(option::UnitHalfHour),
                               QString::fromUtf16(option::UnitQuarter)},
                              this);
    billingUnit->setObjectName(u"ComboBillingUnit"_s);
    graceMinutes = minutesBox(u"SpinGrace"_s, this);
    autoBackup = optionCombo(
        {QString::fromUtf16(option::AutoBackupOn), QString::fromUtf16(option::AutoBackupOff)}, this);
    autoBackup->setObjectName(u"ComboAutoBackup"_s);

    auto* grid = new QGridLayout(this);
    // Each row pairs a caption, its field and the member slot its button calls, so an option is
    // added by adding a row here.
    const std::tuple<const char16_t*, QWidget*, void (FloorOptionsBox::*)()> rows[] = {
        {u"到时提醒：", remindMinutes, &FloorOptionsBox::RemindYes},
        {u"计费单位：", billingUnit, &FloorOptionsBox::BillingUnitYes},
        {u"免费分钟：", graceMinutes, &FloorOptionsBox::GraceYes},
        {u"自动备份：", autoBackup, &FloorOptionsBox::AutoBackupYes},
    };
    int row = 0;
    for (const auto& [caption, field, action] : rows) {
        auto* yes = new QPushButton(u"确定"_s, this);
        connect(yes, &QPushButton::clicked, this, action);
        grid->addWidget(new QLabel(QString::fromUtf16(caption), this), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(yes, row, 2);
        ++row;
    }
    // Only the field column stretches, so captions and buttons keep their size.
    grid->setColumnStretch(1, 1);
}

void FloorOptionsBox::LoadOptions()
{
    remindMinutes->setValue(RemindMinutes());
    const BillingRule rule = CurrentBillingRule();
    // 30 minutes shows the half hour, 15 the quarter, and any other value, e.g. 60 or 20, shows
    // the hour.
    billingUnit->setCurrentIndex(rule.unitMinutes == 30 ? 1 : rule.unitMinutes == 15 ? 2 : 0);
    graceMinutes->setValue(rule.graceMinutes);
    // Anything but the off value shows as on, matching AutoBackupEnabled.
    autoBackup->setCurrentIndex(readSetting(Setting::AutoBackup) == option::AutoBackupOff ? 1 : 0);
}

void FloorOptionsBox::RemindYes()
{
    saveOption(Setting::RemindMinutes, QString::number(remindMinutes->value()), u"到时提醒设置成功"_s);
}

void FloorOptionsBox::BillingUnitYes()
{
    saveOption(Setting::BillingUnit, billingUnit->currentText(), u"计费单位设置成功"_s);
}

void FloorOptionsBox::GraceYes()
{
    saveOption(Setting::GraceMinutes, QString::number(graceMinutes->value()), u"免费分钟设置成功"_s);
}

void FloorOptionsBox::AutoBackupYes()
{
    saveOption(Setting::AutoBackup, autoBackup->currentText(), u"自动备份设置成功"_s);
}

} // namespace gw
