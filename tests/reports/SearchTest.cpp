/*
 * Checks the bill and room search filters and the lists they narrow, running their SQL against a
 * database that each test builds afresh. init sets a fixed clock, a new program with its database
 * and a recorder for shown messages, and cleanup drops them in reverse order. Most tests insert
 * bills with addReportBill, build an SqlText filter from BillSearchFilter, RoomSearchFilter,
 * ContainsText or the day-range helpers, and read serials back through BillListSql. Others compare
 * a filter's text and bound values directly, or drive TFormRoomSearch and TFormBillSearch through
 * their actions and compare the filter each leaves behind.
 */
#include "BillSearchForm.h"
#include "Database.h"
#include "Globals.h"
#include "LetterRulesDatabase.h"
#include "Query.h"
#include "ReportLists.h"
#include "ReportTestData.h"
#include "RoomSearchForm.h"
#include "ScriptedMessages.h"
#include "SearchFilters.h"
#include "TestProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The search filters and the lists they narrow: what the operator types is
// found as typed, date ranges take their last day whole.
class SearchTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedTextIsFoundExactly_data();
    void typedTextIsFoundExactly();
    void conditionsKeepTheDialogOrder();
    void typedTextFoldsAsTheColumnDoes();
    void emptySearchRestrictsNothing();
    void rangesTakeTheirLastDayWhole_data();
    void rangesTakeTheirLastDayWhole();
    void billOrderKeepsTiesInKeyOrder_data();
    void billOrderKeepsTiesInKeyOrder();
    void totalsCountAndSum();
    void roomListShowsTimesOnlyWhileInUse();
    void roomSearchDialogBuildsItsFilter();
    void billSearchIgnoresDatesUnlessTicked();
    void billSearchQuickButtons();
    void pastedLongTextStillOpensTheList();

private:
    // Defaults to record order in the ascending direction, so callers that only care which bills
    // match pass just the filter.
    QStringList serials(const SqlText& filter, const QString& order = u"按记录排序"_s,
                        const QString& direction = u"按升序排列"_s);
    // init creates these three in this order and cleanup releases them in reverse, so the fixed
    // clock stays in place for the whole life of the program and the message recorder.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void SearchTest::init()
{
    // The today, month and year filters and the bill dialog's quick buttons all measure from this
    // moment, which is why the range and button tests can expect fixed days.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
    program = std::make_unique<TestProgram>();
    // Each test gets its own database from here, so the rows a test inserts are the ones its
    // queries find.
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
}

void SearchTest::cleanup()
{
    messages.reset();
    program.reset();
    clock.reset();
}

// Runs the bill list statement with the filter and ordering and returns BillSerial in the order
// the rows arrive, so one QCOMPARE checks both which bills match and their sequence; a failing
// statement ends the run through qFatal.
QStringList SearchTest::serials(const SqlText& filter, const QString& order, const QString& direction)
{
    QSqlQuery query(Database::connection());
    QString error;
    if (!runQuery(query, BillListSql(filter, order, direction), &error))
        qFatal("serials: %s", qPrintable(error));
    QStringList found;
    while (query.next())
        found.append(query.value(u"BillSerial"_s).toString());
    return found;
}

