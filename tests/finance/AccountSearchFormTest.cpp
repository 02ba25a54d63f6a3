/*
 * Drives the account search dialog offscreen and checks the filter it leaves in SearchFilter by
 * listing the names that filter selects. Each test shows the form, types into the name and remark
 * fields, then clicks confirm or cancel. init gives each test a fresh database holding two added
 * accounts; cleanup drops the form before the program.
 */
#include "AccountSearchForm.h"
#include "Accounts.h"
#include "TestProgram.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The account search offscreen: the filter it leaves for the tiles.
class AccountSearchFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void confirmBuildsTheFilter();
    void cancelKeepsTheFilter();
    void emptySearchListsEveryAccountAgain();

private:
    // Lists names through the form's current SearchFilter. A failing query stops the whole run
    // with qFatal rather than yielding an empty list to compare.
    QStringList listed();
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<TFormAccountSearch> form;
};

void AccountSearchFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    QString error;
    QCOMPARE(AddAccount({u"Bank of X"_s, account::Bank, 0, u"卡号 6222"_s}, &error),
             SaveAccountOutcome::Saved);
    QCOMPARE(AddAccount({u"备用金"_s, account::Cash, 0, u"抽屉"_s}, &error), SaveAccountOutcome::Saved);
    form = std::make_unique<TFormAccountSearch>();
}

void AccountSearchFormTest::cleanup()
{
    form.reset();
    program.reset();
}

QStringList AccountSearchFormTest::listed()
{
    QStringList names;
    QString error;
    if (!ListAccountNames(form->SearchFilter, &names, &error))
        qFatal("list: %s", qPrintable(error));
    return names;
}

void AccountSearchFormTest::confirmBuildsTheFilter()
{
    form->show();
    form->nameEdit->setText(u"bank"_s);
    form->remarkEdit->setText(u"6222"_s);
    form->confirmButton->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // "bank" matches "Bank of X" whatever the Latin case, and the remark "6222" must match as
    // well, so 备用金 stays out.
    QCOMPARE(listed(), QStringList{u"Bank of X"_s});
    form->show();
    // Each showing starts empty.
    QCOMPARE(form->nameEdit->text(), QString());
    QCOMPARE(form->remarkEdit->text(), QString());
}

void AccountSearchFormTest::cancelKeepsTheFilter()
{
    form->show();
    form->remarkEdit->setText(u"抽屉"_s);
    form->confirmButton->click();
    form->show();
    form->nameEdit->setText(u"Bank"_s);
    form->cancelButton->click();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    // The cancelled name "Bank" is dropped, so the remark filter from the earlier confirm still
    // selects only 备用金.
    QCOMPARE(listed(), QStringList{u"备用金"_s});
}

void AccountSearchFormTest::emptySearchListsEveryAccountAgain()
{
    form->show();
    form->nameEdit->setText(u"备用"_s);
    form->confirmButton->click();
    QCOMPARE(listed(), QStringList{u"备用金"_s});
    form->show();
    form->confirmButton->click();
    QVERIFY(form->SearchFilter.isEmpty());
    // With both fields empty the filter is cleared, and every account comes back in key order,
    // including 现金, which init never adds.
    QCOMPARE(listed(), (QStringList{u"现金"_s, u"Bank of X"_s, u"备用金"_s}));
}

QTEST_MAIN(AccountSearchFormTest)
#include "AccountSearchFormTest.moc"
