/*
 * Drives the account-choice dialog and the progress window of the monthly summary through their
 * widgets, offscreen, against a fresh database holding two bank accounts. A fake clock fixed on 10
 * February 2028 decides the default period. Before each test, init opens the database, scripts the
 * message boxes and loads the account book that covers both books, and cleanup drops these again
 * in reverse order. The choice dialog is expected to open on the clock's month, keep its ticked
 * ranges and dates across a cancel, read the account list again each time it is shown, and refuse
 * a period whose first day comes after its last.
 */
#include "AccountBook.h"
#include "AccountChoseForm.h"
#include "Accounts.h"
#include "ProgressForm.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The two small windows of the monthly account summary, offscreen.
class MonthSummaryWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rangeStartsOnTheCurrentMonth();
    void choicesSurviveAndTheListIsReadAgain();
    void progressIsNotModal();
    void periodEndingBeforeItStartsIsRefused();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeClock> clock;
};

void MonthSummaryWindowsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    // 2028 is a leap year, so a clock on 10 February gives a default range of 1 to 29 February.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2028, 2, 10), QTime(9, 0)));
    QString error;
    QCOMPARE(AddAccount({u"工行"_s, account::Bank, 0, {}}, &error), SaveAccountOutcome::Saved);
    QCOMPARE(AddAccount({u"农行"_s, account::Bank, 0, {}}, &error), SaveAccountOutcome::Saved);
    // With both books chosen and loaded, the dialog's list holds three entries, with 现金 first.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BothBooks)));
    QVERIFY(LoadAccountBook());
}

void MonthSummaryWindowsTest::cleanup()
{
    clock.reset();
    messages.reset();
    program.reset();
}

void MonthSummaryWindowsTest::rangeStartsOnTheCurrentMonth()
{
    TFormAccountChose form;
    QCOMPARE(form.firstDayPicker->date(), QDate(2028, 2, 1));
    QCOMPARE(form.lastDayPicker->date(), QDate(2028, 2, 29));
    // Until their range boxes are ticked, the account list and both day pickers stay disabled.
    QVERIFY(!form.accountList->isEnabled());
    QVERIFY(!form.firstDayPicker->isEnabled() && !form.lastDayPicker->isEnabled());
    form.show();
    // The count is read only after show, since the list is filled when the dialog is shown.
    QCOMPARE(form.accountList->count(), 3);
    QCOMPARE(form.accountList->item(0)->text(), u"现金"_s);
    form.accountRangeBox->click();
    QVERIFY(form.accountList->isEnabled());
    form.dateRangeBox->click();
    QVERIFY(form.firstDayPicker->isEnabled() && form.lastDayPicker->isEnabled());
    // A second click unticks the date range and disables both pickers again.
    form.dateRangeBox->click();
    QVERIFY(!form.firstDayPicker->isEnabled() && !form.lastDayPicker->isEnabled());
    // Accounts are ticked but none is selected, and confirming is still accepted.
    form.confirmButton->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void MonthSummaryWindowsTest::choicesSurviveAndTheListIsReadAgain()
{
    TFormAccountChose form;
    form.show();
    form.accountRangeBox->click();
    form.dateRangeBox->click();
    form.firstDayPicker->setDate(QDate(2028, 1, 5));
    form.cancelButton->click();
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // The same dialog object is shown again after the bank book is loaded, so the smaller list of
    // two proves it was read again.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    form.show();
    QCOMPARE(form.accountList->count(), 2);
    QCOMPARE(form.accountList->item(1)->text(), u"农行"_s);
    QVERIFY(form.accountRangeBox->isChecked() && form.accountList->isEnabled());
    QVERIFY(form.dateRangeBox->isChecked());
    QCOMPARE(form.firstDayPicker->date(), QDate(2028, 1, 5));
    // Neither the cancel nor showing the dialog again put up a message.
    QVERIFY(messages->texts().isEmpty());
}

void MonthSummaryWindowsTest::progressIsNotModal()
{
    TFormProgress form;
    QCOMPARE(form.windowTitle(), u"FormProgress"_s);
    form.show();
    QVERIFY(!form.isModal());
    form.progressBar->setRange(0, 4);
    form.progressBar->setValue(3);
    // Looking the bar up by the object name ProgressBar1 shows that the progressBar member is that
    // child.
    QCOMPARE(form.findChild<QProgressBar*>(u"ProgressBar1"_s)->value(), 3);
}

// Such a period printed an opening balance counted to the wrong day.
void MonthSummaryWindowsTest::periodEndingBeforeItStartsIsRefused()
{
    TFormAccountChose form;
    form.show();
    form.dateRangeBox->click();
    form.firstDayPicker->setDate(QDate(2028, 2, 10));
    form.lastDayPicker->setDate(QDate(2028, 2, 9));
    form.confirmButton->click();
    // The refusal shows exactly one message, leaves the dialog open and keeps its result at 0.
    QCOMPARE(messages->texts(), QStringList{u"开始日期不能晚于结束日期"_s});
    QVERIFY(form.isVisible());
    QCOMPARE(form.result(), 0);
    // One day is a period; and days not chosen are not checked.
    form.lastDayPicker->setDate(QDate(2028, 2, 10));
    form.confirmButton->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    // The result is reset so that the next confirm is seen on its own.
    form.setResult(0);
    form.show();
    // The last day is again before the first, but the range is unticked, so confirm accepts and
    // the message count stays at one.
    form.lastDayPicker->setDate(QDate(2028, 2, 1));
    form.dateRangeBox->click();
    form.confirmButton->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    QCOMPARE(messages->texts().size(), 1);
}

QTEST_MAIN(MonthSummaryWindowsTest)
#include "MonthSummaryWindowsTest.moc"
