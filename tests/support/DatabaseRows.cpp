/*
 * Reads whole tables through any connection as typed value lists, and compares two databases table
 * by table. rowsOf orders rows by the table's Key column and converts each value according to its
 * schema column type, so the same data read through different drivers compares equal.
 * compareDatabases runs rowsOf on both sides for each schema table. FileLook registers a uniquely
 * named SQLite connection in its constructor and removes it in its destructor.
 */
#include "DatabaseRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace gw::test {

namespace {

using T = Schema::ColumnType;

QString keyOf(const Schema::Table& table)
{
    for (const Schema::Column& column : table.columns) {
        // The first column of type Key wins; an empty result makes rowsOf sort by all columns
        // instead.
        if (column.type == T::Key)
            return QString::fromUtf16(column.name);
    }
    return {};
}

} // namespace

QList<QVariantList> rowsOf(QSqlDatabase db, const Schema::Table& table)
{
    QStringList names;
    for (const Schema::Column& column : table.columns)
        names << QString::fromUtf16(column.name);
    const QString key = keyOf(table);
    QSqlQuery query(db);
    // Without a key, ordering by every column still gives both sides the same order.
    const QString sql = u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(names.join(u", "_s), QString::fromUtf16(table.name),
                                                               key.isEmpty() ? names.join(u", "_s) : key);
    if (!query.exec(sql))
        qFatal("rowsOf: %s", qPrintable(query.lastError().text()));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant value = query.value(i);
            // A NULL stays an invalid QVariant whatever the column type, so NULL never compares
            // equal to zero or empty text.
            if (value.isNull()) {
                row << QVariant();
                continue;
            }
            // Amount reads as double, Text and DateTime as strings, and the integer-like types as
            // qlonglong; an Integer 5 returned as text by one driver and as int by another becomes
            // 5LL on both.
            switch (table.columns[size_t(i)].type) {
            case T::Amount:
                row << value.toDouble();
                break;
            case T::Text:
            case T::DateTime:
                row << value.toString();
                break;
            case T::Key:
            case T::Integer:
            case T::Flag:
            case T::Fen:
            case T::Link:
                row << value.toLongLong();
                break;
            }
        }
        rows << row;
    }
    return rows;
}

void compareDatabases(QSqlDatabase expected, QSqlDatabase actual, const QStringList& skipped)
{
    for (const Schema::Table& table : Schema::tables()) {
        const QString name = QString::fromUtf16(table.name);
        if (skipped.contains(name))
            continue;
        const QList<QVariantList> want = rowsOf(expected, table);
        const QList<QVariantList> got = rowsOf(actual, table);
        // Sizes are checked first, and QVERIFY2 returns on failure, so the row loop never indexes
        // past the shorter list.
        QVERIFY2(want.size() == got.size(),
                 qPrintable(u"%1: %2 rows, copy %3"_s.arg(name).arg(want.size()).arg(got.size())));
        for (int i = 0; i < want.size(); ++i) {
            if (want[i] == got[i])
                continue;
            QStringList wantText, gotText;
            for (const QVariant& value : want[i])
                wantText << value.toString();
            for (const QVariant& value : got[i])
                gotText << value.toString();
            // QFAIL returns at the first differing row and reports both rows as pipe-joined text.
            QFAIL(qPrintable(u"%1 row %2:\n  %3\n  %4"_s.arg(name).arg(i).arg(wantText.join(u"|"_s),
                                                                              gotText.join(u"|"_s))));
        }
    }
}

FileLook::FileLook(const QString& path) : name(u"look-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("FileLook: %s", qPrintable(db.lastError().text()));
}

FileLook::~FileLook()
{
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace gw::test
