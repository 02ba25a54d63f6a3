/*
 * Edits one item of the consumption catalogue, a name and a price, adding it when Mode is "新增" and
 * otherwise changing the row at RecordIndex. showEvent clears or loads the two fields on each show
 * that IsRestoredShow does not flag. ActionYesExecute checks both fields, calls AddCostItem or
 * EditCostItem, and turns the SaveItemOutcome into a message; the dialog closes only on Saved.
 */
#include "CostReasonForm.h"

#include "AmountLimit.h"
#include "Amounts.h"
#include "CostEntries.h"
#include "Messages.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormCostReason::TFormCostReason(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormCostReason"_s);
    setWindowTitle(u"经营项目"_s);
    // Removes the system menu from the title bar, which leaves "取消" as the way to close without
    // saving.
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(u"项目名称："_s, Edit1);
    form->addRow(u"项目价格："_s, Edit2);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* yes = buttons->addButton(u"确定"_s, QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(300);
    connect(yes, &QPushButton::clicked, this, &TFormCostReason::ActionYesExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCostReason::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    if (Mode == u"新增"_s) {
        Edit1->clear();
        Edit2->setText(u"0"_s);
    } else {
        std::optional<CostItem> item;
        QString error;
        // A failed read is reported and the fields keep their earlier contents; an empty result
        // leaves them as they are too.
        if (!LoadCostItem(RecordIndex, &item, &error)) {
            messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        } else if (item) {
            Edit1->setText(item->name);
            Edit2->setText(AmountToText(item->price));
        }
    }
    Edit1->setFocus();
}

void TFormCostReason::ActionYesExecute()
{
    const QString name = Edit1->text();
    // Only an empty name is refused here; the text is not trimmed, so a name of spaces passes on
    // to the save.
    if (name.isEmpty()) {
        messages().information(u"项目名称不能为空"_s);
        Edit1->setFocus();
        return;
    }
    const EnteredAmount entered = ReadEnteredAmount(Edit2->text());
    if (!entered.accepted()) {
        messages().information(entered.refusal);
        Edit2->setFocus();
        return;
    }
    const double price = entered.amount;
    QString error;
    const bool adding = Mode == u"新增"_s;
    // The mode picks the call, and every outcome except Saved leaves the dialog open, so the user
    // can correct and retry.
    switch (adding ? AddCostItem(name, price, &error) : EditCostItem(RecordIndex, name, price, &error)) {
    case SaveItemOutcome::Saved:
        messages().information(adding ? u"项目　"_s + name + u"　新增成功"_s : u"项目修改成功"_s);
        accept();
        return;
    // The name clash is decided by the save call, so focus goes back to the name field for another
    // choice.
    case SaveItemOutcome::DuplicateName:
        messages().information(u"该项目名称已经存在，请重新操作"_s);
        Edit1->setFocus();
        return;
    case SaveItemOutcome::NotFound:
        messages().information(u"找不到要修改的项目"_s);
        return;
    case SaveItemOutcome::Failed:
        messages().information(WriteFailureText(error, u"数据库打开失败"_s));
        return;
    }
}

} // namespace gw
