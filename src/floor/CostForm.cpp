/*
 * Records one consumption entry on a room or a bill, either adding a new entry or editing the
 * entry at RecordIndex, depending on whether Mode is "新增". On each show that IsRestoredShow does
 * not flag, FormShow fills the item combo from the CostReason catalogue, then either resets the
 * fields or loads the stored entry. Picking or typing an item that the catalogue knows copies its
 * price into the amount. ActionYesExecute checks the amount and writes it through EditCost,
 * AddRoomCost or AddCost; when the room or bill has moved on, it sets RoomChanged and rejects.
 * SaveItemExecute puts the typed item and price into the catalogue without closing.
 */
#include "CostForm.h"

#include "AmountLimit.h"
#include "Amounts.h"
#include "ComboHelpers.h"
#include "CostEntries.h"
#include "Messages.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormCost::TFormCost(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormCost"_s);
    setWindowTitle(u"消费管理"_s);
    RoomName = new QLineEdit(this);
    RoomName->setReadOnly(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // NoInsert keeps typed names out of the list; the catalogue gains a name only through "保存".
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton3 = new QPushButton(u"保存"_s, this);
    SpeedButton3->setToolTip(u"把项目名称和金额保存到消费项目中"_s);
    Edit1 = new QLineEdit(this);
    // The validator admits any run of digits and dots, such as "1.2.3", so ActionYesExecute checks
    // the format again with IsNumericText.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), Edit1));
    Edit1->setAlignment(Qt::AlignRight);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);

    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(ComboBox1, 1);
    itemRow->addWidget(SpeedButton3);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(Edit1, 1);
    amountRow->addWidget(new QLabel(u"元"_s, this));
    auto* form = new QFormLayout;
    form->addRow(u"房间名称："_s, RoomName);
    form->addRow(u"消费项目："_s, itemRow);
    form->addRow(u"消费金额："_s, amountRow);
    form->addRow(u"备注信息："_s, Memo1);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole rather than AcceptRole, so the dialog closes only through the accept() in
    // ActionYesExecute after a successful write.
    QPushButton* yes = buttons->addButton(u"确定"_s, QDialogButtonBox::ActionRole);
    QPushButton* no = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(340);

    // currentTextChanged also fires on typed text, so each keystroke looks up the catalogue, and
    // an exact match replaces the amount.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TFormCost::itemChanged);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFormCost::SaveItemExecute);
    connect(yes, &QPushButton::clicked, this, &TFormCost::ActionYesExecute);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field must not reach "保存", which stores a consumption item.
    SetEnterButton(this, nullptr);
}

void TFormCost::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show that IsRestoredShow does not flag reloads the fields; otherwise what was typed
    // stays.
    if (IsRestoredShow(event))
        return;
    FormShow();
}

void TFormCost::FormShow()
{
    // Cleared on each show, so a reason set by an earlier Cancel does not carry over to this
    // opening.
    RoomChanged = false;
    {
        // The entry's own item and amount must not be overwritten by the catalogue on show.
        const QSignalBlocker quiet(ComboBox1);
        LoadComboFromQuery(ComboBox1, SqlText(u"Select CostReasonName From CostReason Order By CostReasonIndex"_s),
                           false, u"CostReasonName"_s);
    }
    if (Mode == u"新增"_s) {
        RoomName->setText(PresetRoom);
        Memo1->clear();
        Edit1->setText(u"0"_s);
        if (ComboBox1->count() > 0) {
            ComboBox1->setCurrentIndex(0);
            // Signals were blocked while the combo loaded, so the first item's price is copied by
            // calling itemChanged here; for example, a first item priced 10 turns the "0" into
            // "10".
            itemChanged(ComboBox1->currentText());
        } else {
            ComboBox1->setEditText(QString());
        }
    } else {
        std::optional<CostRecord> cost;
        QString error;
        // On a failed read the method returns before setting focus, and the fields keep what they
        // held.
        if (!LoadCost(RecordIndex, &cost, &error)) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
            return;
        }
        if (cost) {
            // Kept for ActionYesExecute, which writes the edited entry against this bill; when no
            // row has RecordIndex, shownBill and the fields keep their earlier values.
            shownBill = cost->bill;
            const QSignalBlocker quiet(ComboBox1);
            RoomName->setText(cost->room);
            ComboBox1->setEditText(cost->reason);
            Edit1->setText(AmountToText(cost->money));
            Memo1->setPlainText(cost->remark);
        }
    }
    ComboBox1->setFocus();
}

void TFormCost::itemChanged(const QString& text)
{
    if (text.isEmpty())
        return;
    std::optional<CostItem> item;
    QString error;
    if (!FindCostItem(text, &item, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (item)
        Edit1->setText(AmountToText(item->price));
}

void TFormCost::ActionYesExecute()
{
    // There are two checks: IsNumericText for the format, then ReadEnteredAmount, whose refusal
    // text is shown as it comes.
    if (!IsNumericText(Edit1->text())) {
        messages().information(u"消费金额格式有误，请重新输入"_s);
        Edit1->setFocus();
        return;
    }
    const EnteredAmount money = ReadEnteredAmount(Edit1->text());
    if (!money.accepted()) {
        messages().information(money.refusal);
        Edit1->setFocus();
        return;
    }
    CostRecord cost;
    cost.money = money.amount;
    // An edited entry stays where the window read it; the write holds only while it still is there.
    cost.bill = Mode == u"新增"_s ? PresetBill : shownBill;
    cost.room = RoomName->text();
    cost.reason = ComboBox1->currentText();
    cost.remark = Memo1->toPlainText();
    QString error;
    bool ok = false;
    // Three write paths: an edit; a new entry on a room (bill 0) with a seen state, checked by
    // AddRoomCost; and a plain AddCost for anything else.
    if (Mode != u"新增"_s) {
        const WriteOutcome written = EditCost(RecordIndex, cost, &error);
        if (written == WriteOutcome::OtherDesk) {
            RoomChanged = true;
            reject();
            return;
        }
        // Every outcome other than OtherDesk and Failed closes the dialog with accept.
        ok = written != WriteOutcome::Failed;
    } else if (cost.bill == 0 && PresetSeen) {
        const WriteOutcome written = AddRoomCost(PresetRoomIndex, *PresetSeen, cost, &error);
        if (written == WriteOutcome::OtherDesk || written == WriteOutcome::NotFound) {
            RoomChanged = true;
            reject();
            return;
        }
        // Here only Done counts as success.
        ok = written == WriteOutcome::Done;
    } else {
        ok = AddCost(cost, &error);
    }
    // On failure the dialog stays open with its inputs, so the user can retry.
    if (!ok) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    accept();
}

void TFormCost::SaveItemExecute()
{
    // The entry itself is not written here; only the catalogue item named by the combo text takes
    // this price.
    const QString name = ComboBox1->currentText();
    if (name.isEmpty()) {
        messages().information(u"项目名称不能为空"_s);
        return;
    }
    const EnteredAmount entered = ReadEnteredAmount(Edit1->text());
    if (!entered.accepted()) {
        messages().information(entered.refusal);
        return;
    }
    const double price = entered.amount;
    QString error;
    if (!SaveCostItemPrice(name, price, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    messages().information(u"项目保存成功"_s);
}

} // namespace gw
