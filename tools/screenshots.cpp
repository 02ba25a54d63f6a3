// Opens the program's windows on a demo database, offscreen, and saves each as
// a PNG, so that layouts can be checked without a display.
#include "BillCakeForm.h"
#include "BillForm.h"
#include "BillReportForm.h"
#include "BillSearchForm.h"
#include "BookForm.h"
#include "BookStateForm.h"
#include "CakeForm.h"
#include "CostForm.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "AccountForm.h"
#include "AccountForm2.h"
#include "AccountChoseForm.h"
#include "AuditForm.h"
#include "ChoseForm.h"
#include "DrawForm.h"
#include "FinanceForm.h"
#include "GetPayForm.h"
#include "GetPayForm2.h"
#include "GetPayForm3.h"
#include "GetPayForm4.h"
#include "GetPayListHalf.h"
#include "Globals.h"
#include "LoginForm.h"
#include "MakeReportForm.h"
#include "MainForm.h"
#include "MoneyRecords.h"
#include "ParameterPage.h"
#include "PowerForm.h"
#include "ReportForm.h"
#include "ProgramFont.h"
#include "Query.h"
#include "Receivables.h"
#include "RoomCakeForm.h"
#include "RoomForm.h"
#include "RoomForm2.h"
#include "RoomSearchForm.h"
#include "SettingForm.h"
#include "ShiftForm.h"
#include "WidgetMessages.h"
#include "WidgetPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Folder that every PNG goes to; main sets it from argv[1] or to "screenshots" before the first
// save runs.
QString outDir;

