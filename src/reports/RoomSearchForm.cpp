/*
 * Builds the room search dialog from four text fields and two buttons. On 确定, ActionYesExecute
 * turns the fields into a SqlText filter and a wording of the same search through SearchFilters,
 * stores both in RoomFilter and RoomFilterWords, and closes with 1. 取消 closes with 2. Each fresh
 * show clears the fields, so the two results are read after the dialog ends.
 */
#include "RoomSearchForm.h"

#include "SearchFilters.h"
#include "WindowRules.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormRoomSearch::TFormRoomSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormRoomSearch"_s);
    setWindowTitle(u"房间搜索"_s);
    // Closed only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    const std::pair<QLineEdit*, QString> edits[] = {
        {Edit1, u"Edit1"_s}, {Edit2, u"Edit2"_s}, {Edit3, u"Edit3"_s}, {Edit4, u"Edit4"_s}};
    for (const auto& [edit, name] : edits) {
        edit->setObjectName(name);
        edit->setMaxLength(SearchTextMaxLength);
    }
    auto* form = new QFormLayout;
    form->addRow(u"房间名称："_s, Edit1);
    form->addRow(u"房间备注："_s, Edit2);
    form->addRow(u"房主姓名："_s, Edit3);
    form->addRow(u"备注信息："_s, Edit4);
    auto* buttons = new QDialogButtonBox(this);
    // With ActionRole the button box does not accept on its own, so this button closes the dialog
    // only through ActionYesExecute's done(1).
    QPushButton* yes = buttons->addButton(u"确定"_s, QDialogButtonBox::ActionRole);
    yes->setObjectName(u"ActionYes"_s);
    yes->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"ActionCancel"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    connect(yes, &QPushButton::clicked, this, &TFormRoomSearch::ActionYesExecute);
    // Result 2, not QDialog::Rejected (0).
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TFormRoomSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restored show keeps what was typed. Any other show starts from empty fields with the
    // cursor in the room name.
    if (IsRestoredShow(event))
        return;
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->clear();
    Edit1->setFocus();
}

void TFormRoomSearch::ActionYesExecute()
{
    const RoomSearch search{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
    RoomFilter = RoomSearchFilter(search);
    // Both come from the same search, so the printout's words describe exactly the conditions
    // applied.
    RoomFilterWords = RoomSearchWords(search);
    done(1);
}

} // namespace gw
