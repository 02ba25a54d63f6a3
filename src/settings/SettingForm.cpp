/*
 * Builds the settings dialog as four tabs, made by the build*Page methods, above a close button
 * that rejects the dialog. The constructor creates the user, consumption-item and audit dialogs
 * once, as children, and reuses them for every action. The page builders store the widgets that
 * the load and action methods in the other settings files later read and fill. Building loads
 * nothing: showEvent fills every list and option each time the window opens, so the fields hold
 * data only after the window is shown.
 */
#include "SettingForm.h"

#include "AuditForm.h"
#include "CostReasonForm.h"
#include "DataGrid.h"
#include "FloorOptionsBox.h"
#include "ParameterPage.h"
#include "PowerForm.h"
#include "SettingLayout.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormSetting::TFormSetting(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormSetting"_s);
    setWindowTitle(u"软件参数设置"_s);
    // Only a title and a close button: no minimise or maximise button and no context help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Parented to this window, so each sub-dialog lives as long as it does. The same instance
    // serves every new or edit action, which sets Mode and RecordIndex before exec.
    powerForm = new TFormPower(this);
    costReasonForm = new TFormCostReason(this);
    auditForm = new TFormAudit(this);
    PageControl1 = new QTabWidget(this);
    // Each page widget is created without a parent; addTab reparents it into the tab widget, which
    // then owns it.
    PageControl1->addTab(buildOptionPage(), u"参数设置"_s);
    PageControl1->addTab(buildBusinessPage(), u"经营设置"_s);
    PageControl1->addTab(buildFinancePage(), u"财务设置"_s);
    PageControl1->addTab(buildDevicePage(), u"外设配备"_s);
    auto* close = new QPushButton(u"关闭窗口"_s, this);
    close->setMinimumSize(100, 30);
    // Closing is a reject: each option is saved by its own button, so this dialog has nothing to
    // accept.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives all extra height to the tabs; the close row keeps its natural height.
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(827, 535);
}

