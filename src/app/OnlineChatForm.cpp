/*
 * A support dialog. The operator fills in a contact name, a phone number and a question. Sending
 * opens the system mail program with a mailto: message addressed to the support mail, with a fixed
 * subject and a body built from the three fields. send refuses an empty question, and it keeps the
 * dialog open when no mail program starts. The dialog closes through accept only after the
 * hand-off succeeds.
 */
#include "OnlineChatForm.h"

#include "Contact.h"
#include "Messages.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormOnlineChat::TFormOnlineChat(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"锐滑软件--在线服务"_s);
    resize(420, 320);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(u"请填写您的问题，点击“发送邮件”后将在邮件程序中生成发往技术支持的邮件。\n"
                             u"技术支持邮箱：%1　　电话：%2"_s.arg(QString::fromUtf16(contact::SupportMail),
                                                                 QString::fromUtf16(contact::SupportPhone)),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    nameEdit = new QLineEdit(this);
    phoneEdit = new QLineEdit(this);
    questionEdit = new QPlainTextEdit(this);
    form->addRow(u"联系人："_s, nameEdit);
    form->addRow(u"联系电话："_s, phoneEdit);
    form->addRow(u"问题描述："_s, questionEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"发送邮件"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"关闭"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormOnlineChat::send);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QUrl TFormOnlineChat::mailUrl() const
{
    // The address part is the support mail alone. The subject and body go into the query as
    // separate items, so the operator's text never becomes part of the address.
    QUrl url(u"mailto:"_s + QString::fromUtf16(contact::SupportMail));
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, u"锐滑溜冰场管理软件 2.0 技术支持"_s);
    query.addQueryItem(u"body"_s, u"联系人：%1\n联系电话：%2\n\n%3"_s.arg(nameEdit->text(), phoneEdit->text(),
                                                                       questionEdit->toPlainText()));
    url.setQuery(query);
    return url;
}

void TFormOnlineChat::send()
{
    // A question made only of spaces or line breaks counts as empty. The dialog stays open and
    // focus goes back to the question box so the operator can type at once.
    if (questionEdit->toPlainText().trimmed().isEmpty()) {
        messages().information(u"请先填写问题描述"_s);
        questionEdit->setFocus();
        return;
    }
    // openUrl returns false when the system cannot pass the address to any program. The message
    // then shows the support address for writing by hand, and the dialog stays open with the typed
    // text kept.
    if (!QDesktopServices::openUrl(mailUrl())) {
        messages().information(u"无法启动邮件程序，请直接发送邮件至 %1"_s.arg(QString::fromUtf16(contact::SupportMail)));
        return;
    }
    accept();
}

} // namespace gw
