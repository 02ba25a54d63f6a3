/*
 * Serves the current time from the installed ClockSource when one is set, else from the system
 * clock. today takes its date from whichever source serves now.
 */
#include "Clock.h"

namespace gw::Clock {

namespace {
const ClockSource* installedSource = nullptr;
}

QDateTime now()
{
    return installedSource ? installedSource->now() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void install(const ClockSource* source)
{
    installedSource = source;
}

} // namespace gw::Clock
