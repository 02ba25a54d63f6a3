#pragma once

#include "ChartWindow.h"
#include "SqlText.h"

namespace gw {

// The takings of the bills under a filter, per room (rent or total) or per
// consumption item, as a pie or as bars.
class TFormBillCake : public ChartWindow {
    Q_OBJECT
public:
    explicit TFormBillCake(QWidget* parent = nullptr);

    // Conditions on Bill columns, set by the caller before showing.
    SqlText BillFilter;

    QComboBox* contentChoice; // "房租收入" / "物品消费" / "经营收入"

protected:
    bool loadPoints(QList<ChartPoint>* points) override;
};

} // namespace gw
