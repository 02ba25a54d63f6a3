/*
 * Fills a QComboBox either from one column of a forward-only query on the program's connection or
 * from a loader function, putting the "所有" entry first when asked, and selects an item by its
 * exact text.
 */
#include "ComboHelpers.h"

#include "Database.h"
#include "Messages.h"
#include "Query.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace gw {

void LoadComboFromQuery(QComboBox* combo, const SqlText& sql, bool withAll, const QString& column)
{
    combo->clear();
    if (withAll)
        combo->addItem(u"所有"_s);
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    // When the query fails, the combo is left holding only the optional "所有" entry, and the
    // selection is not reset to index 0.
    if (!OpenQuery(query, sql, u"LoadCombo失败"_s))
        return;
    while (query.next())
        combo->addItem(query.value(column).toString());
    combo->setCurrentIndex(0);
}

void LoadComboFromList(QComboBox* combo, const std::function<bool(QStringList*, QString*)>& load, bool withAll)
{
    combo->clear();
    if (withAll)
        combo->addItem(u"所有"_s);
    QStringList names;
    QString error;
    // The loader's own error text is not shown to the operator.
    if (!load(&names, &error)) {
        messages().information(u"LoadCombo失败"_s);
        return;
    }
    combo->addItems(names);
    combo->setCurrentIndex(0);
}

void SelectComboText(QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            combo->setCurrentIndex(i);
    }
}

} // namespace gw
