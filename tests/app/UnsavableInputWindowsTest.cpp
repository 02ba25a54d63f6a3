/*
 * Opens each input window that saves text, types a bad text into one field and presses save. The
 * bad text holds either a lone surrogate or a NUL. It then checks four things: only the refusal
 * message was shown, exactly the expected questions were asked, nothing stored changed and the
 * window is still open. The FieldCase rows pair a factory with a lambda. The factory builds and
 * shows the window, preset on rows that already exist; the lambda fills the other fields the save
 * needs, puts the bad text into the field under test and triggers the save. The data function
 * crosses every case with both bad texts, and init and cleanup give each row a fresh program,
 * database and message recorder.
 */
#include "AccountBook.h"
#include "BillForm.h"
#include "BookForm.h"
#include "CostForm.h"
#include "Database.h"
#include "DatabaseRows.h"
#include "DrawForm.h"
#include "PowerForm.h"
#include "RoomForm.h"
#include "SavableText.h"
#include "Schema.h"
#include "ScriptedMessages.h"
#include "SettingForm.h"
#include "Settings.h"
#include "ShiftForm.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// One text field of a window: how the window is opened, how the operator
// types into the field and saves, and how many questions on the way are
// answered yes.
struct FieldCase {
    // Becomes the first part of each data row's name.
    const char* name;
    // Builds, presets and shows the window; the returned pointer keeps the window alive for the
    // whole row.
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<void(QDialog*, const QString&)> typeAndSave;
    // The number of yes answers queued before the save; the test also requires exactly this many
    // questions to be shown.
    int questions = 0;
};

// Casts without any check, so the dialog must be the window that the case's own open function
// made.
template <typename Form>
Form* as(QDialog* dialog)
{
    return static_cast<Form*>(dialog);
}

template <typename Form>
std::unique_ptr<QDialog> made(const std::function<void(Form*)>& preset = {})
{
    // The preset runs before show(), so its values are in place at the window's first showing.
    auto form = std::make_unique<Form>();
    if (preset)
        preset(form.get());
    form->show();
    return form;
}

int freeRoom()
{
    // The lowest room index whose state is 空闲.
    return scalar(u"Select Min(RoomIndex) From Room Where RoomState = ?"_s, {u"空闲"_s}).toInt();
}

QString roomName(int room)
{
    return scalar(u"Select RoomName From Room Where RoomIndex = ?"_s, {room}).toString();
}

std::unique_ptr<QDialog> roomWindow()
{
    return made<TFormRoom>([](TFormRoom* form) { form->RecordIndex = freeRoom(); });
}

std::unique_ptr<QDialog> costWindow()
{
    return made<TFormCost>([](TFormCost* form) {
        form->PresetRoomIndex = freeRoom();
        form->PresetRoom = roomName(form->PresetRoomIndex);
    });
}

std::unique_ptr<QDialog> drawWindow()
{
    return made<TFormDraw>([](TFormDraw* form) {
        // The finance date and refresh are replaced by a fixed day and a no-op, so the window does
        // not depend on the clock or on a real finance window.
        form->Finance.financeDate = [] { return QDate(2026, 12, 9); };
        form->Finance.refreshFinance = [] {};
    });
}

QList<FieldCase> fieldCases()
{
    return {
        {"房间经营管理 customer", roomWindow,
         [](QDialog* d, const QString& text) {
             as<TFormRoom>(d)->Edit1->setText(text);
             as<TFormRoom>(d)->ActionBeginExecute();
         }},
        {"房间经营管理 note", roomWindow,
         [](QDialog* d, const QString& text) {
             // A customer name is filled in so that only the note carries the bad text.
             as<TFormRoom>(d)->Edit1->setText(u"张先生"_s);
             as<TFormRoom>(d)->Memo1->setPlainText(text);
             as<TFormRoom>(d)->ActionBeginExecute();
         }},
        {"预订 remark",
         [] {
             return made<TFormBook>([](TFormBook* form) {
                 form->PresetRoomIndex = freeRoom();
                 form->PresetRoom = roomName(form->PresetRoomIndex);
             });
         },
         [](QDialog* d, const QString& text) {
             as<TFormBook>(d)->Memo1->setPlainText(text);
             as<TFormBook>(d)->ActionYesExecute();
         }},
        {"消费 remark", costWindow,
         [](QDialog* d, const QString& text) {
             auto* form = as<TFormCost>(d);
             form->ComboBox1->setCurrentText(u"可乐"_s);
             form->Edit1->setText(u"5"_s);
             form->Memo1->setPlainText(text);
             form->ActionYesExecute();
         }},
        {"消费 item saved", costWindow,
         [](QDialog* d, const QString& text) {
             auto* form = as<TFormCost>(d);
             // The bad text goes into the item name, and the item is saved through SaveItemExecute
             // instead of the window's main save.
             form->ComboBox1->setCurrentText(u"可乐"_s + text);
             form->Edit1->setText(u"5"_s);
             form->SaveItemExecute();
         }},
        {"帐单 customer",
         [] {
             return made<TFormBill>([](TFormBill* form) {
                 // The window is preset on the lowest bill index in the table.
                 form->RecordIndex = scalar(u"Select Min(BillIndex) From Bill"_s).toInt();
             });
         },
         [](QDialog* d, const QString& text) {
             as<TFormBill>(d)->Edit3->setText(text);
             as<TFormBill>(d)->ActionYesExecute();
         }},
        {"帐户平调 remark", drawWindow,
         [](QDialog* d, const QString& text) {
             auto* form = as<TFormDraw>(d);
             // Two different accounts are picked by index, as source and destination.
             form->sourceCombo->setCurrentIndex(0);
             form->destinationCombo->setCurrentIndex(1);
             // More than any account holds: the text is refused before the balance is asked about.
             form->amountEdit->setText(u"99999999"_s);
             form->remarkEdit->setText(text);
             form->ConfirmExecute();
         }},
        {"交班 remark", [] { return made<TFormShift>(); },
         [](QDialog* d, const QString& text) {
             as<TFormShift>(d)->remarkEdit->setText(text);
             as<TFormShift>(d)->ConfirmExecute();
         },
         1},
        {"场馆名称", [] { return made<TFormSetting>(); },
         [](QDialog* d, const QString& text) {
             // A readable prefix keeps the rink name from consisting of the bad text alone.
             as<TFormSetting>(d)->rinkNameEdit->setText(u"冰场"_s + text);
             as<TFormSetting>(d)->RinkNameYes();
         }},
        {"新增用户 password", [] { return made<TFormPower>(); },
         [](QDialog* d, const QString& text) {
             as<TFormPower>(d)->Edit1->setText(u"小李"_s);
             as<TFormPower>(d)->Edit2->setText(u"pw"_s + text);
             as<TFormPower>(d)->ActionYesExecute();
         }},
    };
}

