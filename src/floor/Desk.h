#pragma once

#include <QString>

namespace gw {

// The till this computer is, as bills and shift closes record it: DeskName of
// the options, or the host name while that is not set or blank.
QString CurrentDesk();

} // namespace gw
