/*
 * Drives the custom report dialog offscreen over a fresh database, scripted message boxes and a
 * fake clock, then checks the filter fields it leaves behind. init runs before every test, so each
 * one starts with bank accounts A and B, the parameters 房租 and 李四, the bank book loaded and a new
 * form. Tests set widgets directly or through select, click confirm or cancel, and read
 * ReportFilter, AccountFilter and StartDate together with the texts ScriptedMessages recorded.
 */
#include "MakeReportForm.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "Database.h"
#include "Parameters.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The custom report window offscreen: what a showing resets and loads, the
// account list's "所有", the refused bounds and what confirm and cancel keep.
class MakeReportFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showingResetsTheFieldsAndLoadsTheLists();
    void untouchedWindowGivesEmptyFields();
    void allAsCurrentItemGivesNoAccountTerm();
    void accountsInListOrder();
    void refusedBound_data();
    void refusedBound();
    void negativeLowerBoundIsAccepted();
    void cancelKeepsTheFields();

private:
    void select(QListWidget* list, const QStringList& texts, const QString& current);
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormMakeReport> form;
};

// Each QCOMPARE or QVERIFY here leaves init at the first failed setup step, so no test runs on a
// half-built database.
void MakeReportFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
    // The pickers are checked against this date: a showing sets them to the first and last day of
    // its month, 1 and 29 February in the leap year 2028.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2028, 2, 10), QTime(9, 0)));
    QString error;
    // Both accounts are of type account::Bank, so both are listed once BankBook is chosen.
    QCOMPARE(AddAccount({u"A"_s, account::Bank, 0, {}}, &error), SaveAccountOutcome::Saved);
    QCOMPARE(AddAccount({u"B"_s, account::Bank, 0, {}}, &error), SaveAccountOutcome::Saved);
    // The two parameters take different first arguments; 房租 later shows in the kind list, and the
    // salesman combo ends with two entries.
    QCOMPARE(AddParameter(0, u"房租"_s, &error), ParameterOutcome::Done);
    QCOMPARE(AddParameter(5, u"李四"_s, &error), ParameterOutcome::Done);
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    // The form is built after the book is loaded, and cleanup destroys it first, ahead of the
    // clock, the message script and the program.
    form = std::make_unique<TFormMakeReport>();
}

void MakeReportFormTest::cleanup()
{
    // Teardown runs in the reverse order of init.
    form.reset();
    clock.reset();
    messages.reset();
    program.reset();
}

// Leaves exactly the given items selected and makes current an item that need not be among them.
// Each text must match an existing item exactly, since first() is taken on the match list.
void MakeReportFormTest::select(QListWidget* list, const QStringList& texts, const QString& current)
{
    list->clearSelection();
    for (const QString& text : texts)
        list->findItems(text, Qt::MatchExactly).first()->setSelected(true);
    // NoUpdate moves the current item without touching the selection, which is how "所有" can be
    // current while only A and B are selected.
    list->setCurrentItem(list->findItems(current, Qt::MatchExactly).first(), QItemSelectionModel::NoUpdate);
}

void MakeReportFormTest::showingResetsTheFieldsAndLoadsTheLists()
{
    form->show();
    // Indices 2 and 1 are read back after the reshow as 财务支出单 and 除平调单据.
    form->directionCombo->setCurrentIndex(2);
    form->transferCombo->setCurrentIndex(1);
    form->dateRangeBox->setChecked(true);
    form->amountRangeBox->setChecked(true);
    form->lowerEdit->setText(u"5"_s);
    form->remarkEdit->setText(u"x"_s);
    form->serialEdit->setText(u"y"_s);
    // Hiding and showing again is the reset under test. Everything set above except the two combos
    // must come back at its default.
    form->hide();
    form->show();
    QCOMPARE(form->lowerEdit->text(), QString());
    QCOMPARE(form->remarkEdit->text(), QString());
    QCOMPARE(form->serialEdit->text(), QString());
    QVERIFY(!form->dateRangeBox->isChecked() && !form->amountRangeBox->isChecked());
    QVERIFY(!form->firstDayPicker->isEnabled() && !form->lowerEdit->isEnabled() &&
            !form->upperEdit->isEnabled());
    QCOMPARE(form->firstDayPicker->date(), QDate(2028, 2, 1));
    QCOMPARE(form->lastDayPicker->date(), QDate(2028, 2, 29));
    // The direction and transfer choices stay.
    QCOMPARE(form->directionCombo->currentText(), u"财务支出单"_s);
    QCOMPARE(form->transferCombo->currentText(), u"除平调单据"_s);
    // The bank book's accounts only, after "所有", which is current.
    QStringList accounts;
    for (int row = 0; row < form->accountList->count(); ++row)
        accounts.append(form->accountList->item(row)->text());
    QCOMPARE(accounts, (QStringList{u"所有"_s, u"A"_s, u"B"_s}));
    QCOMPARE(form->accountList->currentItem()->text(), u"所有"_s);
    QStringList kinds;
    for (int row = 0; row < form->kindList->count(); ++row)
        kinds.append(form->kindList->item(row)->text());
    // Expense kinds before income kinds.
    QCOMPARE(kinds, (QStringList{u"所有"_s, u"房租"_s, u"销售收入"_s}));
    QCOMPARE(form->salesmanCombo->currentText(), u"所有"_s);
    // Two entries, the first of them "所有" as checked just above.
    QCOMPARE(form->salesmanCombo->count(), 2);
    QCOMPARE(form->categoryCombo->itemText(1), u"现金"_s);
}

