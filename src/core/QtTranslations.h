#pragma once

class QCoreApplication;

namespace gw {

// Loads Qt's own Chinese texts, so that the standard buttons of message boxes,
// file dialogs and the print preview read "是", "否", "打开", "取消" like the
// rest of the program. False when the translation files are not installed;
// Qt's English texts then stay.
bool installQtChineseTranslations(QCoreApplication& app);

} // namespace gw
