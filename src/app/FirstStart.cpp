/*
 * Makes sure the configured file exists before the window opens it. In installed mode, and only
 * after the user agrees, it creates the data folder and an empty database without demo data.
 */
#include "FirstStart.h"

#include "DataFolder.h"
#include "DatabaseCreator.h"
#include "Globals.h"
#include "Messages.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace gw {

bool databaseFileReady()
{
    const QString path = databasePath();
    if (QFileInfo(path).isFile())
        return true;
    const bool installed = installModeOf(globals().AppDir) == InstallMode::Installed;
    // The question is asked only when installed; portable mode, or a "no", gives the missing-file
    // error and false.
    if (!installed || !messages().question(u"新建数据库"_s, u"首次使用：创建新的数据库吗？"_s)) {
        messages().error(u"数据库文件找不到，请联系锐滑软件有限公司099-99990000"_s);
        return false;
    }
    QString error;
    if (!QDir().mkpath(globals().DataDir)) {
        messages().error(
            u"数据库创建失败：无法建立文件夹 %1"_s.arg(QDir::toNativeSeparators(globals().DataDir)));
        return false;
    }
    if (!createDatabase(path, false, &error)) {
        messages().error(u"数据库创建失败："_s + error);
        return false;
    }
    return true;
}

} // namespace gw