// Each row pairs what is typed into the room-name condition with the serials it must find; the
// bills are built so that treating the text as a pattern, or pasting it into the statement, would
// find a different set.
void SearchTest::typedTextIsFoundExactly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("single quote") << u"o'b"_s << QStringList{u"1"_s};
    // Two typed quotes must match bill 6's doubled quote literally and must not collapse into the
    // single quote of bill 1.
    QTest::newRow("doubled quote is two quotes") << u"''"_s << QStringList{u"6"_s};
    // As a wildcard a bare percent sign would match every bill; taken as typed it finds only the
    // 100% room.
    QTest::newRow("percent sign") << u"%"_s << QStringList{u"2"_s};
    // As a wildcard the underscore would also match the aXb in bill 4; taken as typed it finds
    // only bill 3.
    QTest::newRow("underscore") << u"a_b"_s << QStringList{u"3"_s};
    // The exclamation mark is the filter's own escape character, so a typed one has to be escaped
    // itself before it can match x!y.
    QTest::newRow("escape mark") << u"x!y"_s << QStringList{u"4"_s};
    // Upper-case Latin letters still find the mixed-case name because both the value and the
    // column are folded to lower case.
    QTest::newRow("Latin letters without case") << u"BRIEN"_s << QStringList{u"1"_s};
    QTest::newRow("Chinese") << u"冰场"_s << QStringList{u"5"_s};
    // A backslash is an ordinary character here, because the statement names the exclamation mark
    // as its only escape.
    QTest::newRow("backslash is no escape mark") << u"\\冰"_s << QStringList{u"7"_s};
    QTest::newRow("emoji") << u"\U0001F600"_s << QStringList{u"8"_s};
    QTest::newRow("nothing matches") << u"zz"_s << QStringList{};
}

void SearchTest::typedTextIsFoundExactly()
{
    // Each of these names would match more or fail to open if the text were
    // pasted into the statement or used as a pattern.
    addReportBill(u"1"_s, u"2026-06-01 10:00:00"_s, u"O'Brien"_s, 10);
    addReportBill(u"2"_s, u"2026-06-01 10:00:00"_s, u"100%"_s, 10);
    addReportBill(u"3"_s, u"2026-06-01 10:00:00"_s, u"a_b"_s, 10);
    addReportBill(u"4"_s, u"2026-06-01 10:00:00"_s, u"x!y aXb"_s, 10);
    addReportBill(u"5"_s, u"2026-06-01 10:00:00"_s, u"冰场一号"_s, 10);
    addReportBill(u"6"_s, u"2026-06-01 10:00:00"_s, u"it''s 1000"_s, 10);
    addReportBill(u"7"_s, u"2026-06-01 10:00:00"_s, u"C:\\冰\\场"_s, 10);
    addReportBill(u"8"_s, u"2026-06-01 10:00:00"_s, u"滑冰\U0001F600"_s, 10);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // Only the room name is set; every other field keeps its default, which adds no condition, so
    // the filter holds exactly one.
    BillSearch search;
    search.roomName = typed;
    QCOMPARE(serials(BillSearchFilter(search)), found);
    // No message reached the operator, so the statement opened for every row, including the ones
    // holding characters that would break a quoted literal.
    QVERIFY(messages->shown.isEmpty());
}

void SearchTest::conditionsKeepTheDialogOrder()
{
    // The fields are, in order: serial text, the date tick, first and last day, room name, user,
    // room kind and remark; only because the tick is set do the two days enter the filter.
    BillSearch search{u"26"_s, true,    QDate(2026, 6, 1),      QDate(2026, 6, 30),
                      u"A"_s,  u"张"_s, RoomKindChoice::PerUse, u"Vip"_s};
    const SqlText filter = BillSearchFilter(search);
    QCOMPARE(filter.text, u" And (Lower(BillSerial) Like ? Escape '!')"
                          " And (BillBeginTime >= ? And BillBeginTime < ?)"
                          " And (Lower(BillRoomName) Like ? Escape '!')"
                          " And (Lower(BillRoomUser) Like ? Escape '!')"
                          " And (BillRoomType = ?)"
                          " And (Lower(BillRemark) Like ? Escape '!')"_s);
    // Texts are folded to lower case and wrapped in percent signs, so A becomes %a% and Vip
    // becomes %vip%; the last day turns into the next midnight under a strict less-than, so that
    // day is covered whole, and PerUse is bound as the stored type text.
    QCOMPARE(filter.values, (QVariantList{u"%26%"_s, u"2026-06-01 00:00:00"_s, u"2026-07-01 00:00:00"_s,
                                          u"%a%"_s, u"%张%"_s, u"计次收费"_s, u"%vip%"_s}));

    // The empty second field adds no condition, so four fields give three conditions, still in
    // field order.
    const SqlText rooms = RoomSearchFilter({u"A1"_s, {}, u"李"_s, u"50%"_s});
    QCOMPARE(rooms.text, u" And (Lower(RoomName) Like ? Escape '!') And (Lower(RoomUser) Like ? Escape '!')"
                         " And (Lower(RoomNote) Like ? Escape '!')"_s);
    // A typed percent sign is escaped with the exclamation mark before the wrapping, so 50%
    // becomes %50!%%.
    QCOMPARE(rooms.values, (QVariantList{u"%a1%"_s, u"%李%"_s, u"%50!%%"_s}));
}