QWidget* TFormSetting::buildOptionPage()
{
    auto* page = new QWidget;
    auto* login = new QGroupBox(u"登录设置"_s, page);
    // Item order matters: LoadOptions picks index 0 when the stored login mode equals
    // option::AutoLogin and index 1 for anything else.
    ComboBox1 = optionCombo({u"自动登录"_s, u"手动登录"_s}, login);
    Label1 = new QLabel(login);
    // Each column is a field key, a caption and a width; the keys must match the maps LoadUsers
    // builds. PowerIndex is also the key that the edit and delete actions read from the selected
    // row.
    DBGridEh1 = new DataGrid({{u"PowerIndex"_s, u"编号"_s, 40},
                              {u"PowerName"_s, u"用户名称"_s, 75},
                              {u"PowerKey"_s, u"登录密码"_s, 72}},
                             login);
    // Kept as a member so LoginModeChanged can hide these buttons together with the grid.
    userButtons = buttonRow({{u"新增"_s, [this] { ActionNewPowerExecute(); }},
                             {u"修改"_s, [this] { ActionEditPowerExecute(); }},
                             {u"删除"_s, [this] { ActionDeletePowerExecute(); }}},
                            login);
    auto* loginLayout = new QVBoxLayout(login);
    loginLayout->addLayout(comboWithYes(ComboBox1, [this] { LoginModeYes(); }, login));
    loginLayout->addWidget(Label1);
    loginLayout->addWidget(DBGridEh1, 1);
    loginLayout->addWidget(userButtons);
    loginLayout->addStretch(); // keeps the mode text at the top while the user list is hidden
    // Changing the combo only updates the label and the visibility of the list; the mode is
    // written only by the 确定 beside it (LoginModeYes).
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormSetting::LoginModeChanged);
    // A double click is a shortcut for 修改 on that row.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, &TFormSetting::ActionEditPowerExecute);

    auto* maintenance = new QGroupBox(u"数据维护"_s, page);
    auto* dataLayout = new QVBoxLayout(maintenance);
    dataLayout->addWidget(new QLabel(u"定期备份数据库，可在数据损坏或误操作后恢复。"_s, maintenance));
    dataLayout->addWidget(buttonRow({{u"备份数据"_s, [this] { DataSaveExecute(); }},
                                     {u"恢复数据"_s, [this] { DataLoadExecute(); }},
                                     {u"操作日志"_s, [this] { AuditLogExecute(); }}},
                                    maintenance));

    auto* sound = new QGroupBox(u"声音设置"_s, page);
    Edit1 = new QLineEdit(sound);
    // Read-only, so the path changes only through 选择 (RingFileChoose) or when LoadOptions shows
    // the stored value.
    Edit1->setReadOnly(true);
    // Index 0 is what LoadOptions selects when the stored ring mode equals option::RingOnce; any
    // other stored value selects index 1.
    ComboBox2 = optionCombo({u"一次响铃"_s, u"多次响铃"_s}, sound);
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->addWidget(new QLabel(u"响铃时使用的声音文件："_s, sound));
    soundLayout->addWidget(Edit1);
    soundLayout->addWidget(buttonRow({{u"选择"_s, [this] { RingFileChoose(); }},
                                      {u"试听"_s, [this] { RingFileListen(); }},
                                      {u"确定"_s, [this] { RingFileYes(); }}},
                                     sound));
    soundLayout->addWidget(new QLabel(u"响铃模式："_s, sound));
    soundLayout->addLayout(comboWithYes(ComboBox2, [this] { RingModeYes(); }, sound));
    soundLayout->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(maintenance);
    // The maintenance group keeps its natural height, and the sound group takes the rest of the
    // right column.
    right->addWidget(sound, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(login, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget* TFormSetting::buildBusinessPage()
{
    auto* page = new QWidget;
    auto* items = new QGroupBox(u"经营项目"_s, page);
    // The price column is formatted as an amount. The edit and delete actions look up
    // CostReasonIndex, which has no column here.
    DBGridEh2 = new DataGrid({{u"CostReasonName"_s, u"消费项目"_s, 72},
                              {u"CostReasonPrice"_s, u"价格"_s, 60, GridColumn::Format::Amount}},
                             items);
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->addWidget(new QLabel(u"　以下设置的消费项\n目，将在房间的物品\n消费栏目中出现："_s, items));
    itemLayout->addWidget(DBGridEh2, 1);
    itemLayout->addWidget(buttonRow({{u"新增"_s, [this] { ActionNewCostReasonExecute(); }},
                                     {u"修改"_s, [this] { ActionEditCostReasonExecute(); }},
                                     {u"删除"_s, [this] { ActionDeleteCostReasonExecute(); }}},
                                    items));
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, &TFormSetting::ActionEditCostReasonExecute);

    auto* rink = new QGroupBox(u"场馆名称"_s, page);
    rinkNameEdit = new QLineEdit(rink);
    rinkNameEdit->setObjectName(u"EditRinkName"_s);
    // At most forty characters. RinkNameYes trims the text and rejects an empty result before
    // saving.
    rinkNameEdit->setMaxLength(40);
    auto* rinkLayout = new QHBoxLayout(rink);
    rinkLayout->addWidget(rinkNameEdit, 1);
    rinkLayout->addWidget(buttonRow({{u"确定"_s, [this] { RinkNameYes(); }}}, rink));

    auto* ticket = new QGroupBox(u"小票打印"_s, page);
    // Index 0 stands for a stored value equal to option::PrintTicket; any other stored value shows
    // index 1.
    ComboBox3 = optionCombo({u"结帐时打印小票"_s, u"结帐时不打印小票"_s}, ticket);
    auto* ticketLayout = new QVBoxLayout(ticket);
    ticketLayout->addWidget(new QLabel(u"埋单结帐打印设置："_s, ticket));
    ticketLayout->addLayout(comboWithYes(ComboBox3, [this] { TicketYes(); }, ticket));

    auto* bookings = new QGroupBox(u"预订清空"_s, page);
    auto* bookingsLayout = new QHBoxLayout(bookings);
    bookingsLayout->addWidget(new QLabel(u"清空所有房间的预订"_s, bookings), 1);
    bookingsLayout->addWidget(buttonRow({{u"清空预订"_s, [this] { ClearBookingsExecute(); }}}, bookings));
    auto* consumption = new QGroupBox(u"消费清空"_s, page);
    auto* consumptionLayout = new QHBoxLayout(consumption);
    consumptionLayout->addWidget(new QLabel(u"清空所有房间的消费"_s, consumption), 1);
    consumptionLayout->addWidget(buttonRow({{u"清空消费"_s, [this] { ClearConsumptionExecute(); }}}, consumption));

    auto* account = new QGroupBox(u"结帐银行"_s, page);
    // Unlike the fixed option combos, this one is filled from the finance account names by
    // LoadOptions each time the window opens.
    ComboBox5 = new QComboBox(account);
    auto* accountLayout = new QVBoxLayout(account);
    accountLayout->addWidget(new QLabel(u"　　在软件中，业务，财务，是互相独\n立的管理模块，而为了记帐方便，软件\n"
                                        u"提供了业务开单直接入帐的功能："_s,
                                        account));
    auto* accountRow = comboWithYes(ComboBox5, [this] { AccountYes(); }, account);
    // comboWithYes returns the row not yet attached, so the caption can still be inserted in front
    // of the combo.
    accountRow->insertWidget(0, new QLabel(u"入帐至："_s, account));
    accountLayout->addLayout(accountRow);

    auto* right = new QVBoxLayout;
    right->addWidget(rink);
    right->addWidget(ticket);
    right->addWidget(bookings);
    right->addWidget(consumption);
    right->addWidget(account);
    right->addStretch();
    // Filled by its own LoadOptions, which this window's LoadOptions calls last.
    floorOptions = new FloorOptionsBox(page);
    auto* left = new QVBoxLayout;
    left->addWidget(items, 1);
    left->addWidget(floorOptions);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget* TFormSetting::buildFinancePage()
{
    auto* page = new QWidget;
    // Its contents come from parameterPage->LoadAll in showEvent, not from this builder.
    parameterPage = new ParameterPage(page);
    auto* print = new QGroupBox(u"报表打印方式设置"_s, page);
    ComboBox4 = optionCombo({u"纵向打印"_s, u"横向打印"_s}, print);
    auto* printLayout = new QVBoxLayout(print);
    printLayout->addLayout(comboWithYes(ComboBox4, [this] { PrintTypeYes(); }, print));
    auto* serials = new QGroupBox(u"财务单据编号生成"_s, page);
    ComboBox7 = optionCombo({u"按日期生成编号"_s, u"按数字生成编号"_s}, serials);
    auto* serialLayout = new QVBoxLayout(serials);
    serialLayout->addLayout(comboWithYes(ComboBox7, [this] { MoneyIndexYes(); }, serials));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(print);
    bottom->addWidget(serials);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(parameterPage, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget* TFormSetting::buildDevicePage()
{
    auto* page = new QWidget;
    auto* text = new QLabel(u"外设配备\n\n"
                            u"本软件可以配合会员卡读卡器、小票打印机和钱箱使用：\n\n"
                            u"　· 小票打印机：在“经营设置”中开启结帐时打印小票，打印机在打印对话框中选择；\n"
                            u"　· 会员卡读卡器：读卡器作为键盘输入设备使用，刷卡即可在顾客栏中输入卡号；\n"
                            u"　· 钱箱：连接在小票打印机上，随小票打印自动弹开。\n\n"
                            u"如需选购外设，请与技术支持联系。"_s,
                            page);
    // Word wrap lets the long lines fit the tab width. The text is fixed and needs no loading.
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    return page;
}

void TFormSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // When IsRestoredShow reports a restored show, the fields are left as they are, so unsaved
    // edits in the combos and text boxes remain; only a real opening reloads.
    if (IsRestoredShow(event))
        return;
    // Reset on every opening; the two clear actions set it only after their work succeeds, so it
    // tells whether this opening emptied bookings or consumption.
    Changed = false;
    // Options first, then the lists. These loaders return nothing and report their own failures,
    // so one failed load does not stop the others.
    LoadOptions();
    LoadUsers();
    LoadCostReasons();
    parameterPage->LoadAll();
}

} // namespace gw
