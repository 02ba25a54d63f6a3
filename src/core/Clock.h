#pragma once

#include <QDateTime>

namespace gw {

// Where "now" comes from. The program uses the system clock; tests install a
// fake so that countdowns, serials and overtime can be checked at set moments.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual QDateTime now() const = 0;
};

namespace Clock {
QDateTime now();
QDate today();
// Installs a source (not owned); nullptr goes back to the system clock.
void install(const ClockSource* source);
} // namespace Clock

} // namespace gw
