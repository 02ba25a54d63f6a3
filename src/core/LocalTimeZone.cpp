/*
 * Sets TZ to ":/etc/localtime" only when TZ is unset and that file exists; otherwise the
 * environment stays untouched.
 */
#include "LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>

namespace gw {

void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const char* systemZone = "/etc/localtime";
    if (QFileInfo::exists(QString::fromLatin1(systemZone)))
        qputenv("TZ", QByteArray(":") + systemZone);
}

} // namespace gw
