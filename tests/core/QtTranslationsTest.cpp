#include "QtTranslations.h"
#include "ModalHelper.h"
#include "WidgetMessages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Qt's own texts in Chinese: without the translations a confirmation asked in
// Chinese offered English "Yes" and "No".
class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void confirmationButtonsAreChinese();
};

void QtTranslationsTest::initTestCase()
{
    QVERIFY(installQtChineseTranslations(*QCoreApplication::instance()));
}

void QtTranslationsTest::confirmationButtonsAreChinese()
{
    // The real message boxes, as the program shows them.
    WidgetMessages messages;
    QString yes;
    QString no;
    whenModal<QMessageBox>([&yes, &no](QMessageBox* box) {
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!messages.question(u"删除警告"_s, u"确定要删除该记录吗？"_s));
    QCOMPARE(yes, u"是(&Y)"_s);
    QCOMPARE(no, u"否(&N)"_s);
}

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
