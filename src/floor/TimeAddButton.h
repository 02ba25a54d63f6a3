#pragma once

#include <QToolButton>

namespace gw {

// The "+" button with the time-add menu ("+ 15:00" … "+ 5:00:00"); the menu
// opens 35 pixels right of the button's top-left corner.
class TimeAddButton : public QToolButton {
    Q_OBJECT
public:
    explicit TimeAddButton(QWidget* parent = nullptr);

signals:
    void minutesChosen(int minutes);
};

} // namespace gw
