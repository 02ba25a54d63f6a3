#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>

namespace gw {

// Appends one row to the change log: the logged-in user, "now" from the Clock,
// the action ("修改帐单"), the thing it was done to, and what it was before and
// after. Call it on the connection of the change, inside its Transaction, and
// return the failure: a change whose log row cannot be written must not land.
// Events that change nothing (a login, a backup) call it on their own.
bool WriteAuditLog(QSqlDatabase db, const QString& action, const QString& object, const QString& before,
                   const QString& after, QString* error);

// The fields of a record that an edit changed, each as "名称：值" joined by
// "；", so one log row shows old and new of exactly what was edited.
class AuditChanges {
public:
    // Adds the field when the two texts differ.
    void compare(const QString& label, const QString& before, const QString& after);
    void compare(const QString& label, double before, double after); // money, to the fen
    bool isEmpty() const { return labels.isEmpty(); }
    QString before() const;
    QString after() const;

private:
    QStringList labels;
    QStringList oldValues;
    QStringList newValues;
};

// An amount as the log shows it: "12.50".
QString AuditMoney(double amount);

// "名称：值" pairs joined by "；", for the before or after of an add or delete.
QString AuditFields(const QList<std::pair<QString, QString>>& fields);

} // namespace gw
