#pragma once

#include <QDialog>

class QToolButton;

namespace gw {

// "帐簿选择": the general ledger above, the bank and cash books below it. A
// click keeps the choice in the options file and closes the window.
class TFormChose : public QDialog {
    Q_OBJECT
public:
    explicit TFormChose(QWidget* parent = nullptr);

    void Choose(const QString& value);

    QToolButton* bothBooksPicture;
    QToolButton* bankBookPicture;
    QToolButton* cashBookPicture;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
