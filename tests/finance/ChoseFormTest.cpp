/*
 * Drives the book-choice dialog offscreen. Each run gets a fresh TestProgram with the program
 * files copied, a ScriptedMessages recorder and a new TFormChose. A picture click must accept the
 * dialog, write its book number to the AccountType setting and leave LoadAccountBook a matching
 * type filter. Closing must reject and leave no options file. A folder standing where the options
 * file goes makes the write fail: the failure is reported by message and the dialog stays up.
 */
#include "ChoseForm.h"
#include "AccountBook.h"
#include "Globals.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "TestProgram.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// The book choice offscreen: each picture keeps its book in the options file.
class ChoseFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pictureChoosesItsBook_data();
    void pictureChoosesItsBook();
    void closingWritesNothing();
    void failedWriteIsReported();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<TFormChose> form;
};

void ChoseFormTest::init()
{
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    messages = std::make_unique<ScriptedMessages>();
    form = std::make_unique<TFormChose>();
}

void ChoseFormTest::cleanup()
{
    // Torn down in reverse order of creation, the form first, so nothing outlives the program it
    // was built on.
    form.reset();
    messages.reset();
    program.reset();
}

void ChoseFormTest::pictureChoosesItsBook_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariantList>("types");
    // Image5 writes 5 and filters on both types 1 and 2; Image1 and Image2 each filter on their
    // own type only.
    QTest::newRow("general ledger") << u"Image5"_s << u"5"_s << QVariantList{1, 2};
    QTest::newRow("bank book") << u"Image1"_s << u"1"_s << QVariantList{1};
    QTest::newRow("cash book") << u"Image2"_s << u"2"_s << QVariantList{2};
}

void ChoseFormTest::pictureChoosesItsBook()
{
    QFETCH(QString, picture);
    QFETCH(QString, value);
    QFETCH(QVariantList, types);
    // Starting from 0 shows that the click wrote the value, rather than an earlier value being
    // left in place.
    QVERIFY(writeSetting(Setting::AccountType, u"0"_s));
    form->show();
    auto* button = form->findChild<QToolButton*>(picture);
    QVERIFY(button);
    QVERIFY(!button->icon().isNull());
    button->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(readSetting(Setting::AccountType), value);
    // The next refresh of the finance area works on that book.
    QVERIFY(LoadAccountBook());
    QCOMPARE(globals().AccountBookFilter.values, types);
    QVERIFY(messages->texts().isEmpty());
}

void ChoseFormTest::closingWritesNothing()
{
    form->show();
    QVERIFY(form->close());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(globals().IniPath));
}

void ChoseFormTest::failedWriteIsReported()
{
    // The options file's place is taken by a folder, so it cannot be written.
    QVERIFY(QDir().mkpath(globals().IniPath));
    form->show();
    form->cashBookPicture->click();
    QCOMPARE(messages->texts(), QStringList{u"参数保存失败："_s + globals().IniPath});
    // A failed write neither accepts nor hides the dialog.
    QVERIFY(form->isVisible());
}

QTEST_MAIN(ChoseFormTest)
#include "ChoseFormTest.moc"
