/*
 * Checks that every window showing a record's name shows a markup-looking name as its plain
 * letters. nameCases pairs a way to store such a name (room, account, parameter, cost item, user,
 * desk setting) with a way to open a window on it. The data function turns each pair into a row by
 * index. namesShowAsTyped stores the name, opens the window and collects its texts through
 * shownTexts. It then checks that the raw name appears, that no label or tooltip would render it
 * as markup, and that no message came up.
 */
#include "AccountBook.h"
#include "AccountForm2.h"
#include "Accounts.h"
#include "ChoseForm.h"
#include "CostEntries.h"
#include "CostForm.h"
#include "DrawForm.h"
#include "FinanceForm.h"
#include "GetPayForm.h"
#include "Globals.h"
#include "LoginForm.h"
#include "MainForm.h"
#include "ModalHelper.h"
#include "Parameters.h"
#include "RoomForm.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "ShiftForm.h"
#include "TestProgram.h"
#include "Users.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace gw;
using namespace gw::test;

namespace {

// A name an operator could type that a label would take for markup: large,
// red and bold if obeyed.
QString markupName(const QString& word)
{
    // For the word 红字 this gives "<b><font color=red size=6>红字</font></b>", which the test
    // searches for verbatim.
    return u"<b><font color=red size=6>"_s + word + u"</font></b>"_s;
}

// A label draws its text as markup when told so, or when left to guess and
// the text looks like markup.
bool drawsMarkup(const QLabel* label)
{
    // Under AutoText the label decides through Qt::mightBeRichText, so a text that starts like a
    // tag is rendered; a PlainText label never counts here.
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Every text the window shows to the operator, as it reads: labels, boxes,
// buttons, list cells, chart marks and its title.
QStringList shownTexts(QWidget* window)
{
    // Texts are read as stored, not as rendered, so a name escaped for display no longer contains
    // the raw name; the title counts as shown text too.
    QStringList texts{window->windowTitle()};
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
        texts << edit->text();
    for (const QComboBox* combo : window->findChildren<QComboBox*>()) {
        // Every item is read, not only the current one, so a name sitting in a closed list still
        // counts.
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        // A view with no model has nothing to show and is skipped.
        if (!model)
            continue;
        // Only top-level rows are walked; data() reads the display role of each cell.
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
        }
    }
    // Chart marks are read as plain text, the letters they draw.
    for (const QGraphicsTextItem* mark : window->findChildren<QGraphicsTextItem*>())
        texts << mark->toPlainText();
    return texts;
}

// One kind of record named with markup and one window that shows it: how the
// name is given to the record and how the window is opened on it.
struct NameCase {
    // Row label for the data-driven test.
    const char* name;
    // Stores the name; a QVERIFY failure inside only leaves this function, so the caller checks
    // QTest::currentTestFailed afterwards.
    std::function<void(const QString&)> give;
    // Returns the window already shown; the name lets a window be pointed at the record just
    // stored.
    std::function<std::unique_ptr<QWidget>(const QString&)> open;
};

void giveRoom(const QString& name)
{
    addRoom(name, u"空闲"_s);
}

void giveAccount(const QString& name)
{
    QString error;
    // QVERIFY2 in a void helper returns from the helper on failure and carries the save error as
    // its message.
    QVERIFY2(AddAccount({name, account::Bank, 100, {}}, &error) == SaveAccountOutcome::Saved, qPrintable(error));
}

void giveUser(const QString& name)
{
    QString error;
    QVERIFY2(AddUser({name, QString(), RightsText(true, true, false)}, &error) == SaveUserOutcome::Saved,
             qPrintable(error));
    // The name also becomes the current user, so it can reach a window through the current user as
    // well as the user table.
    globals().CurrentUser = name;
}

template <typename Form>
std::unique_ptr<QWidget> shown(std::unique_ptr<Form> form)
{
    form->show();
    return form;
}

QList<NameCase> nameCases()
{
    return {
        {"房间 on the dashboard", giveRoom,
         [](const QString&) {
             auto form = std::make_unique<TFormMain>(globals().AppDir);
             form->show();
             // FirstShow is called by hand after show, and the window is returned already visible.
             form->FirstShow();
             return std::unique_ptr<QWidget>(std::move(form));
         }},
        {"房间 in the room window", giveRoom,
         [](const QString& name) {
             auto form = std::make_unique<TFormRoom>();
             // Looks the room up by name so the window opens on the record this row added.
             form->RecordIndex = scalar(u"Select RoomIndex From Room Where RoomName = ?"_s, {name}).toInt();
             return shown(std::move(form));
         }},
        {"帐户 on the finance tiles", giveAccount,
         [](const QString&) {
             auto form = std::make_unique<TFormFinance>();
             // The answer for the chooser dialog is queued before show, since the finance window
             // raises that dialog while opening.
             whenModal<TFormChose>([](TFormChose* chose) { chose->Choose(u"1"_s); });
             return shown(std::move(form));
         }},
        {"帐户 in its action window", giveAccount,
         [](const QString& name) {
             auto form = std::make_unique<TFormAccount2>();
             form->TileName = name;
             form->BalanceText = u"100.00"_s;
             return shown(std::move(form));
         }},
        {"帐户 in the transfer window", giveAccount,
         [](const QString&) {
             auto form = std::make_unique<TFormDraw>();
             // A fixed date and a do-nothing refresh stand in for the finance hooks, so the window
             // opens on its own.
             form->Finance.financeDate = [] { return QDate(2026, 12, 11); };
             form->Finance.refreshFinance = [] {};
             return shown(std::move(form));
         }},
        {"客户 in the money record window",
         [](const QString& name) {
             QString error;
             QVERIFY2(AddParameter(4, name, &error) == ParameterOutcome::Done, qPrintable(error));
         },
         [](const QString&) {
             auto form = std::make_unique<TFormGetPay>();
             form->Finance.financeDate = [] { return QDate(2026, 12, 11); };
             form->Finance.refreshFinance = [] {};
             return shown(std::move(form));
         }},
        {"消费项目 in the consumption window",
         [](const QString& name) {
             QString error;
             QVERIFY2(AddCostItem(name, 5, &error) == SaveItemOutcome::Saved, qPrintable(error));
         },
         [](const QString&) {
             auto form = std::make_unique<TFormCost>();
             // The cost window is opened on a preset room; only the item list is under test.
             form->PresetRoom = u"A01"_s;
             return shown(std::move(form));
         }},
        {"用户 in the login window", giveUser, [](const QString&) { return shown(std::make_unique<TFormLogin>()); }},
        {"用户 in the shift window", giveUser, [](const QString&) { return shown(std::make_unique<TFormShift>()); }},
        {"前台 in the shift window",
         [](const QString& name) { QVERIFY(writeSetting(Setting::DeskName, name)); },
         [](const QString&) { return shown(std::make_unique<TFormShift>()); }},
    };
}

} // namespace

