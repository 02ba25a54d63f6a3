/*
 * Sets the application's default font once at start: a list of families tried in order, so the
 * first one installed is used, all at a fixed 12 pixels.
 */
#include "ProgramFont.h"

#include <QApplication>
#include <QFont>

using namespace Qt::StringLiterals;

namespace gw {

void applyProgramFont(QApplication& app)
{
    QFont font = app.font();
    font.setFamilies({u"宋体"_s, u"SimSun"_s, u"Noto Sans CJK SC"_s, u"Noto Serif CJK SC"_s,
                      u"WenQuanYi Micro Hei"_s, u"Droid Sans Fallback"_s});
    font.setPixelSize(12);
    app.setFont(font);
}

} // namespace gw