void SearchTest::typedTextFoldsAsTheColumnDoes()
{
    // The typed text is folded here, A-Z only, as the database's Lower()
    // folds our columns on either engine. Folded by the server's Lower()
    // instead, it followed the server database's letter rules ("É" to "é")
    // while the column did not, and a room named "École" was not found by
    // typing "École".
    const SqlText filter = ContainsText(u"RoomName"_s, u"École_A"_s);
    QCOMPARE(filter.text, u" And (Lower(RoomName) Like ? Escape '!')"_s);
    // Only A to Z are folded and the underscore is escaped, so École_A becomes %École!_a% with É
    // kept as typed.
    QCOMPARE(filter.values, (QVariantList{u"%École!_a%"_s}));
    const LetterRulesDatabase letters(*program);
    addRoom(u"École A"_s, u"空闲"_s);
    addRoom(u"école a"_s, u"空闲"_s);
    QStringList found;
    QSqlQuery query(Database::connection());
    QString error;
    // ÉCOLE folds to %École%, which matches the column's folded value for École A, but not école
    // a, whose lower-case é stays different from É.
    QVERIFY2(runQuery(query,
                      SqlText(u"Select RoomName From Room Where (RoomIndex > 1)"_s) +
                          ContainsText(u"RoomName"_s, u"ÉCOLE"_s) + SqlText(u" Order By RoomIndex"_s),
                      &error),
             qPrintable(error));
    while (query.next())
        found << query.value(0).toString();
    QCOMPARE(found, QStringList{u"École A"_s});
}

void SearchTest::emptySearchRestrictsNothing()
{
    // An empty filter adds nothing to the statement, so the list shows every row.
    QVERIFY(BillSearchFilter({}).isEmpty());
    BillSearch datesIgnored;
    // Days set while the tick stays clear still give an empty filter: only the tick lets the days
    // in.
    datesIgnored.firstDay = QDate(2026, 1, 1);
    datesIgnored.lastDay = QDate(2026, 1, 1);
    QVERIFY(BillSearchFilter(datesIgnored).isEmpty());
    QVERIFY(RoomSearchFilter({}).isEmpty());
}

void SearchTest::rangesTakeTheirLastDayWhole_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("found");
    // The month keeps b through e: the month's first midnight and the evening of its last day are
    // in, while the last second before the month and the next month's first midnight are out.
    QTest::newRow("month") << u"month"_s << QStringList{u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    // Today keeps both the first and the last second of the clock's day and nothing around them.
    QTest::newRow("today") << u"today"_s << QStringList{u"c"_s, u"d"_s};
    // The year drops only g, which falls on the next year's first midnight.
    QTest::newRow("year") << u"year"_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s};
    // The chosen days end on the month's last day, so e at 18:00 is in, while f, at the following
    // midnight, is out.
    QTest::newRow("chosen days") << u"days"_s << QStringList{u"c"_s, u"d"_s, u"e"_s};
}

