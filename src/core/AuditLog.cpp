/*
 * Writes change-log rows and builds their before and after texts. AuditChanges collects only the
 * fields whose shown text differs, with money compared after rounding to the fen. Its before() and
 * after() join the labels with the old or new values in the same order. AuditFields does the same
 * for a whole record, and WriteAuditLog inserts the row with the current user and the Clock time.
 */
#include "AuditLog.h"

#include "Clock.h"
#include "DateText.h"
#include "Globals.h"
#include "Rows.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace gw {

bool WriteAuditLog(QSqlDatabase db, const QString& action, const QString& object, const QString& before,
                   const QString& after, QString* error)
{
    // A result of zero or more from insertRow counts as written. Any failure text reaches the
    // caller through error.
    return insertRow(db, u"AuditLog"_s,
                     {{u"AuditTime"_s, toDbText(Clock::now())},
                      {u"AuditUser"_s, globals().CurrentUser},
                      {u"AuditAction"_s, action},
                      {u"AuditObject"_s, object},
                      {u"AuditBefore"_s, before},
                      {u"AuditAfter"_s, after}},
                     error)
           >= 0;
}

void AuditChanges::compare(const QString& label, const QString& before, const QString& after)
{
    if (before == after)
        return;
    labels << label;
    oldValues << before;
    newValues << after;
}

void AuditChanges::compare(const QString& label, double before, double after)
{
    // Money is compared as the log prints it. 12.5 and 12.499999 both become "12.50", so they add
    // no field.
    compare(label, AuditMoney(before), AuditMoney(after));
}

QString AuditMoney(double amount)
{
    // Through whole fen, so a rounding residue never reads as "-0.00".
    return QString::number(double(std::llround(amount * 100)) / 100, 'f', 2);
}

namespace {

QString joinFields(const QStringList& labels, const QStringList& values)
{
    QStringList parts;
    // compare always appends to all three lists together, so each index is valid in both value
    // lists.
    for (qsizetype i = 0; i < labels.size(); ++i)
        parts << labels[i] + u'：' + values[i];
    return parts.join(u'；');
}

} // namespace

QString AuditChanges::before() const { return joinFields(labels, oldValues); }
QString AuditChanges::after() const { return joinFields(labels, newValues); }

QString AuditFields(const QList<std::pair<QString, QString>>& fields)
{
    QStringList labels;
    QStringList values;
    for (const auto& [label, value] : fields) {
        labels << label;
        values << value;
    }
    return joinFields(labels, values);
}

} // namespace gw
