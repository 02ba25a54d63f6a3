#include "AccountBook.h"
#include "Accounts.h"
#include "Database.h"
#include "GetPayForm.h"
#include "MoneyRecords.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The money record window proposes a serial when it opens; another desk may
// write a record with that serial before this one is confirmed.
class ProposedSerialFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serialTakenByAnotherDesk_data();
    void serialTakenByAnotherDesk();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<RecordingPreview> preview;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TFormGetPay> form;
    const QDate financeDate{2026, 12, 9};
};

void ProposedSerialFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    messages = std::make_unique<ScriptedMessages>();
    preview = std::make_unique<RecordingPreview>();
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
    QString error;
    QCOMPARE(AddAccount({u"工行"_s, account::Bank, 0, {}}, &error), SaveAccountOutcome::Saved);
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BankBook)));
    QVERIFY(LoadAccountBook());
    form = std::make_unique<TFormGetPay>();
    form->Finance.financeDate = [this] { return financeDate; };
    form->Finance.refreshFinance = [] {};
}

void ProposedSerialFormTest::cleanup()
{
    form.reset();
    clock.reset();
    preview.reset();
    messages.reset();
    program.reset();
}

void ProposedSerialFormTest::serialTakenByAnotherDesk_data()
{
    QTest::addColumn<QString>("typed"); // empty: the proposed serial is left as it is
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("proposed") << QString() << u"SR26120902"_s
                              << u"记录新增成功（单据编号SR26120901已被其他前台使用，本记录的编号为SR26120902）"_s;
    // The operator's own serial stays, even one in use: serials are not unique.
    QTest::newRow("typed") << u"SR26120901"_s << u"SR26120901"_s << u"记录新增成功"_s;
}

void ProposedSerialFormTest::serialTakenByAnotherDesk()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    form->Mode = u"新增"_s;
    form->Kind = u"财务收入"_s;
    form->show();
    QCOMPARE(form->serialEdit->text(), u"SR26120901"_s);
    if (!typed.isEmpty()) {
        // Typed by the operator, even as the proposed text: the operator chose it.
        form->serialEdit->clear();
        QTest::keyClicks(form->serialEdit, typed);
    }

    // The other desk's record, with the serial its own window proposed.
    const MoneyRecordInput other{u"SR26120901"_s, u"工行"_s, u"张三"_s, financeDate, u"销售收入"_s,
                                 u"5"_s,          u"现金"_s, u"收据"_s, QString(),   QString()};
    QCOMPARE(int(AddMoneyRecord(other, u"财务收入"_s, 0, financeDate, financeDate).status),
             int(MoneyRecordResult::Status::Saved));

    form->amountEdit->setText(u"100"_s);
    form->confirmButton->click();
    QCOMPARE(messages->texts(), QStringList{message});
    QCOMPARE(scalar(u"Select MoneySerial From MoneyTable Where MoneyIn = 100"_s).toString(), stored);
}

QTEST_MAIN(ProposedSerialFormTest)
#include "ProposedSerialFormTest.moc"
