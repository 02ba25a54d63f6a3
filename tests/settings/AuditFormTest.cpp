/*
 * Checks the audit log window against rows written straight into AuditLog. init fixes the clock at
 * 15:00 and writes six rows around that day: one a second before it, two on its first and last
 * second, two in between and one at the next midnight, then creates the form. Tests change the day
 * pickers, action choice and search text, reload or let the choice reload, and read the grid
 * through shownObjects, which returns the object column in shown order. They also compare the
 * footer count, the exported workbook and the messages shown for a row.
 */
#include "AuditForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "RecordingOpener.h"
#include "Rows.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The log window: today by default, newest first; days, action and text
// narrow the list, typed text is found as typed; the list exports as shown.
class AuditFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTodayNewestFirst();
    void filtersNarrowTheList_data();
    void filtersNarrowTheList();
    void actionListHoldsTheLoggedActions();
    void exportHoldsTheShownRows();
    void doubleClickShowsTheWholeRow();

private:
    // Writes one AuditLog row with the given columns; an empty QString leaves the old or new value
    // empty.
    void logRow(const QString& time, const QString& user, const QString& action, const QString& object,
                const QString& before, const QString& after);
    QStringList shownObjects() const;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingOpener> opener;
    std::unique_ptr<TFormAudit> form;
};

void AuditFormTest::init()
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(15, 0)));
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    opener = std::make_unique<RecordingOpener>();
    // These rows sit on both edges of the clock's day, so a range that lost its first or last
    // second, or reached into the next midnight, shows up in the counts.
    logRow(u"2026-12-10 23:59:59"_s, u"经营主管"_s, u"删除房间"_s, u"昨天的房间"_s, u"价格设置：20.00"_s, QString());
    logRow(u"2026-12-11 00:00:00"_s, u"经营主管"_s, u"登录"_s, u"经营主管"_s, QString(), QString());
    logRow(u"2026-12-11 09:15:00"_s, u"前台收银"_s, u"修改帐单"_s, u"帐单 261211001"_s, u"金额合计：100%"_s,
           u"金额合计：80%"_s);
    // Lane_A, next to LaneXA, and the percent signs above let the filter tests tell typed text
    // from wildcards.
    logRow(u"2026-12-11 10:30:00"_s, u"前台收银"_s, u"删除房间"_s, u"Lane_A"_s, u"备注信息：ABC"_s, QString());
    logRow(u"2026-12-11 23:59:59"_s, u"经营主管"_s, u"修改房间"_s, u"LaneXA"_s, u"价格设置：20.00"_s,
           u"价格设置：25.00"_s);
    logRow(u"2026-12-12 00:00:00"_s, u"经营主管"_s, u"删除房间"_s, u"明天的房间"_s, QString(), QString());
    // The form is created only after all six rows exist.
    form = std::make_unique<TFormAudit>();
}

void AuditFormTest::cleanup()
{
    form.reset();
    opener.reset();
    messages.reset();
    program.reset();
    clock.reset();
}

void AuditFormTest::logRow(const QString& time, const QString& user, const QString& action, const QString& object,
                           const QString& before, const QString& after)
{
    QString error;
    QVERIFY2(insertRow(Database::connection(), u"AuditLog"_s,
                       {{u"AuditTime"_s, time},
                        {u"AuditUser"_s, user},
                        {u"AuditAction"_s, action},
                        {u"AuditObject"_s, object},
                        {u"AuditBefore"_s, before},
                        {u"AuditAfter"_s, after}},
                       &error)
                 > 0,
             qPrintable(error));
}

// Reads the grid model's rows in display order and keeps only the object column, enough to tell
// each row apart.
QStringList AuditFormTest::shownObjects() const
{
    QStringList objects;
    for (const QVariantMap& row : form->logGrid->model()->rows())
        objects << row.value(u"AuditObject"_s).toString();
    return objects;
}

void AuditFormTest::opensOnTodayNewestFirst()
{
    form->show();
    QCOMPARE(form->firstDayPicker->date(), QDate(2026, 12, 11));
    QCOMPARE(form->lastDayPicker->date(), QDate(2026, 12, 11));
    // The day is whole: its first and last second are in, the days around it out.
    QCOMPARE(shownObjects(), (QStringList{u"LaneXA"_s, u"Lane_A"_s, u"帐单 261211001"_s, u"经营主管"_s}));
    // The footer counts the listed rows.
    QCOMPARE(form->logGrid->footer(0), u"共4条"_s);
    QCOMPARE(messages->texts(), QStringList());
}

