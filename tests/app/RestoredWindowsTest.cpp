/*
 * Checks that each window which fills itself on opening keeps the operator's edits through a
 * minimize and restore. restoreCases lists, per window, an opener built on made, a change that
 * mimics the operator, and a state function that joins the relevant fields into one string. The
 * test reads the state on opening and applies the change. It requires the state to differ, then
 * minimizes and restores the window. Finally it requires the same state as before and no message
 * shown.
 */
#include "AccountBook.h"
#include "AccountChoseForm.h"
#include "AccountForm.h"
#include "AccountSearchForm.h"
#include "AskForm.h"
#include "AuditForm.h"
#include "BillReportForm.h"
#include "BillSearchForm.h"
#include "BookForm.h"
#include "CostForm.h"
#include "CostReasonForm.h"
#include "DrawForm.h"
#include "GetPayForm.h"
#include "LoginForm.h"
#include "MakeReportForm.h"
#include "PowerForm.h"
#include "ReportForm.h"
#include "RoomForm.h"
#include "RoomForm2.h"
#include "RoomSearchForm.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "ShiftForm.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// One window that fills itself when it is opened: how it is opened, what the
// operator does in it, and what of that must outlive a minimize and restore.
struct RestoreCase {
    // Row label for the data-driven test.
    const char* name;
    // Returns the dialog constructed, preset and already shown.
    std::function<std::unique_ptr<QDialog>()> open;
    // Edits what an opening routine would overwrite.
    std::function<void(QDialog*)> change;
    // Joins the checked fields, so a change in any one of them alters the string.
    std::function<QString(QDialog*)> state;
};

template <typename Form>
Form* as(QDialog* dialog)
{
    // Unchecked cast: the dialog must be the one made by the same case's open.
    return static_cast<Form*>(dialog);
}

template <typename Form>
std::unique_ptr<QDialog> made(const std::function<void(Form*)>& preset = {})
{
    auto form = std::make_unique<Form>();
    // The preset runs before show, so fields read while opening are already set; an empty function
    // is skipped.
    if (preset)
        preset(form.get());
    form->show();
    return form;
}

// Ordered by descending index, so the first row read is the account with the highest index.
QString firstAccountOutsideTheFront()
{
    // Not the account a fresh list would select first: a reset shows as a change.
    return scalar(u"Select AccountName From Account Where AccountIndex > 1 Order By AccountIndex Desc"_s)
        .toString();
}

