/*
 * Builds the finance settings page: one group box per parameter list, each holding a list widget
 * and three buttons, all wired to the add, edit and delete handlers with that list's type. The
 * handlers ask for a name through one shared TFormAsk. They call the Parameters functions, show
 * the matching text from the texts table and reload the list when a change lands. Expense and
 * income kinds, types 0 and 1, are always filled together.
 */
#include "ParameterPage.h"

#include "AskForm.h"
#include "Messages.h"
#include "SavableText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// The texts of each list, in the order of its type.
struct ListTexts {
    const char16_t* caption;
    const char16_t* loadFailure;
    const char16_t* newPrompt;
    const char16_t* editPrompt;
    const char16_t* emptyNew;
    const char16_t* emptyEdit;
    const char16_t* takenNew;
    const char16_t* takenEdit;
    const char16_t* noneToEdit;
    const char16_t* noneToDelete;
};

// Rows are indexed by list type, so their order must follow types 0 to 5 as numbered in
// Parameters.h.
constexpr ListTexts texts[ParameterTypes] = {
    {u"支出种类", u"读入帐款收支种类失败", u"请输入收支种类名称（支出）", u"请输入支出种类的名称", u"支出种类名不能为空",
     u"支出种类名不能为空", u"存在同名的支出种类，请改名", u"存在同名的支出种类，请改名", u"请先选中要修改的支出种类",
     u"请先选中要删除的支出种类"},
    {u"收入种类", u"读入帐款收支种类失败", u"请输入收支种类名称（收入）", u"请输入收入种类的名称", u"收入种类名不能为空",
     u"收入种类名不能为空", u"存在同名的收入种类，请改名", u"存在同名的收入种类，请改名", u"请先选中要修改的收入种类",
     u"请先选中要删除的收入种类"},
    {u"款项类别", u"读入帐款类别失败", u"请输入新类别的名称", u"请输入类别的名称", u"类别名不能为空", u"类别名不能为空",
     u"存在同名的类别，请改名", u"存在同名的类别，请改名", u"请先选中要修改的类别", u"请先选中要删除的类别"},
    {u"款项凭证", u"读入帐款类别失败", u"请输入新凭证的名称", u"请输入凭证的名称", u"凭证名不能为空", u"凭证名不能为空",
     u"存在同名的凭证，请改名", u"存在同名的凭证，请改名", u"请先选中要修改的凭证", u"请先选中要删除的凭证"},
    {u"客户名称列表", u"读入客户名称失败", u"请输入要新增的客户名称", u"请输入客户名称", u"客户名称不能为空",
     u"客户名称不能为空", u"该客户名称已存在，请改名", u"该客户名称已经存在，请改名", u"请先选中要修改的客户名称",
     u"请先选中要删除的客户名称"},
    {u"业务员列表", u"读入业务员失败", u"请输入要新增的业务员名", u"请输入业务员名称", u"业务员名不能为空",
     u"业务员名称不能为空", u"该业务员已存在，请改名", u"该业务员名称已经存在，请改名", u"请先选中要修改的业务员",
     u"请先选中要删除的业务员"},
};

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

} // namespace