// Renders the widget as it looks now with grab(), writes it to outDir/name.png and prints that
// path on stdout so a caller can collect the files.
void save(QWidget* widget, const QString& name)
{
    const QString path = outDir + u'/' + name + u".png"_s;
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Grabs the next modal window once exec() shows it, then closes it.
void grabModal(const QString& name)
{
    // The 300 ms timer fires inside the event loop of the exec() or action that follows the call,
    // since that window only appears once control is inside it; so grabModal must be queued just
    // before the call that opens the window. If no modal is active when the timer fires, nothing
    // is saved or closed.
    QTimer::singleShot(300, [name] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            save(modal, name);
            // The login window ignores a close; rejecting is what "取消" does.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
}

// Returns the lowest RoomIndex above 1 among timed rooms in the given state, or 0 when no row
// matches or the query fails, because next() is then false.
int firstRoom(const QString& state)
{
    QSqlQuery query(gw::Database::connection());
    query.prepare(u"Select RoomIndex From Room Where RoomIndex > 1 And RoomState = ? And RoomType = '计时收费' Order By RoomIndex"_s);
    query.addBindValue(state);
    query.exec();
    return query.next() ? query.value(0).toInt() : 0;
}

// A few receivables and payables, part paid, for the page "应收应付".
int addDemoReceivables()
{
    const QDate today = QDate::currentDate();
    // Amounts stay strings, as SaveGetPay takes them; an empty paid marks an entry left wholly
    // unpaid, which skips the payment step below.
    struct Demo {
        const char16_t* kind;
        const char16_t* user;
        int daysAgo;
        const char16_t* amount;
        const char16_t* paid;
        const char16_t* remark;
    };
    const Demo demos[] = {
        {u"应收", u"张先生", 6, u"1200", u"500", u"年卡分期"},
        {u"应收", u"李女士", 3, u"360", u"", u"团体课"},
        {u"应收", u"张先生", 3, u"80", u"80", u"租鞋"},
        {u"应收", u"冰上俱乐部", 1, u"2500", u"1000", u"包场"},
        {u"应付", u"冰刀供应商", 5, u"4200", u"2000", u"冰刀采购"},
        {u"应付", u"制冰设备公司", 2, u"900", u"", u"维护费"},
    };
    // Index of the first entry that was saved, or 0 if none was; main opens this entry in the
    // receivable edit window.
    int first = 0;
    for (const Demo& demo : demos) {
        const QString kind = QString::fromUtf16(demo.kind);
        const gw::GetPayResult saved = gw::SaveGetPay(
            gw::UnsavedGetPay, kind,
            {today.addDays(-demo.daysAgo), QString::fromUtf16(demo.user), QString::fromUtf16(demo.amount),
             kind == u"应收"_s ? u"销售收入"_s : QString(), QString::fromUtf16(demo.remark), {}});
        // An entry that fails to save is skipped entirely and never becomes first.
        if (saved.status != gw::GetPayResult::Status::Saved)
            continue;
        if (!first)
            first = saved.index;
        const QString paid = QString::fromUtf16(demo.paid);
        if (paid.isEmpty())
            continue;
        // Each paid entry is settled from the first account with an index above 1, queried again
        // for every entry; with no such account the payment is skipped but the entry stays saved.
        QSqlQuery account(gw::Database::connection());
        account.exec(u"Select AccountName From Account Where AccountIndex > 1 Order By AccountIndex"_s);
        if (!account.next())
            continue;
        const bool income = kind == u"应收"_s;
        // The kind picks the income or expense codes, and the payment is dated one day after its
        // entry. For example, daysAgo 6 gives an entry six days back and a payment five days back.
        const gw::MoneyRecordInput input{income ? u"SR000901"_s : u"ZC000901"_s,
                                         account.value(0).toString(),
                                         QString::fromUtf16(demo.user),
                                         today.addDays(-demo.daysAgo + 1),
                                         income ? u"销售收入"_s : u"采购支出"_s,
                                         paid,
                                         u"现金"_s,
                                         u"收据"_s,
                                         {},
                                         {}};
        // Passing saved.index ties the money record to the entry it pays, which gives the
        // part-paid state the page "应收应付" shows.
        gw::AddMoneyRecord(input, income ? u"财务收入"_s : u"财务支出"_s, saved.index, today);
    }
    return first;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, because the platform plugin is chosen at
    // construction; offscreen lets the tool run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gw::applyProgramFont(app);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"screenshots"_s;
    QDir().mkpath(outDir);

    // Scratch copy of the program folder in the temp directory, removed and rebuilt on each run so
    // every run starts from a new database.
    const QString appDir = QDir::tempPath() + u"/glidewarden-screenshots"_s;
    QDir(appDir).removeRecursively();
    QDir().mkpath(appDir);
    // Only plain files at the top of Res and Frf under GW_APPDIR are copied; subfolders are not.
    for (const QString& folder : {u"Res"_s, u"Frf"_s}) {
        QDir().mkpath(appDir + u'/' + folder);
        const QDir source(QStringLiteral(GW_APPDIR) + u'/' + folder);
        for (const QString& file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), appDir + u'/' + folder + u'/' + file);
    }
    // Globals must point at the scratch folder, with today as the working date, before
    // databasePath() is read below.
    gw::initProgramGlobals(appDir, QDate::currentDate());
    QString error;
    // On failure the error text goes to stderr and the tool exits with 1 before any window is
    // made.
    if (!gw::createDatabase(gw::databasePath(), true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Both services are installed before any form exists, so that messages and previews the forms
    // raise come up as widgets that grabModal can catch.
    gw::WidgetMessages messages;
    gw::installMessages(&messages);
    gw::WidgetPreview preview;
    gw::installPreviewService(&preview);

    gw::TFormMain main(appDir);
    main.show();
    main.FirstShow();
    // Saved once at the size it opens with after FirstShow, then again after resizing;
    // processEvents lets the new layout settle before the second grab.
    save(&main, u"main-small"_s);
    main.resize(1028, 745);
    QApplication::processEvents();
    save(&main, u"main-large"_s);

    gw::TFormRoom room(&main);
    // Shows the first occupied timed room; if none exists the index is 0.
    room.RecordIndex = firstRoom(u"占用"_s);
    room.show();
    const char16_t* const pages[] = {u"room-task", u"room-consumption", u"room-bookings", u"room-information"};
    // The four names must match the order of PageControl1's tabs; processEvents after each switch
    // makes the grab show the new page.
    for (int page = 0; page < 4; ++page) {
        room.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        save(&room, QString::fromUtf16(pages[page]));
    }
    room.hide();

    // Each window below follows the same pattern: grab queued first, then exec(), which returns
    // once the timer has rejected the dialog.
    grabModal(u"booking"_s);
    room.bookForm->Mode = u"新增"_s;
    room.bookForm->PresetRoom = u"速滑道05"_s;
    room.bookForm->exec();

    grabModal(u"consumption-entry"_s);
    room.costForm->Mode = u"新增"_s;
    room.costForm->PresetRoom = u"速滑道01"_s;
    room.costForm->exec();

    grabModal(u"room-information-window"_s);
    room.roomForm2->Mode = u"修改"_s;
    room.roomForm2->RecordIndex = firstRoom(u"占用"_s);
    room.roomForm2->exec();

    QSqlQuery bill(gw::Database::connection());
    // Picks a bill with at least two cost lines. If no row matches, next() fails, value(0) is
    // invalid and RecordIndex becomes 0.
    bill.exec(u"Select CostBill From Cost Where CostBill > 1 Group By CostBill Having Count(*) >= 2 Limit 1"_s);
    bill.next();
    gw::TFormBill billForm(&main);
    billForm.RecordIndex = bill.value(0).toInt();
    grabModal(u"bill"_s);
    billForm.exec();

    grabModal(u"ticket-preview"_s);
    // The reprint opens its preview as a modal window, which the queued grab saves and closes.
    billForm.ReprintExecute();

    gw::TFormReport report(&room, &main);
    report.show();
    report.PageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    save(&report, u"report-rooms"_s);
    report.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    save(&report, u"report-bills"_s);
    grabModal(u"report-bill-printout"_s);
    report.ActionBillPrintExecute();
    report.hide();
    // The search dialogs belong to the report window but are run after it is hidden, each with its
    // own grab.
    grabModal(u"room-search"_s);
    report.roomSearch->exec();
    grabModal(u"bill-search"_s);
    report.billSearch->exec();

    // The open shift holds yesterday's demo bills; its drawer is counted a
    // jiao short, and the slip shown is the close just stored.
    gw::TFormShift shift(&main);
    shift.show();
    QApplication::processEvents();
    shift.paidOutEdit->setText(u"50"_s);
    shift.paidRemarkEdit->setText(u"购买饮用水"_s);
    shift.remarkEdit->setText(u"零钱不足，已向主管借 20 元"_s);
    // The expected amount is parsed from the label in fen and ten fen are taken off before
    // FewestPieces splits it into counts per denomination. For example, an expected 100.00 becomes
    // 10000 fen and 9990 is counted.
    const gw::DrawerCount counts = gw::FewestPieces(gw::ParseFen(shift.expectedLabel->text()).fen - 10);
    // One spin box per denomination, filled in the same order as the counts.
    for (int i = 0; i < gw::DenominationCount; ++i)
        shift.countBoxes[size_t(i)]->setValue(counts[size_t(i)]);
    QApplication::processEvents();
    save(&shift, u"shift-close"_s);
    shift.pages->setCurrentIndex(1);
    QApplication::processEvents();
    save(&shift, u"shift-list"_s);
    grabModal(u"shift-slip"_s);
    shift.ReprintExecute();
    shift.hide();

    gw::TFormLogin login(&main);
    // The login window is closed by reject(), as grabModal does for any QDialog.
    grabModal(u"login"_s);
    login.exec();

    gw::TFormSetting setting(&main);
    setting.show();
    const char16_t* const settingPages[] = {u"settings-options", u"settings-business", u"settings-finance",
                                            u"settings-devices"};
    // Bounded by both the tab count and the four names, so at most four pages are saved and none
    // past the last tab.
    for (int page = 0; page < setting.PageControl1->count() && page < 4; ++page) {
        setting.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        save(&setting, QString::fromUtf16(settingPages[page]));
    }
    setting.PageControl1->setCurrentIndex(0);
    setting.ComboBox1->setCurrentIndex(1); // manual login shows the user list
    QApplication::processEvents();
    save(&setting, u"settings-options-manual-login"_s);
    setting.hide();

    // The change log with the demo's day at the desk.
    grabModal(u"audit-log"_s);
    setting.auditForm->exec();

    grabModal(u"user"_s);
    // First shown as it stands, then again in 修改 mode on the user with the highest PowerIndex.
    setting.powerForm->exec();
    QSqlQuery user(gw::Database::connection());
    user.exec(u"Select Max(PowerIndex) From Power"_s);
    user.next();
    grabModal(u"user-edit"_s);
    setting.powerForm->Mode = u"修改"_s;
    setting.powerForm->RecordIndex = user.value(0).toInt();
    setting.powerForm->exec();
    grabModal(u"parameter-entry"_s);
    // The parameter entry window opened by this call is caught by the grab queued just before.
    setting.parameterPage->AddParameterExecute(1);

    gw::TFormBookState bookState(&main);
    // The date is set before show so the first view already covers the day of the demo bookings.
    bookState.datePicker->setDate(QDate::currentDate().addDays(2)); // the demo bookings lie ahead
    bookState.show();
    QApplication::processEvents();
    save(&bookState, u"booking-calendar-hours"_s);
    bookState.pages->setCurrentIndex(1);
    QApplication::processEvents();
    save(&bookState, u"booking-calendar-days"_s);
    bookState.hide();

    gw::TFormRoomCake roomCake(&main);
    roomCake.show();
    QApplication::processEvents();
    save(&roomCake, u"room-chart-pie"_s);
    roomCake.displayChoice->setCurrentIndex(1);
    QApplication::processEvents();
    save(&roomCake, u"room-chart-bars"_s);
    roomCake.hide();

    gw::TFormBillCake billCake(&main);
    billCake.show();
    QApplication::processEvents();
    save(&billCake, u"bill-chart-pie"_s);
    billCake.contentChoice->setCurrentIndex(1);
    billCake.displayChoice->setCurrentIndex(1);
    QApplication::processEvents();
    save(&billCake, u"bill-chart-bars"_s);
    billCake.hide();

    gw::TFormBillReport billReport(&main);
    billReport.show();
    QApplication::processEvents();
    save(&billReport, u"operating-report-records"_s);
    billReport.byRoomButton->setChecked(true);
    QApplication::processEvents();
    save(&billReport, u"operating-report-rooms"_s);
    grabModal(u"operating-report-printout"_s);
    billReport.ActionPrintExecute();
    billReport.hide();

    gw::TFormGetPay getPay(&main);
    // One window is reused: Mode and Kind are set before each show and it is hidden again after
    // the grab.
    for (const auto& [kind, name] : {std::pair{u"财务收入"_s, u"money-record-new-income"_s},
                                     std::pair{u"财务支出"_s, u"money-record-new-expense"_s}}) {
        getPay.Mode = u"新增"_s;
        getPay.Kind = kind;
        getPay.show();
        QApplication::processEvents();
        save(&getPay, name);
        getPay.hide();
    }
    QSqlQuery money(gw::Database::connection());
    money.exec(u"Select Max(MoneyIndex) From MoneyTable Where MoneyKind = '财务收入'"_s);
    // Max returns one row even when no income record exists, so next() is true and RecordIndex is
    // then 0.
    if (money.next()) {
        getPay.Mode = u"修改"_s;
        getPay.Kind = u"财务收入"_s;
        getPay.RecordIndex = money.value(0).toInt();
        getPay.show();
        QApplication::processEvents();
        save(&getPay, u"money-record-edit"_s);
        grabModal(u"money-record-voucher"_s);
        getPay.ActionPrintExecute();
        getPay.hide();
    }
    // Called only here, after the money record windows, so the extra records it adds are absent
    // from the earlier grabs.
    const int receivableShown = addDemoReceivables();
    // The finance window asks for the book at its first showing: that chooser
    // is grabbed, and closing it keeps the book the options file holds.
    gw::TFormFinance finance(&main);
    // Queued before show because, as noted above, the chooser appears during the first showing.
    grabModal(u"finance-book-chooser"_s);
    finance.show();
    QApplication::processEvents();
    const char16_t* const financePages[] = {u"finance-accounts", u"finance-journal", u"finance-receivables",
                                            u"finance-report-list"};
    for (int page = 0; page < finance.pages->count() && page < 4; ++page) {
        finance.pages->setCurrentIndex(page);
        QApplication::processEvents();
        save(&finance, QString::fromUtf16(financePages[page]));
    }
    // On the receivables page both halves are switched together to display 1 and then 2;
    // afterwards both go back to 0 so later windows start from the first display.
    finance.pages->setCurrentIndex(2);
    for (int display : {1, 2}) {
        finance.receivableHalf->displayButtons[display]->setChecked(true);
        finance.payableHalf->displayButtons[display]->setChecked(true);
        QApplication::processEvents();
        save(&finance, display == 1 ? u"finance-receivables-customers"_s : u"finance-receivables-dates"_s);
    }
    finance.receivableHalf->displayButtons[0]->setChecked(true);
    finance.payableHalf->displayButtons[0]->setChecked(true);
    finance.FormGetPay2->Mode = u"修改"_s;
    finance.FormGetPay2->Kind = u"应收"_s;
    // The entry returned by addDemoReceivables, or 0 if none of them saved.
    finance.FormGetPay2->RecordIndex = receivableShown;
    grabModal(u"receivable-edit"_s);
    finance.FormGetPay2->exec();
    finance.FormGetPay2->Mode = u"新增"_s;
    finance.FormGetPay2->Kind = u"应付"_s;
    grabModal(u"payable-new"_s);
    finance.FormGetPay2->exec();
    finance.FormGetPay3->Kind = u"应收"_s;
    grabModal(u"receivable-search"_s);
    finance.FormGetPay3->exec();
    {
        // The picker lives only in this block and is destroyed before the account windows open.
        gw::TFormGetPay4 picker(&finance);
        picker.Customer = u"张先生"_s;
        picker.Kind = u"应收"_s;
        grabModal(u"receivable-picker"_s);
        picker.exec();
    }
    finance.pages->setCurrentIndex(0);
    QApplication::processEvents();
    grabModal(u"account-actions"_s);
    // Clicking the first tile opens the account actions window, which the queued grab saves.
    finance.TileClicked(0);
    grabModal(u"account-new"_s);
    // An empty name opens the account window for a new account; the next run gets the first tile's
    // name for editing.
    finance.FormAccount->NameText.clear();
    finance.FormAccount->exec();
    grabModal(u"account-edit"_s);
    finance.FormAccount->NameText = finance.tiles[0].nameLabel->text();
    finance.FormAccount->exec();
    grabModal(u"transfer"_s);
    // With no fixed account the transfer window opens for a free choice of accounts.
    finance.FormDraw->FixedAccount.clear();
    finance.FormDraw->exec();

    // The custom report, then the four finance printouts in their previews.
    grabModal(u"custom-report"_s);
    finance.FormMakeReport->exec();
    // The month summary opens two modal windows in turn, so grabModal cannot be used: it would
    // reject the range chooser. This timer saves the chooser, queues the grab of the printout and
    // accepts the chooser so the action goes on to the printout.
    QTimer::singleShot(300, [] {
        if (auto* chose = qobject_cast<gw::TFormAccountChose*>(QApplication::activeModalWidget())) {
            save(chose, u"month-summary-range"_s);
            grabModal(u"month-summary-printout"_s);
            chose->accept();
        }
    });
    finance.ActionMoneyMonthExecute();
    grabModal(u"journal-printout"_s);
    finance.ActionPrintMoneyExecute();
    grabModal(u"daily-summary-printout"_s);
    finance.ActionResearchReportExecute();
    grabModal(u"report-list-printout"_s);
    finance.ActionPrintReportExecute();
    finance.hide();

    gw::TFormCake cake(&main);
    cake.show();
    QApplication::processEvents();
    save(&cake, u"analysis-pie"_s);
    // setCurrentText changes the selection only when the text matches an item exactly.
    cake.dimensionChoice->setCurrentText(u"按收支种类分析"_s);
    cake.kindChoice->setCurrentText(u"仅统计支出"_s);
    cake.chartTypeChoice->setCurrentIndex(1);
    QApplication::processEvents();
    save(&cake, u"analysis-bars"_s);
    cake.pages->setCurrentIndex(1);
    QApplication::processEvents();
    save(&cake, u"analysis-grid"_s);
    grabModal(u"analysis-printout"_s);
    cake.ActionPrintExecute();
    cake.hide();
    // Returns without app.exec(); every window is destroyed as main's locals go out of scope.
    return 0;
}
