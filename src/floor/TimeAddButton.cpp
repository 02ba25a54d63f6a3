/*
 * A "+" tool button whose click pops up a menu built from TimeAddItems; choosing an entry emits
 * minutesChosen with that entry's minutes.
 */
#include "TimeAddButton.h"

#include "ChargeRules.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace gw {

TimeAddButton::TimeAddButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(u"TimeAdd"_s);
    setText(u"+"_s);
    setFixedWidth(26);
    auto* menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu1"_s);
    for (const TimeAddItem& item : TimeAddItems) {
        QAction* action = menu->addAction(QString::fromUtf16(item.caption));
        // The minutes are copied into the lambda, so each action carries its own value rather than
        // a reference to the loop item.
        const int minutes = item.minutes;
        connect(action, &QAction::triggered, this, [this, minutes] { emit minutesChosen(minutes); });
    }
    // The menu is a child of the button and opens at a fixed offset from the button's top-left
    // corner.
    connect(this, &QToolButton::clicked, this, [this, menu] { menu->popup(mapToGlobal(QPoint(35, 0))); });
}

} // namespace gw
