/*
 * Asks for a name text and a remark text. Both are cleared, with focus on the name, each time the
 * dialog is opened rather than restored. Confirming turns them into SearchFilter through
 * AccountSearchFilter and accepts. Cancelling leaves SearchFilter unchanged, so the earlier search
 * stays in force.
 */
#include "AccountSearchForm.h"

#include "AccountBook.h"
#include "WindowRules.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormAccountSearch::TFormAccountSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAccountSearch"_s);
    setWindowTitle(u"帐户记录搜索"_s);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(u"Edit1"_s);
    remarkEdit = new QLineEdit(this);
    remarkEdit->setObjectName(u"Edit2"_s);
    confirmButton = new QPushButton(u"确定"_s, this);
    cancelButton = new QPushButton(u"取消"_s, this);
    auto* form = new QFormLayout;
    form->addRow(u"帐户名称："_s, nameEdit);
    form->addRow(u"备注信息："_s, remarkEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(300);
    connect(confirmButton, &QPushButton::clicked, this, &TFormAccountSearch::ConfirmExecute);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAccountSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    nameEdit->clear();
    remarkEdit->clear();
    nameEdit->setFocus();
}

void TFormAccountSearch::ConfirmExecute()
{
    // The filter is rebuilt and stored even when both texts are empty, which replaces any previous
    // search.
    SearchFilter = AccountSearchFilter(nameEdit->text(), remarkEdit->text());
    accept();
}

} // namespace gw
