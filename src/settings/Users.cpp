#include "Users.h"

#include "Database.h"
#include "Login.h"
#include "Query.h"
#include "Rows.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

bool loadOne(const SqlText& sql, std::optional<UserRecord>* user, QString* error)
{
    user->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    if (query.next())
        *user = UserRecord{query.value(u"PowerIndex"_s).toInt(), query.value(u"PowerName"_s).toString(),
                           query.value(u"PowerKey"_s).toString(), query.value(u"PowerRange"_s).toString()};
    return true;
}

} // namespace

bool LoadUserNames(QStringList* names, QString* error)
{
    names->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select PowerName From Power Order By PowerIndex"_s), error))
        return false;
    while (query.next())
        names->append(query.value(0).toString());
    return true;
}

bool LoadUsers(QList<UserRecord>* users, QString* error)
{
    users->clear();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, SqlText(u"Select * From Power Order By PowerIndex"_s), error))
        return false;
    while (query.next())
        users->append({query.value(u"PowerIndex"_s).toInt(), query.value(u"PowerName"_s).toString(),
                       query.value(u"PowerKey"_s).toString(), query.value(u"PowerRange"_s).toString()});
    return true;
}

bool FindUser(const QString& name, std::optional<UserRecord>* user, QString* error)
{
    return loadOne(SqlText(u"Select * From Power Where PowerName = ?"_s, {name}), user, error);
}

bool LoadUser(int userIndex, std::optional<UserRecord>* user, QString* error)
{
    return loadOne(SqlText(u"Select * From Power Where PowerIndex = ?"_s, {userIndex}), user, error);
}

QString RightsText(bool report, bool finance, bool settings)
{
    QStringList granted;
    if (report)
        granted << QString::fromUtf16(right::Report);
    if (finance)
        granted << QString::fromUtf16(right::Finance);
    if (settings)
        granted << QString::fromUtf16(right::Settings);
    return granted.join(u"，"_s);
}

SaveUserOutcome AddUser(const UserRecord& user, QString* error)
{
    std::optional<UserRecord> existing;
    if (!FindUser(user.name, &existing, error))
        return SaveUserOutcome::Failed;
    if (existing)
        return SaveUserOutcome::DuplicateName;
    return insertRow(Database::connection(), u"Power"_s,
                     {{u"PowerName"_s, user.name}, {u"PowerKey"_s, user.password}, {u"PowerRange"_s, user.rights}}, error)
                   >= 0
               ? SaveUserOutcome::Saved
               : SaveUserOutcome::Failed;
}

SaveUserOutcome EditUser(int userIndex, const UserRecord& user, QString* error)
{
    std::optional<UserRecord> stored;
    if (!LoadUser(userIndex, &stored, error))
        return SaveUserOutcome::Failed;
    if (!stored)
        return SaveUserOutcome::NotFound;
    const QString supervisor = QString::fromUtf16(SupervisorName);
    if (stored->name == supervisor && user.name != supervisor)
        return SaveUserOutcome::SupervisorRename;
    if (stored->name != user.name) {
        std::optional<UserRecord> existing;
        if (!FindUser(user.name, &existing, error))
            return SaveUserOutcome::Failed;
        if (existing)
            return SaveUserOutcome::DuplicateName;
    }
    if (!LoadUser(userIndex, &stored, error))
        return SaveUserOutcome::Failed;
    if (!stored)
        return SaveUserOutcome::Vanished;
    Columns columns = {{u"PowerName"_s, user.name}, {u"PowerKey"_s, user.password}};
    if (user.name != supervisor)
        columns.append({u"PowerRange"_s, user.rights});
    return updateRow(Database::connection(), u"Power"_s, u"PowerIndex"_s, userIndex, columns, error)
               ? SaveUserOutcome::Saved
               : SaveUserOutcome::Failed;
}

bool DeleteUser(int userIndex, QString* error)
{
    QSqlQuery query(Database::connection());
    return runQuery(query, SqlText(u"Delete From Power Where PowerIndex = ?"_s, {userIndex}), error);
}

LoginCheck CheckLogin(const QString& name, const QString& password, std::optional<UserRecord>* user, QString* error)
{
    if (!FindUser(name, user, error))
        return LoginCheck::Failed;
    if (!*user)
        return LoginCheck::NoSuchUser;
    return (*user)->password == password ? LoginCheck::Accepted : LoginCheck::WrongPassword;
}

} // namespace gw
