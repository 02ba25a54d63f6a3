#include "WidgetMessages.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

const QString boxTitle = u"锐滑溜冰场管理软件"_s;

// Texts carry names and paths the operator typed; a name such as "1<b>号"
// must show as typed, not be taken for markup.
int showBox(QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void WidgetMessages::information(const QString& text)
{
    showBox(QMessageBox::NoIcon, boxTitle, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void WidgetMessages::error(const QString& text)
{
    showBox(QMessageBox::Critical, boxTitle, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool WidgetMessages::question(const QString& title, const QString& text)
{
    return showBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace gw
