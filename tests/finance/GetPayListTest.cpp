/*
 * Checks the receivable and payable lists of the finance page through two GetPayListHalf objects
 * that init builds by hand, one per kind. Both share one record window, one filter window and one
 * set of finance hooks. Each test writes GetPay rows with SaveGetPay, may pay them with linked
 * income or expense records, then calls Load or an Action method and reads the grid model, the
 * footers, the messages and the database. whenModal answers a modal window before the action that
 * opens it. The last test builds the whole finance window to check that both halves are in place
 * and reload.
 */
#include "Accounts.h"
#include "ChoseForm.h"
#include "DataGrid.h"
#include "Database.h"
#include "FinanceForm.h"
#include "GetPayForm2.h"
#include "GetPayForm3.h"
#include "GetPayListHalf.h"
#include "ModalHelper.h"
#include "MoneyRecords.h"
#include "PdfRenderer.h"
#include "RecordingOpener.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// One half of the page "应收应付" offscreen: its three displays with their
// columns and footers, the edit buttons only by record, delete with the
// question about the paying money records, search, new and edit through
// their windows, and the printouts against golden text.
class GetPayListTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void threeDisplaysWithFooters();
    void emptyListCountsZero();
    void deleteWithoutMoneyAsksOnce();
    void deleteWithItsMoneyRecords();
    void answeringNoKeepsTheMoneyRecords();
    void answeringNoToTheFirstQuestionKeepsAll();
    void deleteNeedsARow();
    void findNarrowsOnlyItsOwnHalf();
    void newAndEditThroughTheRecordWindow();
    void printoutsMatchTheirGoldenText_data();
    void printoutsMatchTheirGoldenText();
    void exportWritesTheShownColumns();
    void financeWindowShowsBothHalvesAndReloadsThem();

private:
    // Saves a new GetPay row of the given kind and returns its index, ending the run if the save
    // fails.
    int addGetPay(const QString& kind, const QString& user, const QDate& day, const QString& amount,
                  const QString& remark = {});
    // Adds an income record of the given amount linked to the GetPay index, and returns the
    // record's index.
    int pay(int getPay, const QString& amount);
    // Collects the footer text of every grid column, empty strings included.
    QStringList footers(const GetPayListHalf& half) const;
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<RecordingPreview> preview;
    // One record window and one filter window, shared by both halves as they are in the finance
    // window.
    std::unique_ptr<TFormGetPay2> recordWindow;
    std::unique_ptr<TFormGetPay3> filterWindow;
    std::unique_ptr<GetPayListHalf> receivables;
    std::unique_ptr<GetPayListHalf> payables;
    // Counts calls to the shared refresh hook, which stands for reloading every finance page.
    int refreshes = 0;
    const QDate financeDate{2026, 12, 9};
};

void GetPayListTest::init()
{
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    preview = std::make_unique<RecordingPreview>();
    QString error;
    if (AddAccount({u"工行"_s, account::Bank, 0, {}}, &error) != SaveAccountOutcome::Saved)
        qFatal("account: %s", qPrintable(error));
    refreshes = 0;
    // One copy of these hooks goes to each window and each half, and all of them report to this
    // fixture.
    const FinanceHooks hooks{[this] { return financeDate; }, [this] { ++refreshes; }};
    recordWindow = std::make_unique<TFormGetPay2>();
    recordWindow->Finance = hooks;
    filterWindow = std::make_unique<TFormGetPay3>();
    filterWindow->Finance = hooks;
    const auto half = [&](const QString& kind) {
        auto made = std::make_unique<GetPayListHalf>(kind, QStringList{});
        made->Finance = hooks;
        // The halves hold raw pointers to the windows. cleanup therefore resets the halves before
        // the windows.
        made->FormGetPay2 = recordWindow.get();
        made->FormGetPay3 = filterWindow.get();
        return made;
    };
    receivables = half(u"应收"_s);
    payables = half(u"应付"_s);
}

void GetPayListTest::cleanup()
{
    receivables.reset();
    payables.reset();
    filterWindow.reset();
    recordWindow.reset();
    preview.reset();
    clock.reset();
    messages.reset();
    program.reset();
}

int GetPayListTest::addGetPay(const QString& kind, const QString& user, const QDate& day,
                              const QString& amount, const QString& remark)
{
    // UnsavedGetPay asks for a new row and not an update.
    const GetPayResult result = SaveGetPay(UnsavedGetPay, kind, {day, user, amount, {}, remark, {}});
    if (result.status != GetPayResult::Status::Saved)
        qFatal("receivable: %s", qPrintable(result.error));
    return result.index;
}