void AuditFormTest::filtersNarrowTheList_data()
{
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("objects");
    const QDate yesterday(2026, 12, 10);
    const QDate today(2026, 12, 11);
    const QDate tomorrow(2026, 12, 12);
    // Over three days the delete action finds one row on each day, newest first.
    QTest::newRow("three days, one action")
        << yesterday << tomorrow << u"删除房间"_s << QString()
        << QStringList{u"明天的房间"_s, u"Lane_A"_s, u"昨天的房间"_s};
    QTest::newRow("action and day") << today << today << u"删除房间"_s << QString() << QStringList{u"Lane_A"_s};
    // "_" and "%" are what was typed, not wildcards.
    QTest::newRow("underscore is a character")
        << today << today << u"全部操作"_s << u"e_A"_s << QStringList{u"Lane_A"_s};
    QTest::newRow("percent is a character")
        << today << today << u"全部操作"_s << u"100%"_s << QStringList{u"帐单 261211001"_s};
    // abc finds the ABC in an old value, so the search folds Latin case and also reaches the old
    // values.
    QTest::newRow("Latin case is ignored, in the old values")
        << today << today << u"全部操作"_s << u"abc"_s << QStringList{u"Lane_A"_s};
    QTest::newRow("user") << yesterday << tomorrow << u"全部操作"_s << u"收银"_s
                          << QStringList{u"Lane_A"_s, u"帐单 261211001"_s};
    QTest::newRow("new values") << today << today << u"全部操作"_s << u"25.00"_s << QStringList{u"LaneXA"_s};
    // LaneXA also holds 20.00, but its action is 修改房间, so only the row from the day before
    // remains.
    QTest::newRow("text and action") << yesterday << tomorrow << u"删除房间"_s << u"20.00"_s
                                     << QStringList{u"昨天的房间"_s};
    QTest::newRow("nothing found") << today << today << u"全部操作"_s << u"不存在"_s << QStringList();
}

void AuditFormTest::filtersNarrowTheList()
{
    QFETCH(QDate, firstDay);
    QFETCH(QDate, lastDay);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QStringList, objects);
    form->show();
    form->firstDayPicker->setDate(firstDay);
    form->lastDayPicker->setDate(lastDay);
    form->searchEdit->setText(text);
    form->actionCombo->setCurrentText(action);
    // Confirms the wanted action really became the current choice before the list is loaded.
    QCOMPARE(form->actionCombo->currentText(), action);
    // LoadLog reloads using days, action and text together and reports whether it succeeded.
    QVERIFY(form->LoadLog());
    QCOMPARE(shownObjects(), objects);
    QCOMPARE(form->logGrid->footer(0), u"共%1条"_s.arg(objects.size()));
}

void AuditFormTest::actionListHoldsTheLoggedActions()
{
    form->show();
    QStringList items;
    for (int i = 0; i < form->actionCombo->count(); ++i)
        items << form->actionCombo->itemText(i);
    // Each logged action appears once after 全部操作, although 删除房间 is logged three times.
    QCOMPARE(items, (QStringList{u"全部操作"_s, u"修改帐单"_s, u"修改房间"_s, u"删除房间"_s, u"登录"_s}));
    // Choosing an action lists at once, without "查询".
    form->actionCombo->setCurrentText(u"修改帐单"_s);
    QCOMPARE(shownObjects(), QStringList{u"帐单 261211001"_s});
}

void AuditFormTest::exportHoldsTheShownRows()
{
    form->show();
    // Choosing the action narrows today's list to the one deleted room, and the export writes only
    // that row.
    form->actionCombo->setCurrentText(u"删除房间"_s);
    form->ActionToExcelExecute();
    QCOMPARE(opener->opened.size(), 1);
    XlsxSheet sheet;
    QString error;
    QVERIFY2(readXlsx(opener->opened.first(), &sheet, &error), qPrintable(error));
    // Headers are on row 3 and the single shown row on row 4, so an empty A5 proves nothing else
    // was exported.
    QCOMPARE(sheet.cells.value(u"A3"_s).text, u"时间"_s);
    QCOMPARE(sheet.cells.value(u"E3"_s).text, u"修改前"_s);
    QCOMPARE(sheet.cells.value(u"D4"_s).text, u"Lane_A"_s);
    QCOMPARE(sheet.cells.value(u"E4"_s).text, u"备注信息：ABC"_s);
    QVERIFY(!sheet.cells.contains(u"A5"_s));
}

// The grid cuts long old and new values short; the whole row is one double-click away.
void AuditFormTest::doubleClickShowsTheWholeRow()
{
    form->show();
    form->searchEdit->setText(u"不存在"_s);
    QVERIFY(form->LoadLog());
    form->ShowRowExecute(); // an empty list: nothing shown
    QCOMPARE(messages->texts(), QStringList());
    form->searchEdit->clear();
    QVERIFY(form->LoadLog());
    form->ShowRowExecute(); // the newest row is selected on loading
    QCOMPARE(messages->texts(), QStringList{u"时间：2026-12-11 23:59:59\n用户：经营主管\n操作：修改房间\n对象：LaneXA\n"
                                            u"修改前：\n　　价格设置：20.00\n修改后：\n　　价格设置：25.00"_s});
    // Row 3, counting from zero, is the fourth and oldest of today's rows, the login at midnight,
    // whose empty old and new values read （无）.
    form->logGrid->selectRow(3);
    form->ShowRowExecute();
    QCOMPARE(messages->texts().last(), u"时间：2026-12-11 00:00:00\n用户：经营主管\n操作：登录\n对象：经营主管\n"
                                       u"修改前：（无）\n修改后：（无）"_s);
}

QTEST_MAIN(AuditFormTest)
#include "AuditFormTest.moc"
