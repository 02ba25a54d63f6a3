/*
 * Builds the progress dialog as one bar in a vertical layout, at least 320 pixels wide; nothing in
 * the dialog updates the bar itself.
 */
#include "ProgressForm.h"

#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gw {

TFormProgress::TFormProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormProgress"_s);
    setWindowTitle(u"FormProgress"_s);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(u"ProgressBar1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progressBar);
    setMinimumWidth(320);
}

} // namespace gw
