#pragma once

#include <QString>

namespace gw {

// The room states and charging types as stored in Room.
namespace room {
inline constexpr char16_t Idle[] = u"空闲";
inline constexpr char16_t Booked[] = u"预订";
inline constexpr char16_t Occupied[] = u"占用";
inline constexpr char16_t Overtime[] = u"超时";
inline constexpr char16_t Timed[] = u"计时收费";
inline constexpr char16_t PerUse[] = u"计次收费";
} // namespace room

// The pictures a tile can show, from Res/ beside the program.
enum class TilePicture { Idle, Occupied, Overtime, Booked, Ring };

TilePicture pictureForState(const QString& state);
// The file name inside Res/ ("White64.jpg" and so on).
QString pictureFile(TilePicture picture);

} // namespace gw
