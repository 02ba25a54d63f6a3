#pragma once

#include "SqlText.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace gw {

// "帐户记录搜索": narrows the account tiles to names and remarks that contain
// the texts. The filter stays in force for every later reload of the tiles.
class TFormAccountSearch : public QDialog {
    Q_OBJECT
public:
    explicit TFormAccountSearch(QWidget* parent = nullptr);

    SqlText SearchFilter;

    void ConfirmExecute();

    QLineEdit* nameEdit;
    QLineEdit* remarkEdit;
    QPushButton* confirmButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace gw