// A name that looks like markup was drawn as markup: an account
// "<b><font color=red size=6>…" came out large and red on its tile. Every
// window that shows a record's name shows it as the letters typed.
class MarkupNamesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void namesShowAsTyped_data();
    void namesShowAsTyped();

private:
    std::unique_ptr<TestProgram> program;
    std::unique_ptr<ScriptedMessages> messages;
};

void MarkupNamesTest::init()
{
    // Each row gets a fresh program copy and database, so names stored by earlier rows never show
    // here.
    program = std::make_unique<TestProgram>();
    program->copyProgramFiles();
    program->createAndOpenDatabase();
    // Messages are captured from here on, which the final check relies on.
    messages = std::make_unique<ScriptedMessages>();
    // Choosing and loading the book must succeed before any window that reads it opens.
    QVERIFY(ChooseAccountBook(QString::fromUtf16(BothBooks)));
    QVERIFY(LoadAccountBook());
}

void MarkupNamesTest::cleanup()
{
    // Torn down in reverse order of creation.
    messages.reset();
    program.reset();
}

void MarkupNamesTest::namesShowAsTyped_data()
{
    // An index is stored rather than the case itself, and the test rebuilds the list to pick it.
    QTest::addColumn<int>("row");
    const QList<NameCase> cases = nameCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void MarkupNamesTest::namesShowAsTyped()
{
    QFETCH(int, row);
    // Rebuilt per row, since the data table carries only the index.
    const NameCase shownCase = nameCases().at(row);
    const QString name = markupName(u"红字"_s);
    shownCase.give(name);
    // Stops here so no window opens on a record that was never saved.
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<QWidget> window = shownCase.open(name);
    // Spins the event loop until the window is visible or the default timeout passes.
    QTRY_VERIFY(window->isVisible());

    const QStringList texts = shownTexts(window.get());
    // The raw name must appear in at least one text; on failure every collected text is printed,
    // joined by " | ".
    QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return text.contains(name); }),
             qPrintable(texts.join(u" | "_s)));
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // Only labels holding the raw tag are checked; a label showing an escaped name has no
        // "<font" in its text.
        if (label->text().contains(u"<font"_s))
            QVERIFY2(!drawsMarkup(label), qPrintable(label->objectName() + u": "_s + label->text()));
    }
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const QString tip = widget->toolTip();
        // A tooltip that looks like rich text is rendered as markup, so one carrying the name must
        // not.
        if (tip.contains(name))
            QVERIFY2(!Qt::mightBeRichText(tip), qPrintable(tip));
    }
    // Any message shown while storing or opening fails the row.
    QCOMPARE(messages->texts(), QStringList());
}

QTEST_MAIN(MarkupNamesTest)
#include "MarkupNamesTest.moc"
