#pragma once

#include "ChartWindow.h"

namespace gw {

// How many rooms are in each state, as a pie or as bars.
class TFormRoomCake : public ChartWindow {
    Q_OBJECT
public:
    explicit TFormRoomCake(QWidget* parent = nullptr);

protected:
    bool loadPoints(QList<ChartPoint>* points) override;
};

} // namespace gw
