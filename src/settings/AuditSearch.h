#pragma once

#include "SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace gw {

// What the log window is asked to show: the rows of the days from `firstDay`
// to `lastDay` (both whole), of one action or all (empty), and, when `text` is
// not empty, those whose user, action, object, before or after contains it.
struct AuditSearch {
    QDate firstDay;
    QDate lastDay;
    QString action;
    QString text;
};

// The log rows of the search, newest first.
SqlText AuditListQuery(const AuditSearch& search);

// The actions the log holds, each once, in the database's text order, for the action filter.
bool LoadAuditActions(QStringList* actions, QString* error);

// One log row in full for reading: a line per part, the old and new values
// one field to a line.
QString AuditRowDetails(const QString& time, const QString& user, const QString& action, const QString& object,
                        const QString& before, const QString& after);

} // namespace gw