int GetPayListTest::pay(int getPay, const QString& amount)
{
    const MoneyRecordInput input{u"SR26120901"_s, u"工行"_s, u"张三"_s, financeDate, u"销售收入"_s,
                                 amount,          u"现金"_s, u"收据"_s, {},          {}};
    // The status is not checked here, and the returned index is not used by the callers.
    return AddMoneyRecord(input, QString::fromUtf16(IncomeKind), getPay, financeDate).index;
}

QStringList GetPayListTest::footers(const GetPayListHalf& half) const
{
    QStringList texts;
    // Asks the model for its column count, so the list length follows the current display.
    for (int column = 0; column < half.grid->model()->columnCount(); ++column)
        texts << half.grid->footer(column);
    return texts;
}

void GetPayListTest::threeDisplaysWithFooters()
{
    // Only this first receivable is paid, with 200 of its 500.
    const int first = addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 9), u"500"_s, u"年卡"_s);
    addGetPay(u"应收"_s, u"李四"_s, QDate(2026, 12, 2), u"100.5"_s);
    addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 2), u"20"_s);
    addGetPay(u"应付"_s, u"张三"_s, QDate(2026, 12, 2), u"999"_s);
    pay(first, u"200"_s);
    receivables->Load();
    // Only the three 应收 rows appear. The 应付 row belongs to the other half.
    QCOMPARE(receivables->grid->model()->rowCount(), 3);
    QCOMPARE(receivables->grid->model()->headerData(0, Qt::Horizontal).toString(), u"应收日期"_s);
    // Sums of the receivables: 500 + 100.5 + 20 = 620.50 owed, 200 paid and 620.50 - 200 = 420.50
    // outstanding.
    QCOMPARE(footers(*receivables),
             (QStringList{u"合计"_s, u"3 条记录"_s, u"620.50"_s, u"200.00"_s, u"420.50"_s, QString()}));
    QVERIFY(receivables->newButton->isVisibleTo(receivables.get()));
    QVERIFY(receivables->deleteButton->isVisibleTo(receivables.get()));

    // Display 1 groups by customer. 张三 and 李四 give two rows with the same totals.
    receivables->displayButtons[1]->setChecked(true);
    QCOMPARE(receivables->display(), GetPayDisplay::Customers);
    QCOMPARE(receivables->grid->model()->columnCount(), 5);
    QCOMPARE(receivables->grid->model()->headerData(4, Qt::Horizontal).toString(), u"记录数目"_s);
    QCOMPARE(footers(*receivables),
             (QStringList{u"2 条记录"_s, u"620.50"_s, u"200.00"_s, u"420.50"_s, QString()}));
    // Summed rows cannot be edited: the buttons go and a double-click does nothing.
    QVERIFY(!receivables->newButton->isVisibleTo(receivables.get()));
    QVERIFY(!receivables->editButton->isVisibleTo(receivables.get()));
    QVERIFY(!receivables->deleteButton->isVisibleTo(receivables.get()));
    receivables->grid->selectRow(0);
    // With a summed display, edit shows no message and opens no window.
    receivables->ActionEditExecute();
    QVERIFY(messages->shown.isEmpty());

    // Display 2 groups by date. The two dates give two rows, the earlier one first.
    receivables->displayButtons[2]->setChecked(true);
    QCOMPARE(receivables->grid->model()->rowCount(), 2);
    QCOMPARE(receivables->grid->model()->rows()[0].value(u"GetPayTime"_s).toString(), u"2026-12-02"_s);
    // The date display has no count column, so 合计 sits in column 0 and the sums start in column 1.
    QCOMPARE(footers(*receivables),
             (QStringList{u"合计"_s, u"620.50"_s, u"200.00"_s, u"420.50"_s, QString()}));
    QCOMPARE(receivables->grid->footer(0), u"合计"_s);

    payables->Load();
    QCOMPARE(payables->grid->model()->headerData(3, Qt::Horizontal).toString(), u"已付金额"_s);
    // The payable half titles column 3 as paid out and has only its own 999 row, none of it paid.
    QCOMPARE(footers(*payables),
             (QStringList{u"合计"_s, u"1 条记录"_s, u"999.00"_s, u"0.00"_s, u"999.00"_s, QString()}));
}

