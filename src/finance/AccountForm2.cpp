/*
 * Shows one account's name and balance above six action buttons in a two-row grid. Income, expense
 * and month records go through callbacks set by the owner. Transfer runs the shared DrawWindow
 * fixed to this account. Edit runs the shared AccountEditor and then saves the changes or reports
 * a deletion. Every action ends with reject except an edit that is cancelled, refused or fails,
 * which leaves this dialog open.
 */
#include "AccountForm2.h"

#include "AccountForm.h"
#include "Accounts.h"
#include "DrawForm.h"
#include "Messages.h"
#include "SavableText.h"
#include "WindowRules.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

QPushButton* actionButton(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(36);
    return button;
}

} // namespace

TFormAccount2::TFormAccount2(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAccount2"_s);
    setWindowTitle(u"FormAccount2"_s);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName(u"Label3"_s);
    balanceLabel = new QLabel(this);
    balanceLabel->setObjectName(u"Label4"_s);
    balanceLabel->setStyleSheet(u"color: blue"_s);
    getButton = actionButton(this, u"收入"_s, u"ActionGet"_s);
    payButton = actionButton(this, u"支出"_s, u"ActionPay"_s);
    drawButton = actionButton(this, u"平调"_s, u"ActionDraw"_s);
    searchButton = actionButton(this, u"当月记录"_s, u"ActionSearch"_s);
    editButton = actionButton(this, u"修改帐户"_s, u"ActionEditAccount"_s);
    cancelButton = actionButton(this, u"取消操作"_s, u"ActionCancel"_s);

    auto* heading = new QGridLayout;
    heading->addWidget(new QLabel(u"帐户名称："_s, this), 0, 0);
    heading->addWidget(nameLabel, 0, 1);
    heading->addWidget(new QLabel(u"帐户余额："_s, this), 1, 0);
    heading->addWidget(balanceLabel, 1, 1);
    heading->setColumnStretch(1, 1);
    auto* buttons = new QGridLayout;
    // Index i goes to row i / 3 and column i % 3; for example, searchButton at i = 3 lands in row
    // 1, column 0.
    QPushButton* const order[] = {getButton, payButton, drawButton, searchButton, editButton, cancelButton};
    for (int i = 0; i < 6; ++i)
        buttons->addWidget(order[i], i / 3, i % 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(getButton, &QPushButton::clicked, this, &TFormAccount2::ActionGetExecute);
    connect(payButton, &QPushButton::clicked, this, &TFormAccount2::ActionPayExecute);
    connect(drawButton, &QPushButton::clicked, this, &TFormAccount2::ActionDrawExecute);
    connect(searchButton, &QPushButton::clicked, this, &TFormAccount2::ActionSearchExecute);
    connect(editButton, &QPushButton::clicked, this, &TFormAccount2::ActionEditAccountExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAccount2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    // The labels are refreshed from TileName and BalanceText on each opening, so the caller must
    // set both before exec.
    SetPlainText(nameLabel, TileName);
    SetPlainText(balanceLabel, BalanceText);
}

void TFormAccount2::ActionGetExecute()
{
    // An unset callback is skipped, and the dialog still closes.
    if (openMoneyRecord)
        openMoneyRecord(TileName, u"财务收入"_s);
    reject();
}

void TFormAccount2::ActionPayExecute()
{
    if (openMoneyRecord)
        openMoneyRecord(TileName, u"财务支出"_s);
    reject();
}

void TFormAccount2::ActionDrawExecute()
{
    if (DrawWindow) {
        // FixedAccount ties the transfer window to this tile's account before that window runs
        // modally.
        DrawWindow->FixedAccount = TileName;
        DrawWindow->exec();
    }
    reject();
}

void TFormAccount2::ActionSearchExecute()
{
    if (showMonthRecords)
        showMonthRecords(TileName);
    reject();
}

void TFormAccount2::ActionEditAccountExecute()
{
    if (!AccountEditor)
        return;
    // The stored type is read first so the editor opens showing it; if the account is missing, the
    // editor starts with no type.
    std::optional<AccountRecord> before;
    QString error;
    if (!FindAccount(TileName, &before, &error)) {
        messages().information(u"无法打开数据库"_s);
        return;
    }
    AccountEditor->TypeCode = before ? before->settings.type : account::NoType;
    AccountEditor->NameText = TileName;
    if (AccountEditor->exec() != QDialog::Accepted)
        return;
    // The edited name is saved first, and the second lookup still uses TileName, so a missing
    // account now means the editor's delete ran.
    const QString name = AccountEditor->NameText;
    std::optional<AccountRecord> now;
    if (!FindAccount(TileName, &now, &error)) {
        messages().information(u"无法打开数据库"_s);
        return;
    }
    if (!now) {
        // The editor deleted it.
        messages().information(u"帐户　"_s + name + u"　删除成功"_s);
    } else {
        // EditAccount receives the key and stored name just found, plus the edited settings; a
        // duplicate name or a failed save returns without refreshing.
        switch (EditAccount(
            now->index, now->settings.name,
            {name, AccountEditor->TypeCode, AccountEditor->BaseAmount, AccountEditor->RemarkText}, &error)) {
        case SaveAccountOutcome::Saved:
            messages().information(u"帐户　"_s + name + u"　修改成功"_s);
            break;
        case SaveAccountOutcome::DuplicateName:
            messages().information(u"该帐户名已经存在，请重新操作"_s);
            return;
        case SaveAccountOutcome::NotFound:
        case SaveAccountOutcome::Failed:
            messages().information(WriteFailureText(error, u"无法打开数据库"_s));
            return;
        }
    }
    // Only a successful save or a deletion reaches this point, so the finance view reloads before
    // the dialog closes.
    Finance.refreshFinance();
    reject();
}

} // namespace gw
