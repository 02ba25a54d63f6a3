#include "WidgetMessages.h"
#include "ModalHelper.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The real message boxes show names and paths the operator typed. A message
// box takes a text for markup when it looks like markup, so a room "1<b>号"
// showed as a bold "号" and "a&lt;b" as "a<b".
class WidgetMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void textsShowAsTyped_data();
    void textsShowAsTyped();
};

void WidgetMessagesTest::textsShowAsTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("information") << u"information"_s << u"房间 1<b>号</b> 已结账"_s;
    QTest::newRow("error") << u"error"_s << u"无法写入文件：/tmp/<i>备份</i>.db"_s;
    QTest::newRow("question") << u"question"_s << u"确定要删除用户 a&lt;b 吗？"_s;
}

void WidgetMessagesTest::textsShowAsTyped()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QVERIFY(Qt::mightBeRichText(text)); // what made the box render it as markup
    WidgetMessages messages;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    whenModal<QMessageBox>([&shown, &format](QMessageBox* box) {
        shown = box->text();
        format = box->textFormat();
        box->buttons().constLast()->click();
    });
    if (kind == u"information"_s)
        messages.information(text);
    else if (kind == u"error"_s)
        messages.error(text);
    else
        messages.question(u"删除警告"_s, text);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
}

QTEST_MAIN(WidgetMessagesTest)
#include "WidgetMessagesTest.moc"