void GetPayListTest::emptyListCountsZero()
{
    receivables->Load();
    // An empty list still shows a count of 0 and zero sums with two decimals.
    QCOMPARE(footers(*receivables),
             (QStringList{u"合计"_s, u"0 条记录"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, QString()}));
    receivables->ActionDeleteExecute();
    QCOMPARE(messages->texts(), QStringList{u"请先选中要删除的记录"_s});
}

void GetPayListTest::deleteWithoutMoneyAsksOnce()
{
    addGetPay(u"应收"_s, u"张三"_s, financeDate, u"500"_s);
    receivables->Load();
    messages->answer({true});
    // A receivable without money records asks only the delete question.
    receivables->ActionDeleteExecute();
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown[0].title, u"删除警告"_s);
    QCOMPARE(messages->shown[0].text, u"确实要删除该记录吗？"_s);
    // Like every GetPay count in this file, this leaves out index 1.
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    QCOMPARE(receivables->grid->model()->rowCount(), 0);
    // No money records were removed, so no finance page is reloaded.
    QCOMPARE(refreshes, 0);
}

void GetPayListTest::deleteWithItsMoneyRecords()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, financeDate, u"500"_s);
    pay(index, u"200"_s);
    receivables->Load();
    // Both answers are Yes: delete the receivable, then delete its money records as well.
    messages->answer({true, true});
    receivables->ActionDeleteExecute();
    QCOMPARE(messages->shown.size(), 2);
    QCOMPARE(messages->shown[1].title, u"删除选择"_s);
    // The second question names the kind of balance and the kind of money record that goes with
    // it.
    QCOMPARE(messages->shown[1].text, u"该应收记录有对应的财务收款记录，是否一并删除？"_s);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 0);
    // The balances changed: every finance page is reloaded.
    QCOMPARE(refreshes, 1);
}

void GetPayListTest::answeringNoKeepsTheMoneyRecords()
{
    const int index = addGetPay(u"应付"_s, u"供应商"_s, financeDate, u"500"_s);
    const MoneyRecordInput input{u"ZC26120901"_s, u"工行"_s, u"供应商"_s, financeDate, u"房租"_s,
                                 u"80"_s,         u"现金"_s, u"收据"_s,   {},          {}};
    AddMoneyRecord(input, QString::fromUtf16(ExpenseKind), index, financeDate);
    payables->Load();
    // Yes to deleting the payable, No to deleting its payment.
    messages->answer({true, false});
    payables->ActionDeleteExecute();
    QCOMPARE(messages->shown[1].text, u"该应付记录有对应的财务付款记录，是否一并删除？"_s);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 0);
    // The record stays in the journal and the balances, pointing at the gone index.
    QCOMPARE(countRows(u"Select * From MoneyTable Where MoneyGetPay = ?"_s, {index}), 1);
    // Nothing in the journal changed, so no reload happens.
    QCOMPARE(refreshes, 0);
    QCOMPARE(payables->grid->model()->rowCount(), 0);
}

void GetPayListTest::answeringNoToTheFirstQuestionKeepsAll()
{
    const int index = addGetPay(u"应收"_s, u"张三"_s, financeDate, u"500"_s);
    pay(index, u"200"_s);
    receivables->Load();
    // No to the first question ends the delete before the second one is asked.
    messages->answer({false});
    receivables->ActionDeleteExecute();
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 1);
    QCOMPARE(countRows(u"Select * From MoneyTable"_s), 1);
}

void GetPayListTest::deleteNeedsARow()
{
    addGetPay(u"应收"_s, u"张三"_s, financeDate, u"500"_s);
    receivables->Load();
    // With no row selected, delete and edit each give their own message and change nothing.
    receivables->grid->view()->clearSelection();
    receivables->ActionDeleteExecute();
    receivables->ActionEditExecute();
    QCOMPARE(messages->texts(), (QStringList{u"请先选中要删除的记录"_s, u"请先选中要修改的记录"_s}));
    QCOMPARE(countRows(u"Select * From GetPay Where GetPayIndex > 1"_s), 1);
}