QList<RestoreCase> restoreCases()
{
    // One date captured by each finance window, so both open on the same day.
    const QDate financeDate(2026, 12, 9);
    return {
        {"收支记录 from an account",
         [financeDate] {
             return made<TFormGetPay>([financeDate](TFormGetPay* form) {
                 form->Finance.financeDate = [financeDate] { return financeDate; };
                 form->Finance.refreshFinance = [] {};
                 // Opens as a new income record locked to one account, the case where a reset was
                 // visible.
                 form->Mode = u"新增"_s;
                 form->Kind = u"财务收入"_s;
                 form->FixedAccount = firstAccountOutsideTheFront();
             });
         },
         [](QDialog* d) { as<TFormGetPay>(d)->amountEdit->setText(u"88"_s); },
         [](QDialog* d) {
             auto* form = as<TFormGetPay>(d);
             // The enabled flag is written as 0 or 1, so a lock lost on restore changes the state.
             return form->accountCombo->currentText() + u'|' + QString::number(form->accountCombo->isEnabled())
                 + u'|' + form->amountEdit->text() + u'|' + form->serialEdit->text();
         }},
        {"帐户平调",
         [financeDate] {
             return made<TFormDraw>([financeDate](TFormDraw* form) {
                 form->Finance.financeDate = [financeDate] { return financeDate; };
                 form->Finance.refreshFinance = [] {};
             });
         },
         [](QDialog* d) {
             auto* form = as<TFormDraw>(d);
             // Indexes 0 and 1 need at least two accounts in the list.
             form->sourceCombo->setCurrentIndex(0);
             form->destinationCombo->setCurrentIndex(1);
             form->amountEdit->setText(u"12"_s);
             form->remarkEdit->setText(u"零钱"_s);
         },
         [](QDialog* d) {
             auto* form = as<TFormDraw>(d);
             return form->sourceCombo->currentText() + u'|' + form->destinationCombo->currentText() + u'|'
                 + form->amountEdit->text() + u'|' + form->remarkEdit->text();
         }},
        {"经营报表", [] { return made<TFormReport>(); }, [](QDialog* d) { as<TFormReport>(d)->Changed = true; },
         [](QDialog* d) { return QString::number(as<TFormReport>(d)->Changed); }},
        {"经营状况", [] { return made<TFormBillReport>(); },
         [](QDialog* d) { as<TFormBillReport>(d)->Changed = true; },
         [](QDialog* d) { return QString::number(as<TFormBillReport>(d)->Changed); }},
        {"参数设置", [] { return made<TFormSetting>(); }, [](QDialog* d) { as<TFormSetting>(d)->Changed = true; },
         [](QDialog* d) { return QString::number(as<TFormSetting>(d)->Changed); }},
        {"帐户搜索", [] { return made<TFormAccountSearch>(); },
         [](QDialog* d) { as<TFormAccountSearch>(d)->nameEdit->setText(u"工"_s); },
         [](QDialog* d) { return as<TFormAccountSearch>(d)->nameEdit->text(); }},
        {"帐单搜索", [] { return made<TFormBillSearch>(); },
         [](QDialog* d) { as<TFormBillSearch>(d)->Edit1->setText(u"2612"_s); },
         [](QDialog* d) { return as<TFormBillSearch>(d)->Edit1->text(); }},
        {"房间搜索", [] { return made<TFormRoomSearch>(); },
         [](QDialog* d) { as<TFormRoomSearch>(d)->Edit1->setText(u"A"_s); },
         [](QDialog* d) { return as<TFormRoomSearch>(d)->Edit1->text(); }},
        {"新增用户", [] { return made<TFormPower>(); },
         [](QDialog* d) { as<TFormPower>(d)->Edit1->setText(u"小王"_s); },
         [](QDialog* d) { return as<TFormPower>(d)->Edit1->text(); }},
        {"问答", [] { return made<TFormAsk>(); }, [](QDialog* d) { as<TFormAsk>(d)->Edit1->setText(u"答"_s); },
         [](QDialog* d) { return as<TFormAsk>(d)->Edit1->text(); }},
        {"新增消费项目", [] { return made<TFormCostReason>(); },
         [](QDialog* d) { as<TFormCostReason>(d)->Edit1->setText(u"可乐"_s); },
         [](QDialog* d) { return as<TFormCostReason>(d)->Edit1->text(); }},
        {"自定报表", [] { return made<TFormMakeReport>(); },
         [](QDialog* d) { as<TFormMakeReport>(d)->remarkEdit->setText(u"押金"_s); },
         [](QDialog* d) { return as<TFormMakeReport>(d)->remarkEdit->text(); }},
        {"新增预订", [] { return made<TFormBook>(); },
         [](QDialog* d) { as<TFormBook>(d)->Memo1->setPlainText(u"生日会"_s); },
         [](QDialog* d) { return as<TFormBook>(d)->Memo1->toPlainText(); }},
        {"新增帐户", [] { return made<TFormAccount>(); },
         [](QDialog* d) { as<TFormAccount>(d)->nameEdit->setText(u"建行"_s); },
         [](QDialog* d) { return as<TFormAccount>(d)->nameEdit->text(); }},
        {"新增房间", [] { return made<TFormRoom2>(); },
         [](QDialog* d) { as<TFormRoom2>(d)->Edit1->setText(u"Z99"_s); },
         [](QDialog* d) { return as<TFormRoom2>(d)->Edit1->text(); }},
        {"操作日志", [] { return made<TFormAudit>(); },
         [](QDialog* d) { as<TFormAudit>(d)->searchEdit->setText(u"结帐"_s); },
         [](QDialog* d) { return as<TFormAudit>(d)->searchEdit->text(); }},
        {"交班",
         [] { return made<TFormShift>(); },
         [](QDialog* d) {
             auto* form = as<TFormShift>(d);
             form->paidOutEdit->setText(u"20"_s);
             form->remarkEdit->setText(u"短一角"_s);
         },
         [](QDialog* d) {
             auto* form = as<TFormShift>(d);
             return form->paidOutEdit->text() + u'|' + form->remarkEdit->text();
         }},
        {"新增消费", [] { return made<TFormCost>([](TFormCost* form) { form->PresetRoom = u"A01"_s; }); },
         [](QDialog* d) { as<TFormCost>(d)->Edit1->setText(u"8"_s); },
         [](QDialog* d) { return as<TFormCost>(d)->Edit1->text(); }},
        {"房间经营管理",
         [] {
             return made<TFormRoom>([](TFormRoom* form) {
                 // Min(RoomIndex) opens the window on a room the database already holds.
                 form->RecordIndex = scalar(u"Select Min(RoomIndex) From Room"_s).toInt();
             });
         },
         [](QDialog* d) { as<TFormRoom>(d)->Edit1->setText(u"测试客人甲"_s); },
         [](QDialog* d) { return as<TFormRoom>(d)->Edit1->text(); }},
        {"帐户月结选择", [] { return made<TFormAccountChose>(); },
         [](QDialog* d) { as<TFormAccountChose>(d)->accountList->item(0)->setSelected(true); },
         [](QDialog* d) {
             QStringList chosen;
             for (const QListWidgetItem* item : as<TFormAccountChose>(d)->accountList->selectedItems())
                 chosen << item->text();
             return chosen.join(u',');
         }},
        {"登录", [] { return made<TFormLogin>(); }, [](QDialog* d) { as<TFormLogin>(d)->Edit1->setText(u"secret"_s); },
         [](QDialog* d) { return as<TFormLogin>(d)->Edit1->text(); }},
    };
}

} // namespace