ParameterPage::ParameterPage(QWidget* parent) : QWidget(parent)
{
    ask = new TFormAsk(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (int type = 0; type < ParameterTypes; ++type) {
        auto* box = new QGroupBox(text(texts[type].caption), this);
        lists[type] = new QListWidget(box);
        // Gives object names ListBox0 to ListBox5, one per type.
        lists[type]->setObjectName(u"ListBox%1"_s.arg(type));
        auto* column = new QVBoxLayout(box);
        column->addWidget(lists[type], 1);
        const std::pair<const char16_t*, void (ParameterPage::*)(int)> actions[] = {
            {u"新增", &ParameterPage::AddParameterExecute},
            {u"修改", &ParameterPage::EditParameterExecute},
            {u"删除", &ParameterPage::DeleteParameterExecute},
        };
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(2);
        for (const auto& [caption, action] : actions) {
            auto* button = new QPushButton(text(caption), box);
            button->setMinimumWidth(36);
            // The lambda captures the type and the member pointer by value, so each button calls
            // its own handler for its own list.
            connect(button, &QPushButton::clicked, this, [this, type, action] { (this->*action)(type); });
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
        connect(lists[type], &QListWidget::itemDoubleClicked, this, [this, type] { EditParameterExecute(type); });
        row->addWidget(box);
    }
}

void ParameterPage::LoadAll()
{
    // The loop starts at 1 because LoadParameterList(1) also fills list 0; starting at 0 would
    // load the two kinds lists twice.
    for (int type = 1; type < ParameterTypes; ++type)
        LoadParameterList(type);
}

void ParameterPage::fill(int type)
{
    // The list is emptied first, so a failed load leaves it empty. Only the list's own loadFailure
    // text is shown, not the database error.
    lists[type]->clear();
    QStringList values;
    QString error;
    if (!LoadParameters(type, &values, &error)) {
        messages().information(text(texts[type].loadFailure));
        return;
    }
    lists[type]->addItems(values);
    // Selects the last row, the entry with the highest key, since LoadParameters orders by key.
    if (!values.isEmpty())
        lists[type]->setCurrentRow(int(values.size()) - 1);
}

void ParameterPage::LoadParameterList(int type)
{
    if (type <= 1) {
        fill(0);
        fill(1);
    } else {
        fill(type);
    }
}

void ParameterPage::AddParameterExecute(int type)
{
    ask->TitleText = u"参数设置"_s;
    ask->PromptText = text(texts[type].newPrompt);
    // Cleared so the previous answer does not appear in the prompt for a new entry.
    ask->AnswerText.clear();
    if (ask->exec() != QDialog::Accepted)
        return;
    // An empty name is refused here, before the database is asked.
    if (ask->AnswerText.isEmpty()) {
        messages().information(text(texts[type].emptyNew));
        return;
    }
    QString error;
    switch (AddParameter(type, ask->AnswerText, &error)) {
    case ParameterOutcome::Duplicate:
        messages().information(text(texts[type].takenNew));
        return;
    case ParameterOutcome::Failed:
        messages().information(WriteFailureText(error, u"读入帐款参数失败"_s));
        return;
    // Any outcome other than Duplicate or Failed reloads the list.
    default:
        LoadParameterList(type);
    }
}

void ParameterPage::EditParameterExecute(int type)
{
    QListWidgetItem* selected = lists[type]->currentItem();
    // A current item that is not selected counts as no choice, so the user is asked to pick an
    // entry first.
    if (!selected || !selected->isSelected()) {
        messages().information(text(texts[type].noneToEdit));
        lists[type]->setFocus();
        return;
    }
    const QString old = selected->text();
    ask->TitleText = u"参数设置"_s;
    ask->PromptText = text(texts[type].editPrompt);
    // The prompt starts with the entry's current text for editing.
    ask->AnswerText = old;
    if (ask->exec() != QDialog::Accepted)
        return;
    if (ask->AnswerText.isEmpty()) {
        messages().information(text(texts[type].emptyEdit));
        return;
    }
    QString error;
    switch (RenameParameter(type, old, ask->AnswerText, &error)) {
    // Unchanged only means identical text. A change of letter case alone goes on to the rename.
    case ParameterOutcome::Unchanged:
        return;
    case ParameterOutcome::Duplicate:
        messages().information(text(texts[type].takenEdit));
        return;
    // No entry of the old name was found in that list, for example after it was deleted elsewhere
    // since the list was loaded.
    case ParameterOutcome::Missing:
        messages().information(u"该参数已经被删除"_s);
        return;
    case ParameterOutcome::Failed:
        messages().information(WriteFailureText(error, u"读入帐款参数失败"_s));
        return;
    case ParameterOutcome::Done:
        LoadParameterList(type);
        return;
    }
}

void ParameterPage::DeleteParameterExecute(int type)
{
    QListWidgetItem* selected = lists[type]->currentItem();
    if (!selected || !selected->isSelected()) {
        messages().information(text(texts[type].noneToDelete));
        lists[type]->setFocus();
        return;
    }
    const QString value = selected->text();
    QString error;
    // The existence check comes before the confirmation, so no one is asked to confirm deleting an
    // entry that is gone. An empty result means the query itself failed.
    const auto exists = ParameterExists(type, value, &error);
    if (!exists) {
        messages().information(WriteFailureText(error, u"读入帐款参数失败"_s));
        return;
    }
    if (!*exists) {
        messages().information(u"该记录已不存在"_s);
        return;
    }
    if (!messages().question(u"删除警告"_s, u"确实要删除该参数吗？"_s))
        return;
    // Only Failed is reported. A Missing outcome, where the entry vanished after the check, just
    // reloads the list.
    if (DeleteParameter(type, value, &error) == ParameterOutcome::Failed) {
        messages().information(WriteFailureText(error, u"读入帐款参数失败"_s));
        return;
    }
    LoadParameterList(type);
}

} // namespace gw