void GetPayListTest::findNarrowsOnlyItsOwnHalf()
{
    addGetPay(u"应收"_s, u"张三"_s, financeDate, u"500"_s);
    addGetPay(u"应收"_s, u"李四"_s, financeDate, u"60"_s);
    addGetPay(u"应付"_s, u"李四"_s, financeDate, u"70"_s);
    addGetPay(u"应付"_s, u"张三"_s, financeDate, u"80"_s);
    // Registers the answer for the next TFormGetPay3 that opens: a customer text of 李, then
    // confirm.
    whenModal<TFormGetPay3>([](TFormGetPay3* filter) {
        filter->customerCombo->setEditText(u"李"_s);
        filter->ConfirmExecute();
    });
    receivables->ActionFindExecute();
    // Only the receivable for 李四 remains. The payables are loaded separately and still show both
    // rows.
    QCOMPARE(receivables->grid->model()->rowCount(), 1);
    QCOMPARE(receivables->grid->model()->rows()[0].value(u"GetPayUser"_s).toString(), u"李四"_s);
    payables->Load();
    QCOMPARE(payables->grid->model()->rowCount(), 2);
    // The filter holds in every display until the next search.
    receivables->displayButtons[2]->setChecked(true);
    // In the date display, column 1 sums the filtered amounts, so only 60 remains.
    QCOMPARE(receivables->grid->footer(1), u"60.00"_s);
}

void GetPayListTest::newAndEditThroughTheRecordWindow()
{
    addGetPay(u"应收"_s, u"甲"_s, QDate(2026, 12, 1), u"10"_s);
    receivables->Load();
    // Answered before ActionNewExecute opens the window: a new receivable of 30 for 乙.
    whenModal<TFormGetPay2>([](TFormGetPay2* window) {
        window->customerCombo->setEditText(u"乙"_s);
        window->amountEdit->setText(u"30"_s);
        window->ConfirmExecute();
    });
    receivables->ActionNewExecute();
    QCOMPARE(receivables->grid->model()->rowCount(), 2);
    // The new row is second in the list after 甲.
    QCOMPARE(receivables->grid->model()->rows()[1].value(u"GetPayUser"_s).toString(), u"乙"_s);

    receivables->grid->selectRow(1);
    QString shownAmount;
    // Captures the amount the window loaded for the selected row, then saves 45 in its place.
    whenModal<TFormGetPay2>([&shownAmount](TFormGetPay2* window) {
        shownAmount = window->amountEdit->text();
        window->amountEdit->setText(u"45"_s);
        window->ConfirmExecute();
    });
    receivables->ActionEditExecute();
    QCOMPARE(shownAmount, u"30"_s);
    // The amount column now sums 10 + 45 = 55.
    QCOMPARE(receivables->grid->footer(2), u"55.00"_s);
    // The cursor comes back to the edited row.
    QCOMPARE(receivables->grid->currentRow()->value(u"GetPayUser"_s).toString(), u"乙"_s);
}

void GetPayListTest::printoutsMatchTheirGoldenText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("golden");
    // display is the index into displayButtons: 0 records, 1 customers, 2 dates.
    QTest::newRow("receivables by record") << u"应收"_s << 0 << u"GetList.txt"_s;
    QTest::newRow("receivables by customer") << u"应收"_s << 1 << u"GetList2.txt"_s;
    QTest::newRow("payables by date") << u"应付"_s << 2 << u"PayList3.txt"_s;
}

void GetPayListTest::printoutsMatchTheirGoldenText()
{
    QFETCH(QString, kind);
    QFETCH(int, display);
    QFETCH(QString, golden);
    // The text is pulled from the PDF with pdftotext, so the test is skipped when the tool is
    // missing.
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const int first = addGetPay(kind, u"张三"_s, QDate(2026, 12, 9), u"500"_s, u"年卡"_s);
    addGetPay(kind, u"李四"_s, QDate(2026, 12, 2), u"100.5"_s);
    addGetPay(kind, u"张三"_s, QDate(2026, 12, 2), u"20"_s);
    // Part paid, as its money records would leave it.
    QSqlQuery paid(Database::connection());
    // Sets the balances directly to 200 paid and 300 left, without writing a money record.
    paid.prepare(u"Update GetPay Set GetPaySum2 = 200, GetPaySum3 = 300 Where GetPayIndex = ?"_s);
    paid.addBindValue(first);
    QVERIFY(paid.exec());
    GetPayListHalf* half = kind == u"应收"_s ? receivables.get() : payables.get();
    half->displayButtons[display]->setChecked(true);
    half->Load();
    half->ActionPrintExecute();
    QCOMPARE(preview->shownHtml.size(), 1);

    const QString pdf = program->appDir() + u"list.pdf"_s;
    QString error;
    // Renders the HTML the preview received to a PDF on the default paper size.
    QVERIFY2(RenderPdf(preview->shownHtml[0], PaperSize{}, pdf, &error), qPrintable(error));
    QProcess extract;
    extract.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(extract.waitForFinished(30000));
    // NFKC folds the compatibility characters pdftotext can emit into their common forms before
    // the text is compared.
    QString text =
        QString::fromUtf8(extract.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // 页 and 户 come back as the radical U+2EDA and the variant 戶.
    text.replace(QChar(0x2EDA), u'页');
    text.replace(QChar(0x6236), u'户');
    // Only the words and their order count, not the spacing of the layout.
    QStringList lines;
    static const QRegularExpression blanks(u"\\s+"_s);
    for (const QString& line : text.split(u'\n')) {
        // Collapses the spacing of the layout, so only the words and their line order must match
        // the golden file.
        const QString simple = line.simplified().replace(blanks, u" "_s);
        if (!simple.isEmpty())
            lines << simple;
    }
    QFile file(QStringLiteral(GW_GOLDEN_DIR) + u'/' + golden);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(golden));
    // trimmed drops the final newline, so the golden file splits into exactly its lines.
    const QStringList expected = QString::fromUtf8(file.readAll()).trimmed().split(u'\n');
    QCOMPARE(lines.join(u'\n'), expected.join(u'\n'));
}

