#include "WindowRules.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace gw {

bool IsRestoredShow(const QShowEvent* event)
{
    return event->spontaneous();
}

void SetEnterButton(QDialog* dialog, QPushButton* main)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // A dialog held by this one keeps its own Enter button.
        if (button->window() != dialog)
            continue;
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    if (main)
        main->setDefault(true);
}

void SetPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

} // namespace gw
