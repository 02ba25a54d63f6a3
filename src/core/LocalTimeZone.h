#pragma once

namespace gw {

// Makes the C library read the local time zone once instead of on every
// local-time conversion. With TZ unset, each conversion stats and re-reads
// /etc/localtime; the dashboard converts two moments per tile and spent most
// of a refresh there. Call before any thread starts; a TZ already set is kept.
void pinLocalTimeZone();

} // namespace gw