// A window brought back from minimized went through its opening again: the
// money record window fell back to the first account with the amount cleared,
// the report windows forgot that a bill had changed. Every window that fills
// itself when opened keeps what the operator had when it is restored.
class RestoredWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restoreChangesNothing_data();
    void restoreChangesNothing();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void RestoredWindowsTest::init()
{
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    // The cases read rooms and accounts that must already exist: the lowest room index, list item
    // 0, combo indexes 0 and 1.
    program->createAndOpenDatabase(true);
    messages = std::make_unique<ScriptedMessages>();
    // Both account books are loaded so the finance and account windows can fill themselves.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BothBooks)));
    QVERIFY(LoadAccountBook());
}

void RestoredWindowsTest::cleanup()
{
    // Torn down in reverse order of creation.
    messages.reset();
    program.reset();
}

void RestoredWindowsTest::restoreChangesNothing_data()
{
    // Only an index is stored; the test rebuilds the list to fetch its case.
    QTest::addColumn<int>("row");
    const QList<RestoreCase> cases = restoreCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void RestoredWindowsTest::restoreChangesNothing()
{
    QFETCH(int, row);
    const RestoreCase window = restoreCases().at(row);
    const std::unique_ptr<QDialog> dialog = window.open();
    // made shows the dialog before returning, so it must be visible already.
    QVERIFY(dialog->isVisible());
    const QString opened = window.state(dialog.get());
    window.change(dialog.get());
    const QString typed = window.state(dialog.get());
    // The change has to be visible in the state, or the comparison after restore would prove
    // nothing.
    QVERIFY2(typed != opened, qPrintable(typed));

    // Minimizing and then returning to the normal state is where a window that refills on show
    // would reset its fields.
    dialog->setWindowState(Qt::WindowMinimized);
    dialog->setWindowState(Qt::WindowNoState);
    QVERIFY(dialog->isVisible());
    // Every field the state reads must match what it held after the change.
    QCOMPARE(window.state(dialog.get()), typed);
    // A restore must bring up no message either.
    QCOMPARE(messages->texts(), QStringList());
}

QTEST_MAIN(RestoredWindowsTest)
#include "RestoredWindowsTest.moc"
