#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace gw {

// "技术支持": composes a message to the maker's support address in the
// system's mail program.
class TFormOnlineChat : public QDialog {
    Q_OBJECT
public:
    explicit TFormOnlineChat(QWidget* parent = nullptr);

    // The mailto: address of the composed message.
    QUrl mailUrl() const;

private:
    void send();

    QLineEdit* nameEdit;
    QLineEdit* phoneEdit;
    QPlainTextEdit* questionEdit;
};

} // namespace gw