void SearchTest::rangesTakeTheirLastDayWhole()
{
    // The clock stands at 15 June 2026, the program's month is June.
    addReportBill(u"a"_s, u"2026-05-31 23:59:59"_s, u"A"_s, 1);
    addReportBill(u"b"_s, u"2026-06-01 00:00:00"_s, u"A"_s, 1);
    addReportBill(u"c"_s, u"2026-06-15 00:00:00"_s, u"A"_s, 1);
    addReportBill(u"d"_s, u"2026-06-15 23:59:59"_s, u"A"_s, 1);
    addReportBill(u"e"_s, u"2026-06-30 18:00:00"_s, u"A"_s, 1);
    addReportBill(u"f"_s, u"2026-07-01 00:00:00"_s, u"A"_s, 1);
    addReportBill(u"g"_s, u"2027-01-01 00:00:00"_s, u"A"_s, 1);
    QFETCH(QString, range);
    QFETCH(QStringList, found);
    SqlText filter;
    if (range == u"month"_s)
        filter = CurrentMonthFilter();
    else if (range == u"today"_s)
        filter = TodayFilter();
    else if (range == u"year"_s)
        filter = CurrentYearFilter();
    else
        filter = BillSearchFilter({{}, true, QDate(2026, 6, 15), QDate(2026, 6, 30), {}, {}, {}, {}});
    QCOMPARE(serials(filter), found);
}

// Each row lists the serials expected; rows that tie on the chosen column come out in rising key
// order even when the direction is descending.
void SearchTest::billOrderKeepsTiesInKeyOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("record desc") << u"按记录排序"_s << u"按降序排列"_s
                                 << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    // Descending by room name puts the B bills first, 2 then 4, and then the A bills, 1 then 3:
    // the names descend while the tied keys still rise.
    QTest::newRow("room name desc") << u"按房名排序"_s << u"按降序排列"_s
                                    << QStringList{u"2"_s, u"4"_s, u"1"_s, u"3"_s};
    QTest::newRow("room name asc") << u"按房名排序"_s << u"按升序排列"_s
                                   << QStringList{u"1"_s, u"3"_s, u"2"_s, u"4"_s};
    // Descending by amount gives the two 30s, 3 and 4, before the two 10s, 1 and 2.
    QTest::newRow("amount desc") << u"按金额排序"_s << u"按降序排列"_s
                                 << QStringList{u"3"_s, u"4"_s, u"1"_s, u"2"_s};
    QTest::newRow("amount asc") << u"按金额排序"_s << u"按升序排列"_s
                                << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    // Descending by time puts 1 and 3, which share the latest begin time, ahead of 2 and then 4.
    QTest::newRow("time desc") << u"按时间排序"_s << u"按降序排列"_s
                               << QStringList{u"1"_s, u"3"_s, u"2"_s, u"4"_s};
    QTest::newRow("serial asc") << u"按编号排序"_s << u"按升序排列"_s
                                << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
}

void SearchTest::billOrderKeepsTiesInKeyOrder()
{
    // Keys rise with the serials; equal names, amounts and times follow the key.
    addReportBill(u"1"_s, u"2026-06-03 10:00:00"_s, u"A"_s, 10);
    addReportBill(u"2"_s, u"2026-06-02 10:00:00"_s, u"B"_s, 10);
    addReportBill(u"3"_s, u"2026-06-03 10:00:00"_s, u"A"_s, 30);
    addReportBill(u"4"_s, u"2026-06-01 10:00:00"_s, u"B"_s, 30);
    QFETCH(QString, order);
    QFETCH(QString, direction);
    QFETCH(QStringList, found);
    const bool filtered = order.endsWith(u" filtered"_s);
    QCOMPARE(serials(filtered ? CurrentMonthFilter() : SqlText(), order.section(u' ', 0, 0), direction),
             found);
}

