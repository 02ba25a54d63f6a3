/*
 * Maps a stored room state to the picture its tile shows, and each picture to its file name.
 */
#include "RoomStates.h"

using namespace Qt::StringLiterals;

namespace gw {

TilePicture pictureForState(const QString& state)
{
    if (state == room::Occupied)
        return TilePicture::Occupied;
    if (state == room::Overtime)
        return TilePicture::Overtime;
    if (state == room::Booked)
        return TilePicture::Booked;
    // Idle and any state not matched above show the Idle picture.
    return TilePicture::Idle;
}

QString pictureFile(TilePicture picture)
{
    switch (picture) {
    case TilePicture::Idle:
        return u"White64.jpg"_s;
    case TilePicture::Occupied:
        return u"Green64.jpg"_s;
    case TilePicture::Overtime:
        return u"Red64.jpg"_s;
    case TilePicture::Booked:
        return u"Blue64.jpg"_s;
    case TilePicture::Ring:
        return u"Ring64.jpg"_s;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace gw