// Every row of every table and the options file: what a refused save must leave alone.
QString everythingStored()
{
    // Each table's name is followed by its rows, each row joined with '|', and the rink name
    // setting comes last. The result is one string to compare before and after the save.
    QStringList stored;
    for (const Schema::Table& table : Schema::tables()) {
        stored << QString::fromUtf16(table.name);
        for (const QVariantList& row : rowsOf(Database::connection(), table)) {
            QStringList values;
            for (const QVariant& value : row)
                values << value.toString();
            stored << values.join(u'|');
        }
    }
    stored << readSetting(Setting::RinkName);
    return stored.join(u'\n');
}

} // namespace

// A lone surrogate or a NUL typed into a window's text field: the save shows
// the refusal as it is, never a window's own failure text or a question
// first, and nothing reaches the database or the options file.
class UnsavableInputWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveRefusesTheText_data();
    void saveRefusesTheText();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void UnsavableInputWindowsTest::init()
{
    // init builds a fresh program with copies of its files and a new database, then opens both
    // account books. Each of these steps must succeed before a row runs.
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase(true);
    messages = std::make_unique<ScriptedMessages>();
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BothBooks)));
    QVERIFY(LoadAccountBook());
}

void UnsavableInputWindowsTest::cleanup()
{
    messages.reset();
    program.reset();
}

void UnsavableInputWindowsTest::saveRefusesTheText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    const QList<FieldCase> cases = fieldCases();
    // 0xD800 is a high surrogate with no low surrogate after it, so the string is not valid
    // UTF-16.
    const QString loneSurrogate = u"甲"_s + QChar(0xD800) + u"乙"_s;
    const QString nul = u"甲"_s + QChar(0) + u"乙"_s;
    for (int i = 0; i < cases.size(); ++i) {
        // Two rows per case, named after the case and the kind of bad text.
        QTest::addRow("%s, lone surrogate", cases[i].name) << i << loneSurrogate;
        QTest::addRow("%s, NUL", cases[i].name) << i << nul;
    }
}

void UnsavableInputWindowsTest::saveRefusesTheText()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    // The case list is built anew for each row, so each open function looks up its room or bill in
    // this row's own database.
    const FieldCase field = fieldCases().at(row);
    const std::unique_ptr<QDialog> dialog = field.open();
    QVERIFY(dialog->isVisible());
    // Opening a window must show no message.
    QCOMPARE(messages->texts(), QStringList());
    // The snapshot is taken after the window opens, so only what the save does is compared.
    const QString before = everythingStored();
    for (int i = 0; i < field.questions; ++i)
        messages->answer({true});

    field.typeAndSave(dialog.get(), text);

    QStringList shown;
    int questions = 0;
    // Questions are only counted; every other message keeps its text for the checks below.
    for (const ScriptedMessages::Shown& s : messages->shown) {
        if (s.kind == u"question"_s)
            ++questions;
        else
            shown << s.text;
    }
    // A lookup as the text is typed may say so before the save does; any other text is wrong.
    QVERIFY(!shown.isEmpty());
    // However many messages there are, each must be exactly UnsavableTextMessage().
    QCOMPARE(shown, QStringList(shown.size(), UnsavableTextMessage()));
    QCOMPARE(questions, field.questions);
    QCOMPARE(everythingStored(), before);
    // After the refusal the window stays open.
    QVERIFY(dialog->isVisible());
}

QTEST_MAIN(UnsavableInputWindowsTest)
#include "UnsavableInputWindowsTest.moc"
