#pragma once

#include <QGroupBox>

class QComboBox;
class QSpinBox;

namespace gw {

// The floor options of the page "经营设置": "到时提醒", "计费单位", "免费分钟"
// and "自动备份", each shown from the options file and written only by its own
// "确定".
class FloorOptionsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FloorOptionsBox(QWidget* parent = nullptr);

    // Shows every option as the file holds it.
    void LoadOptions();

    void RemindYes();
    void BillingUnitYes();
    void GraceYes();
    void AutoBackupYes();

    QSpinBox* remindMinutes;
    QComboBox* billingUnit;
    QSpinBox* graceMinutes;
    QComboBox* autoBackup;
};

} // namespace gw
