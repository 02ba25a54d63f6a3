#include "DatabaseCopy.h"

#include "Database.h"
#include "Schema.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// A connection of its own to a database named on the command line, dropped on
// every way out.
class Connection {
public:
    Connection(const DatabaseTarget& target, const QString& role)
        : name(role + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        opened = Database::connectTo(target, name, &errorText);
    }
    ~Connection()
    {
        if (opened)
            Database::disconnect(name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return opened; }
    QString error() const { return errorText; }
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

private:
    const QString name;
    bool opened = false;
    QString errorText;
};

// Empty when `db` is a database of this version's tables; a copy of an older
// one would miss the columns its upgrade adds.
QString sourceProblem(QSqlDatabase db)
{
    if (QString problem = Schema::check(db); !problem.isEmpty())
        return problem;
    QString problem;
    const int recorded = Schema::fileVersion(db, &problem);
    if (recorded < 0)
        return problem;
    if (recorded < Schema::version)
        return u"该数据库由旧版本软件创建（版本 %1），请先用本软件打开它一次完成升级，再复制"_s.arg(recorded);
    return {};
}

} // namespace

bool copyDatabase(const DatabaseTarget& from, const DatabaseTarget& to, CopyReport* report, QString* error)
{
    const Connection source(from, u"copy-from-"_s);
    if (!source.isOpen()) {
        *error = u"无法打开原数据库：%1"_s.arg(source.error());
        return false;
    }
    if (const QString problem = sourceProblem(source.database()); !problem.isEmpty()) {
        *error = u"原数据库不能复制：%1\n%2"_s.arg(from.displayName(), problem);
        return false;
    }
    if (!to.isPostgres())
        return copyDatabaseToFile(source.database(), to.location, ExistingFile::Refuse, report, error);
    const Connection target(to, u"copy-to-"_s);
    if (!target.isOpen()) {
        *error = u"无法打开目标数据库：%1"_s.arg(target.error());
        return false;
    }
    return copyDatabase(source.database(), target.database(), report, error);
}

} // namespace gw
