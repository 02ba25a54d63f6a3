/*
 * Dialog that adds, edits or deletes one room. The caller sets Mode and RecordIndex before exec():
 * in "新增" mode the fields get defaults and the delete button is hidden, in any other mode the room
 * is read by RecordIndex. The confirm button checks the name and the price, then calls AddRoom or
 * EditRoom and accepts only when the save succeeds. Deletion rereads the room, asks, deletes and
 * sets Deleted before accepting, which TFormRoom::RoomEditExecute reads to close itself.
 */
#include "RoomForm2.h"

#include "AmountLimit.h"
#include "Amounts.h"
#include "Messages.h"
#include "RoomCatalogue.h"
#include "RoomStates.h"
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
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormRoom2::TFormRoom2(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormRoom2"_s);
    setWindowTitle(u"房间信息设置"_s);
    Edit1 = new QLineEdit(this);
    ComboBox1 = new QComboBox(this);
    // Index 0 is the timed type and index 1 the per-use type; FormShow picks indexes by this
    // order.
    ComboBox1->addItems({QString::fromUtf16(room::Timed), QString::fromUtf16(room::PerUse)});
    Edit2 = new QLineEdit(this);
    Label4 = new QLabel(u"元/小时"_s, this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(70);

    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(Edit2);
    priceRow->addWidget(Label4);
    auto* form = new QFormLayout;
    form->addRow(u"房间名称："_s, Edit1);
    form->addRow(u"房间类型："_s, ComboBox1);
    form->addRow(u"价格设置："_s, priceRow);
    form->addRow(u"备注信息："_s, Memo1);

    SpeedButton3 = new QPushButton(u"房间删除"_s, this);
    auto* buttons = new QDialogButtonBox(this);
    // The confirm button has ActionRole, so the button box does not accept on its own;
    // ActionYesExecute accepts only after a successful save.
    QPushButton* yes = buttons->addButton(u"确定"_s, QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton3);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    setMinimumWidth(340);

    // The unit label follows the chosen type: per hour for timed rooms, per use otherwise.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormRoom2::typeChanged);
    connect(yes, &QPushButton::clicked, this, &TFormRoom2::ActionYesExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFormRoom2::ActionDeleteExecute);
    // Enter in a field must not reach "房间删除", the first button made.
    SetEnterButton(this, nullptr);
}

void TFormRoom2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    FormShow();
}

void TFormRoom2::FormShow()
{
    // Deleted is reset at each real show, so it only reports a deletion made during this showing.
    Deleted = false;
    setWindowTitle(u"房间信息（"_s + Mode + u"）"_s);
    if (Mode == u"新增"_s) {
        Edit1->clear();
        ComboBox1->setCurrentIndex(0);
        typeChanged();
        Edit2->setText(u"20"_s);
        Memo1->clear();
        SpeedButton3->hide();
    } else {
        std::optional<RoomRecord> room;
        QString error;
        // After a failed read the fields keep what the previous showing left in them.
        if (!LoadRoom(RecordIndex, &room, &error)) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
            return;
        }
        if (room) {
            Edit1->setText(room->name);
            // A type matching neither entry leaves the combo on its previous index.
            if (room->type == room::Timed)
                ComboBox1->setCurrentIndex(0);
            else if (room->type == room::PerUse)
                ComboBox1->setCurrentIndex(1);
            // Called by hand because currentIndexChanged is not emitted when the index stays the
            // same, which would leave a stale unit label.
            typeChanged();
            Edit2->setText(AmountToText(room->price));
            Memo1->setPlainText(room->remark);
            SpeedButton3->show();
        }
    }
    Edit1->setFocus();
}

void TFormRoom2::typeChanged()
{
    Label4->setText(ComboBox1->currentText() == room::Timed ? u"元/小时"_s : u"元/次"_s);
}

void TFormRoom2::ActionYesExecute()
{
    // Checks run in order name, number format, then amount limits; the first failure names the
    // problem and focuses the box to fix.
    if (Edit1->text().isEmpty()) {
        messages().information(u"房间名称不能为空"_s);
        Edit1->setFocus();
        return;
    }
    if (!IsNumericText(Edit2->text())) {
        messages().information(u"金额格式有误，请重新输入"_s);
        Edit2->setFocus();
        return;
    }
    const EnteredAmount price = ReadEnteredAmount(Edit2->text());
    if (!price.accepted()) {
        messages().information(price.refusal);
        Edit2->setFocus();
        return;
    }
    const RoomSettings settings{Edit1->text(), ComboBox1->currentText(), price.amount, Memo1->toPlainText()};
    QString error;
    const bool adding = Mode == u"新增"_s;
    // Mode alone decides between adding a room and editing the one at RecordIndex.
    const SaveRoomOutcome outcome = adding ? AddRoom(settings, &error) : EditRoom(RecordIndex, settings, &error);
    switch (outcome) {
    case SaveRoomOutcome::Saved:
        messages().information(adding ? u"记录新增成功"_s : u"记录修改成功"_s);
        accept();
        return;
    case SaveRoomOutcome::DuplicateName:
        messages().information(u"该房间名称已经存在，请重新操作"_s);
        Edit1->setFocus();
        return;
    // The room to edit no longer exists; the dialog stays open.
    case SaveRoomOutcome::NotFound:
        messages().information(u"找不到要修改的记录"_s);
        return;
    case SaveRoomOutcome::Failed:
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
}

void TFormRoom2::ActionDeleteExecute()
{
    std::optional<RoomRecord> room;
    QString error;
    // The room is reread before asking, so one already gone is reported as not found instead of
    // offering a delete.
    if (!LoadRoom(RecordIndex, &room, &error)) {
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
    if (!room) {
        messages().information(u"找不到要删除的记录"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"确实要删除该房间吗？"_s))
        return;
    // Only a failed write stops here; every other outcome marks the room deleted and accepts.
    if (DeleteRoom(RecordIndex, &error) == WriteOutcome::Failed) {
        messages().information(WriteFailureText(error, u"SQL命令执行出错"_s));
        return;
    }
    Deleted = true;
    accept();
}

} // namespace gw
