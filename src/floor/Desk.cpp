#include "Desk.h"

#include "Settings.h"

namespace gw {

QString CurrentDesk()
{
    const QString desk = readSetting(Setting::DeskName).trimmed();
    // A blank desk would make this computer's bills count for every desk.
    return desk.isEmpty() ? settingDefault(Setting::DeskName) : desk;
}

} // namespace gw
