#include "WidgetMessages.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace gw {

namespace {
const QString boxTitle = u"锐滑溜冰场管理软件"_s;
}

void WidgetMessages::information(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, boxTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void WidgetMessages::error(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), boxTitle, text);
}

bool WidgetMessages::question(const QString& title, const QString& text)
{
    return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace gw
