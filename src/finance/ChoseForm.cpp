/*
 * Lets the user choose the account book from three picture buttons: both books, the bank book or
 * the cash book. Each click passes its book value to Choose, which saves it through
 * ChooseAccountBook and accepts the dialog. If saving fails, an error naming the options file is
 * shown and the window stays open. The icons are loaded on each non-restored show, from the
 * picture each book's AccountBookFor entry names.
 */
#include "ChoseForm.h"

#include "AccountBook.h"
#include "Globals.h"
#include "Messages.h"
#include "WindowRules.h"

#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Flat 64-pixel picture buttons. They have no icon until showEvent sets one.
QToolButton* picture(QWidget* parent, const QString& objectName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIconSize(QSize(64, 64));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TFormChose::TFormChose(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormChose"_s);
    setWindowTitle(u"帐簿选择"_s);
    bothBooksPicture = picture(this, u"Image5"_s);
    bankBookPicture = picture(this, u"Image1"_s);
    cashBookPicture = picture(this, u"Image2"_s);
    auto* layout = new QGridLayout(this);
    // The general-ledger picture spans both columns, centred above the bank and cash pictures.
    layout->addWidget(bothBooksPicture, 0, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(bankBookPicture, 1, 0, Qt::AlignHCenter);
    layout->addWidget(cashBookPicture, 1, 1, Qt::AlignHCenter);
    layout->setVerticalSpacing(24);
    layout->setHorizontalSpacing(48);
    connect(bothBooksPicture, &QToolButton::clicked, this, [this] { Choose(QString::fromUtf16(BothBooks)); });
    connect(bankBookPicture, &QToolButton::clicked, this, [this] { Choose(QString::fromUtf16(BankBook)); });
    connect(cashBookPicture, &QToolButton::clicked, this, [this] { Choose(QString::fromUtf16(CashBook)); });
}

void TFormChose::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (IsRestoredShow(event))
        return;
    // Pictures are read from the program folder each time, like every picture.
    const std::pair<QToolButton*, const char16_t*> pictures[] = {
        {bothBooksPicture, BothBooks}, {bankBookPicture, BankBook}, {cashBookPicture, CashBook}};
    for (const auto& [button, value] : pictures)
        button->setIcon(
            QIcon(QPixmap(globals().AppDir + AccountBookFor(QString::fromUtf16(value))->picture)));
}

void TFormChose::Choose(const QString& value)
{
    // Failure keeps the dialog open, so the user can try again or close it.
    if (!ChooseAccountBook(value)) {
        messages().error(u"参数保存失败："_s + globals().IniPath);
        return;
    }
    accept();
}

} // namespace gw