void SearchTest::totalsCountAndSum()
{
    // The two bills inside the current month, 10.105 and 20.2, are counted as 2 and shown together
    // as 30.31; the third begins in the next month and is left out.
    addReportBill(u"1"_s, u"2026-06-03 10:00:00"_s, u"A"_s, 10.105);
    addReportBill(u"2"_s, u"2026-06-30 20:00:00"_s, u"A"_s, 20.2);
    addReportBill(u"3"_s, u"2026-07-01 10:00:00"_s, u"A"_s, 99);
    QString error;
    const std::optional<BillTotals> month = LoadBillTotals(CurrentMonthFilter(), &error);
    QVERIFY2(month, qPrintable(error));
    QCOMPARE(month->count, 2);
    QCOMPARE(FenTotalText(month->totalFen), u"30.31"_s);
    // A filter that matches nothing still loads totals, with count 0 and the text 0.00, instead of
    // failing.
    const std::optional<BillTotals> none =
        LoadBillTotals(ContainsText(u"BillRoomName"_s, u"nobody"_s), &error);
    QVERIFY2(none, qPrintable(error));
    QCOMPARE(none->count, 0);
    QCOMPARE(FenTotalText(none->totalFen), u"0.00"_s);
}

void SearchTest::roomListShowsTimesOnlyWhileInUse()
{
    const QDateTime begin(QDate(2026, 6, 15), QTime(9, 0));
    const QDateTime end(QDate(2026, 6, 15), QTime(11, 0));
    addRoom(u"空闲的"_s, u"空闲"_s, u"计时收费"_s, begin, end);
    addRoom(u"预订的"_s, u"预订"_s, u"计时收费"_s, begin, end);
    addRoom(u"占用的"_s, u"占用"_s, u"计时收费"_s, begin, end);
    addRoom(u"超时的"_s, u"超时"_s, u"计次收费"_s, begin, end);
    QSqlQuery query(Database::connection());
    QString error;
    QVERIFY2(runQuery(query, RoomListSql({}, u"显示所有房间"_s, u"按照编号排序"_s), &error),
             qPrintable(error));
    QStringList shown;
    while (query.next())
        shown.append(query.value(u"RoomName"_s).toString() + u'|' +
                     query.value(u"RoomBeginTimeStr"_s).toString() + u'|' +
                     query.value(u"RoomEndTimeStr"_s).toString());
    // All four rooms were given the same begin and end times, yet the first two states show -- --
    // -- in both columns, while the occupied and overdue rooms show the stored times.
    QCOMPARE(shown, (QStringList{u"空闲的|-- -- --|-- -- --"_s, u"预订的|-- -- --|-- -- --"_s,
                                 u"占用的|2026-06-15 09:00:00|2026-06-15 11:00:00"_s,
                                 u"超时的|2026-06-15 09:00:00|2026-06-15 11:00:00"_s}));

    // Every name shares its last character, so the text condition keeps all four rooms and the
    // overdue view narrows them to the single overdue one.
    QVERIFY(runQuery(
        query, RoomListSql(RoomSearchFilter({u"的"_s, {}, {}, {}}), u"显示超时房间"_s, u"按照类型排序"_s),
        &error));
    QVERIFY(query.next());
    QCOMPARE(query.value(u"RoomName"_s).toString(), u"超时的"_s);
    QVERIFY(!query.next());
}

void SearchTest::roomSearchDialogBuildsItsFilter()
{
    TFormRoomSearch form;
    form.Edit3->setText(u"old"_s);
    form.show();
    // Text left in a box from before is cleared each time the dialog is shown.
    QVERIFY(form.Edit3->text().isEmpty()); // every showing starts empty
    form.Edit1->setText(u"A'1"_s);
    form.Edit4->setText(u"x"_s);
    form.ActionYesExecute();
    QCOMPARE(form.result(), 1);
    // On confirmation Edit1 feeds the first RoomSearchFilter field and Edit4 the fourth, with the
    // quote in A'1 passed through unchanged as a bound value.
    QCOMPARE(form.RoomFilter, RoomSearchFilter({u"A'1"_s, {}, {}, u"x"_s}));
}

