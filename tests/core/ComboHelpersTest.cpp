/*
 * Tests for filling a combo box from a query column and for selecting an item by its text. Each
 * loading test opens its own fresh database, while the selection test needs none.
 */
#include "ComboHelpers.h"
#include "ScriptedMessages.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

class ComboHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void loadsColumnInResultOrder();
    void withAllAndNoRowsLeavesOnlyAll();
    void failingQueryShowsMessageAndKeepsAll();
    void selectsTheLastEqualItem();
};

void ComboHelpersTest::loadsColumnInResultOrder()
{
    TestProgram program;
    program.createAndOpenDatabase();
    // Rows are added as B then A, so "A" coming first shows the query's Order By decides the
    // order, not insertion.
    addRoom(u"B"_s, u"空闲"_s);
    addRoom(u"A"_s, u"空闲"_s);
    QComboBox combo;
    combo.addItem(u"old"_s);
    LoadComboFromQuery(&combo, SqlText(u"Select RoomName From Room Where RoomIndex > ? Order By RoomName"_s, {1}), false,
                       u"RoomName"_s);
    // Two items means the old item was cleared and, with the flag false, no "所有" entry was added.
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), u"A"_s);
    QCOMPARE(combo.currentIndex(), 0);
}

void ComboHelpersTest::withAllAndNoRowsLeavesOnlyAll()
{
    TestProgram program;
    program.createAndOpenDatabase();
    QComboBox combo;
    // With the flag true, "所有" is added. Since no rows match, it is the only item and is selected.
    LoadComboFromQuery(&combo, SqlText(u"Select RoomName From Room Where RoomIndex > 1"_s), true, u"RoomName"_s);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.currentText(), u"所有"_s);
}

void ComboHelpersTest::failingQueryShowsMessageAndKeepsAll()
{
    TestProgram program;
    program.createAndOpenDatabase();
    // ScriptedMessages catches the message boxes, so the failure message can be checked without a
    // dialog.
    ScriptedMessages messages;
    QComboBox combo;
    LoadComboFromQuery(&combo, SqlText(u"Select Nothing From Nowhere"_s), true, u"Nothing"_s);
    QCOMPARE(messages.texts(), QStringList{u"LoadCombo失败"_s});
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), u"所有"_s);
}

void ComboHelpersTest::selectsTheLastEqualItem()
{
    QComboBox combo;
    combo.addItems({u"现金"_s, u"银行"_s, u"现金"_s, u"Cash"_s});
    combo.setCurrentIndex(1);
    // Matching is exact and case-sensitive. When nothing matches, the current index is left as it
    // was.
    SelectComboText(&combo, u"cash"_s); // case matters: nothing equal, selection kept
    QCOMPARE(combo.currentIndex(), 1);
    SelectComboText(&combo, u"现金"_s);
    // Two items read "现金"; the later one (index 2) is chosen.
    QCOMPARE(combo.currentIndex(), 2);
}

QTEST_MAIN(ComboHelpersTest)
#include "ComboHelpersTest.moc"
