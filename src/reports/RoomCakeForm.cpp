/*
 * A chart window fed with room-state points, with its chart image named RoomCake.bmp.
 */
#include "RoomCakeForm.h"

#include "Messages.h"

using namespace Qt::StringLiterals;

namespace gw {

TFormRoomCake::TFormRoomCake(QWidget* parent) : ChartWindow(u"RoomCake.bmp"_s, parent)
{
    setObjectName(u"FormRoomCake"_s);
    setWindowTitle(u"FormRoomCake"_s);
}

bool TFormRoomCake::loadPoints(QList<ChartPoint>* points)
{
    QString error;
    // When loading fails, a fixed notice is shown and false is returned.
    if (LoadRoomStatePoints(points, &error))
        return true;
    messages().information(u"房间获取失败"_s);
    return false;
}

} // namespace gw
