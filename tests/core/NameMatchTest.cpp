#include "NameMatch.h"
#include "LetterRulesDatabase.h"
#include "TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

// Names are told apart without regard to Latin case, and every name is found
// by itself on either engine, whatever letter rules the server database was
// made with.
class NameMatchTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void latinCaseFolds_data();
    void latinCaseFolds();
    void takenNames_data();
    void takenNames();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<LetterRulesDatabase> letters;
};

void NameMatchTest::init()
{
    program = std::make_unique<TestProgram>();
    program->createAndOpenDatabase();
    letters = std::make_unique<LetterRulesDatabase>(*program);
}

void NameMatchTest::cleanup()
{
    letters.reset();
    program.reset();
}

void NameMatchTest::latinCaseFolds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("Latin") << u"O'Brien XYZ"_s << u"o'brien xyz"_s;
    QTest::newRow("accented") << u"ÉMILE"_s << u"Émile"_s;
    QTest::newRow("full-width") << u"ＡＢＣ"_s << u"ＡＢＣ"_s;
    QTest::newRow("Chinese") << u"一号台Ａ"_s << u"一号台Ａ"_s;
    QTest::newRow("around the letters") << u"@[`{"_s << u"@[`{"_s;
}

void NameMatchTest::latinCaseFolds()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldLatinCase(text), folded);
}

void NameMatchTest::takenNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("accented as stored") << u"Émile"_s << true;
    QTest::newRow("Latin case of the rest") << u"ÉMILE"_s << true;
    QTest::newRow("other accent case") << u"émile"_s << false;
    QTest::newRow("full-width as stored") << u"ＡＢＣ台"_s << true;
    QTest::newRow("other full-width case") << u"ａｂｃ台"_s << false;
    QTest::newRow("plain Latin") << u"o'brien"_s << true;
    QTest::newRow("new name") << u"Strasse"_s << false;
}

void NameMatchTest::takenNames()
{
    // A user, account or room named with a letter outside A-Z was not found
    // by its own name on a server whose database folds such letters: the
    // typed name went through the server's Lower(), the stored one through
    // the column's.
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    for (const QString& name : {u"Émile"_s, u"ＡＢＣ台"_s, u"O'Brien"_s, u"Straße"_s})
        addRoom(name, u"空闲"_s);
    QString error;
    const NameColumn rooms{u"Room"_s, u"RoomName"_s, u"RoomIndex"_s, {}};
    const std::optional<bool> found = nameTaken(rooms, typed, 0, &error);
    QVERIFY2(found, qPrintable(error));
    QCOMPARE(*found, taken);
    QCOMPARE(countRows(u"Select * From Room Where "_s + sameName(u"RoomName"_s, typed).text,
                       sameName(u"RoomName"_s, typed).values),
             taken ? 1 : 0);
}

QTEST_MAIN(NameMatchTest)
#include "NameMatchTest.moc"