void SearchTest::billSearchIgnoresDatesUnlessTicked()
{
    TFormBillSearch form;
    form.show();
    // The pickers stay disabled until the tick is set, so the days chosen below stay out of the
    // filter; the room choice 计时房间 is bound as the stored type 计时收费.
    QVERIFY(!form.DateTimePicker1->isEnabled());
    form.DateTimePicker1->setDate(QDate(2026, 6, 2));
    form.DateTimePicker2->setDate(QDate(2026, 6, 3));
    form.ComboBox1->setCurrentText(u"计时房间"_s);
    form.ActionYesExecute();
    QCOMPARE(form.result(), 1);
    QCOMPARE(form.BillFilter, SqlText(u" And (BillRoomType = ?)"_s, {u"计时收费"_s}));

    form.show();
    // A new showing resets the room choice to 所有房间 but keeps the pickers' days, so ticking and
    // confirming gives a days-only filter equal to BillDaysFilter for those days.
    QCOMPARE(form.ComboBox1->currentText(), u"所有房间"_s);
    QCOMPARE(form.DateTimePicker1->date(), QDate(2026, 6, 2)); // the pickers keep the last choice
    form.CheckBox1->click();
    QVERIFY(form.DateTimePicker2->isEnabled());
    form.ActionYesExecute();
    QCOMPARE(form.BillFilter, BillDaysFilter(QDate(2026, 6, 2), QDate(2026, 6, 3)));
}

void SearchTest::billSearchQuickButtons()
{
    TFormBillSearch form;
    form.show();
    // Each quick button closes the dialog with a days filter measured from the fixed clock; the
    // text in Edit2 is not added, and the all button clears the filter.
    form.Edit2->setText(u"ignored"_s);
    form.ActionTodayExecute();
    QCOMPARE(form.result(), 1);
    QCOMPARE(form.BillFilter, BillDaysFilter(QDate(2026, 6, 15), QDate(2026, 6, 15)));
    form.show();
    form.ActionYearExecute();
    QCOMPARE(form.BillFilter, BillDaysFilter(QDate(2026, 1, 1), QDate(2026, 12, 31)));
    form.show();
    form.ActionMonthExecute();
    QCOMPARE(form.BillFilter, BillDaysFilter(QDate(2026, 6, 1), QDate(2026, 6, 30)));
    form.show();
    form.ActionAllExecute();
    QVERIFY(form.BillFilter.isEmpty());
}

void SearchTest::pastedLongTextStillOpensTheList()
{
    // A pasted page of text became a pattern longer than the engine takes:
    // the list did not open and the operator saw "数据库打开失败".
    const QString pasted(20000, QChar(0x51B0));
    addReportBill(u"1"_s, u"2026-06-01 10:00:00"_s, pasted, 10);
    addReportBill(u"2"_s, u"2026-06-01 10:00:00"_s, u"冰场"_s, 10);
    TFormBillSearch bills;
    bills.show();
    bills.Edit2->setText(pasted);
    bills.ActionYesExecute();
    QSqlQuery query(Database::connection());
    QString error;
    QVERIFY2(runQuery(query, BillListSql(bills.BillFilter, u"按记录排序"_s, u"按升序排列"_s), &error),
             qPrintable(error));
    QVERIFY(query.next());
    QCOMPARE(query.value(u"BillSerial"_s).toString(), u"1"_s);
    QVERIFY(!query.next());

    // The room search gets the same check: the long name typed into Edit1 must still open the room
    // list and find that one room.
    addRoom(pasted, u"空闲"_s, u"计时收费"_s, {}, {});
    TFormRoomSearch rooms;
    rooms.show();
    rooms.Edit1->setText(pasted);
    rooms.ActionYesExecute();
    QVERIFY2(runQuery(query, RoomListSql(rooms.RoomFilter, u"显示所有房间"_s, u"按照编号排序"_s), &error),
             qPrintable(error));
    QVERIFY(query.next());
    QCOMPARE(query.value(u"RoomName"_s).toString(), pasted);
    QVERIFY(!query.next());
}

QTEST_MAIN(SearchTest)
#include "SearchTest.moc"
