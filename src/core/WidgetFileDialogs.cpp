/*
 * Implements the file dialog service with Qt's static QFileDialog calls on the active window; each
 * returns the chosen path, or an empty string when the operator cancels.
 */
#include "WidgetFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace gw {

QString WidgetFileDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString WidgetFileDialogs::saveFileName(const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter);
}

} // namespace gw