void GetPayListTest::exportWritesTheShownColumns()
{
    // Records the path of the exported file instead of opening it.
    RecordingOpener opener;
    addGetPay(u"应收"_s, u"张三"_s, QDate(2026, 12, 9), u"500"_s);
    addGetPay(u"应收"_s, u"李四"_s, QDate(2026, 12, 2), u"60"_s);
    // Exports the customer display, so the sheet holds customer rows and not records.
    receivables->displayButtons[1]->setChecked(true);
    receivables->ActionToExcelExecute();
    QCOMPARE(opener.opened.size(), 1);
    QVERIFY(opener.opened[0].contains(u"应收记录"_s));
    XlsxSheet sheet;
    QString error;
    QVERIFY2(readXlsx(opener.opened[0], &sheet, &error), qPrintable(error));
    // The customer display as shown: its titles on the third row, then its rows.
    QCOMPARE(sheet.cells.value(u"A3"_s).text, u"应收客户"_s);
    QCOMPARE(sheet.cells.value(u"E3"_s).text, u"记录数目"_s);
    QCOMPARE(sheet.cells.value(u"A4"_s).text, u"张三"_s);
    // Row 5 is 李四, and B5 holds the amount 60 as a number cell of type n.
    QCOMPARE(sheet.cells.value(u"B5"_s).type, u"n"_s);
    QCOMPARE(sheet.cells.value(u"B5"_s).text, u"60"_s);
}

void GetPayListTest::financeWindowShowsBothHalvesAndReloadsThem()
{
    addGetPay(u"应收"_s, u"张三"_s, financeDate, u"500"_s);
    addGetPay(u"应付"_s, u"李四"_s, financeDate, u"70"_s);
    TFormFinance finance;
    // Answers the chooser window that showing the finance window opens.
    whenModal<TFormChose>([](TFormChose* chose) { chose->Choose(u"1"_s); });
    finance.show();
    QCOMPARE(finance.pages->tabText(2), u"应收应付"_s);
    // The halves keep the object names the finance window used for its grids and buttons, so
    // lookups by name still find them.
    QCOMPARE(finance.findChild<DataGrid*>(u"DBGridEh3"_s), finance.receivableHalf->grid);
    QCOMPARE(finance.findChild<DataGrid*>(u"DBGridEh4"_s), finance.payableHalf->grid);
    QCOMPARE(finance.findChild<QPushButton*>(u"SpeedButton10"_s), finance.payableHalf->deleteButton);
    QVERIFY(finance.receivableHalf->displayButtons[0]->isChecked());
    QCOMPARE(finance.receivableHalf->grid->model()->rowCount(), 1);
    QCOMPARE(finance.payableHalf->grid->model()->rowCount(), 1);
    // A save in any entry window reloads both lists with the other pages.
    addGetPay(u"应付"_s, u"王五"_s, financeDate, u"30"_s);
    // Calling the record window's refresh hook reloads the payable list, which now has two rows.
    finance.FormGetPay2->Finance.refreshFinance();
    QCOMPARE(finance.payableHalf->grid->model()->rowCount(), 2);
    // The record window takes its date from the finance window.
    QCOMPARE(finance.FormGetPay2->Finance.financeDate(), finance.financeDate());
    finance.hide();
}

QTEST_MAIN(GetPayListTest)
#include "GetPayListTest.moc"
