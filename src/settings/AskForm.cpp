/*
 * A one-line question dialog. Its caption, prompt and starting answer are set through its public
 * fields before it is shown, and copied into the widgets on each fresh show. OK copies the edit's
 * text back to AnswerText and accepts.
 */
#include "AskForm.h"

#include "WindowRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormAsk::TFormAsk(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAsk"_s);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Normal);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"确定"_s, this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"取消"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    connect(ok, &QPushButton::clicked, this, &TFormAsk::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAsk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restored show keeps the current edit text instead of resetting it from AnswerText.
    if (IsRestoredShow(event))
        return;
    setWindowTitle(TitleText);
    SetPlainText(Label1, PromptText);
    Edit1->setText(AnswerText);
    Edit1->setFocus();
}

void TFormAsk::BitBtn1Click()
{
    AnswerText = Edit1->text();
    // Cancel rejects without touching AnswerText, so it still holds the starting answer.
    accept();
}

} // namespace gw
