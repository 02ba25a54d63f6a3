#pragma once

#include <QDialog>

class QProgressBar;

namespace gw {

// Shown without blocking while the monthly account summary is prepared; the
// caller moves the bar.
class TFormProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgress(QWidget* parent = nullptr);

    QProgressBar* progressBar;
};

} // namespace gw
