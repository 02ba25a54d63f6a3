#pragma once

#include <QString>

namespace gw::test {

// Makes every `event` ("Insert", "Delete", "Update Of RoomState") on `table`
// fail with `message`, as a full disk or a locked file would, so that a test
// can see a write stop halfway. `condition` (over New/Old; empty: every row)
// narrows it to some rows. The trigger is named `name`; works on either engine.
bool failWrites(const QString& name, const QString& event, const QString& table, const QString& condition,
                const QString& message, QString* error);

} // namespace gw::test
