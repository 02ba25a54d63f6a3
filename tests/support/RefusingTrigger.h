#pragma once

#include <QSqlDatabase>
#include <QString>

namespace gw::test {

// Makes one step of a write fail as a full disk or a lock would: a trigger
// named `name` that refuses every row of `event` (for example
// "Before Insert On AuditLog"), when `condition` holds if one is given, with
// `message` as the database's reason. Written in the engine's own trigger
// language; false (and the reason in the test's log) if it could not be made.
bool addRefusingTrigger(QSqlDatabase db, const QString& name, const QString& event, const QString& message,
                        const QString& condition = {});

} // namespace gw::test