void MakeReportFormTest::untouchedWindowGivesEmptyFields()
{
    // Preset values show that confirm overwrites the fields: with nothing ticked, both filters
    // come back empty and StartDate null.
    form->ReportFilter = SqlText(u" And (MoneySum > 0)"_s);
    form->StartDate = QDate(2020, 1, 1);
    form->show();
    form->confirmButton->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(form->ReportFilter, SqlText());
    QCOMPARE(form->AccountFilter, SqlText());
    QVERIFY(form->StartDate.isNull());
    QVERIFY(messages->texts().isEmpty());
}

void MakeReportFormTest::allAsCurrentItemGivesNoAccountTerm()
{
    form->show();
    // A and B are selected but "所有" is current. The current item decides, and no account term is
    // written.
    select(form->accountList, {u"A"_s, u"B"_s}, u"所有"_s);
    form->confirmButton->click();
    QCOMPARE(form->AccountFilter, SqlText());
    QCOMPARE(form->ReportFilter, SqlText());
}

void MakeReportFormTest::accountsInListOrder()
{
    form->show();
    // B is clicked first and stays current; the term still lists A before B.
    select(form->accountList, {u"B"_s, u"A"_s}, u"B"_s);
    form->confirmButton->click();
    // One placeholder per selected account, bound in row order. With no other term, ReportFilter
    // holds the same text as AccountFilter.
    const SqlText expected(u" And AccountName In (?,?)"_s, {u"A"_s, u"B"_s});
    QCOMPARE(form->AccountFilter, expected);
    QCOMPARE(form->ReportFilter, expected);
}

void MakeReportFormTest::refusedBound_data()
{
    // Four rows: the bad text goes in either the lower or the upper field, and the amount box is
    // either ticked or unticked when confirm is clicked.
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("lower");
    QTest::newRow("lower, ticked") << true << true;
    QTest::newRow("lower, not ticked") << false << true;
    QTest::newRow("upper, ticked") << true << false;
    QTest::newRow("upper, not ticked") << false << false;
}

void MakeReportFormTest::refusedBound()
{
    // A bound of "1.2.3" would select nothing without a word; it is refused
    // even when "金额范围" is not ticked, and nothing changes.
    QFETCH(bool, ticked);
    QFETCH(bool, lower);
    const SqlText before(u" And (MoneySum < 0)"_s);
    form->ReportFilter = before;
    form->show();
    // The window must be active for focusWidget to report the field that confirm focuses.
    QApplication::setActiveWindow(form.get());
    // Ticking first enables the bound fields, which a showing leaves disabled. The box then takes
    // its row's state before confirm.
    form->amountRangeBox->setChecked(true);
    QLineEdit* field = lower ? form->lowerEdit : form->upperEdit;
    field->setText(u"1.2.3"_s);
    form->amountRangeBox->setChecked(ticked);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{u"金额格式有误，请重新输入"_s});
    QVERIFY(form->isVisible());
    // The result stays 0 and the window stays visible, so confirm did not close the dialog.
    QCOMPARE(form->result(), 0);
    QCOMPARE(form->ReportFilter, before);
    // Focus goes to whichever field held "1.2.3", lower or upper.
    QCOMPARE(QApplication::focusWidget(), field);
}

void MakeReportFormTest::negativeLowerBoundIsAccepted()
{
    form->show();
    form->amountRangeBox->setChecked(true);
    form->lowerEdit->setText(u"-20"_s);
    form->confirmButton->click();
    QVERIFY(messages->texts().isEmpty());
    // The text is bound as the double -20.0 and compared with the absolute amount. Nothing refuses
    // it for its sign.
    QCOMPARE(form->ReportFilter, SqlText(u" And (ABS(MoneySum) > ?)"_s, {-20.0}));
}

void MakeReportFormTest::cancelKeepsTheFields()
{
    const SqlText filter(u" And AccountName In (?)"_s, {u"A"_s});
    form->ReportFilter = filter;
    form->AccountFilter = filter;
    form->StartDate = QDate(2028, 2, 1);
    form->show();
    // A date range ticked just before cancel must not reach StartDate when the dialog is rejected.
    form->dateRangeBox->setChecked(true);
    form->cancelButton->click();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(form->ReportFilter, filter);
    QCOMPARE(form->AccountFilter, filter);
    QCOMPARE(form->StartDate, QDate(2028, 2, 1));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(MakeReportFormTest)
#include "MakeReportFormTest.moc"
