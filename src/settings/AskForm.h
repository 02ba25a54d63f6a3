#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace gw {

// A one-line prompt: caption TitleText, the question PromptText, the answer
// AnswerText (given on show, the typed text after OK).
class TFormAsk : public QDialog {
    Q_OBJECT
public:
    explicit TFormAsk(QWidget* parent = nullptr);

    QString TitleText;
    QString PromptText;
    QString AnswerText;

    void BitBtn1Click(); // OK

    QLabel* Label1;
    QLineEdit* Edit1;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
