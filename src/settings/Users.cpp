/*
 * Reads and writes the Power table of users for the settings window and for login. The loaders
 * fill an output list or optional and return false with the error text. The add, edit and delete
 * functions each open a Transaction, check their rules, write the row and an audit log entry, and
 * then commit. A change and its log entry are therefore committed together, and an early return
 * commits neither. Passwords are stored only as hashes from HashPassword, and CheckLogin compares
 * a typed password with the stored hash through PasswordMatches.
 */
#include "Users.h"

#include "AuditLog.h"
#include "Database.h"
#include "Login.h"
#include "NameMatch.h"
#include "Passwords.h"
#include "Query.h"
#include "Rows.h"
#include "SavableText.h"
#include "SqlDialect.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace gw {

namespace {

// Table Power, name column PowerName, key column PowerIndex; nameTaken uses this for the
// duplicate-name checks.
const NameColumn userNames{u"Power"_s, u"PowerName"_s, u"PowerIndex"_s, {}};

UserRecord userFrom(const QSqlQuery& query)
{
    return {query.value(u"PowerIndex"_s).toInt(), query.value(u"PowerName"_s).toString(),
            query.value(u"PowerKey"_s).toString(), query.value(u"PowerRange"_s).toString()};
}

bool loadOne(const SqlText& sql, std::optional<UserRecord>* user, QString* error)
{
    // Reset first, so a failed query or an empty result leaves nullopt. Only the first row is
    // kept.
    user->reset();
    QSqlQuery query(Database::connection());
    query.setForwardOnly(true);
    if (!runQuery(query, sql, error))
        return false;
    if (query.next())
        *user = userFrom(query);
    return true;
}

// Whether a password is set, never the password or its hash.
QString passwordWord(bool set)
{
    return set ? u"已设置"_s : u"未设置"_s;
}

// A password reaches the table only as its hash, so runQuery never sees the
// typed text: a lone surrogate would be changed by the UTF-8 step unnoticed.
bool passwordSavable(const UserInput& user, QString* error)
{
    // An absent password is always savable; only a given one is checked.
    if (!user.password || IsSavableText(*user.password))
        return true;
    *error = UnsavableTextMessage();
    return false;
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
        users->append(userFrom(query));
    return true;
}

bool FindUser(const QString& name, std::optional<UserRecord>* user, QString* error)
{
    // When several rows match by sameName, the ordering puts the exact name first and then the
    // lowest PowerIndex, and loadOne keeps that first row.
    return loadOne(SqlText(u"Select * From Power Where "_s) + sameName(u"PowerName"_s, name)
                       + SqlText(u" Order By "_s) + exactNameFirst(u"PowerName"_s, name)
                       + SqlText(u", PowerIndex"_s),
                   user, error);
}

bool LoadUser(int userIndex, std::optional<UserRecord>* user, QString* error)
{
    return loadOne(SqlText(u"Select * From Power Where PowerIndex = ?"_s, {userIndex}), user, error);
}

std::optional<int> CountUsers(QString* error)
{
    QSqlQuery query(Database::connection());
    // nullopt when the query fails or returns no row; the delete action in the settings window
    // then skips its early check.
    if (!runQuery(query, SqlText(u"Select Count(*) From Power"_s), error) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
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
    // Joined with a full-width comma in the fixed order report, finance, settings. With no rights
    // granted the text is empty.
    return granted.join(u"，"_s);
}

SaveUserOutcome AddUser(const UserInput& user, QString* error)
{
    // Checked before the transaction opens, so unsavable text never starts one.
    if (!passwordSavable(user, error))
        return SaveUserOutcome::Failed;
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveUserOutcome::Failed;
    }
    // Passes 0 as the index, where EditUser passes the user's own index.
    const auto taken = nameTaken(userNames, user.name, 0, error);
    if (!taken)
        return SaveUserOutcome::Failed;
    if (*taken)
        return SaveUserOutcome::DuplicateName;
    // With no password the empty string is hashed, so the row still gets a hash, and the audit
    // entry says 未设置.
    const std::optional<QString> key = HashPassword(user.password.value_or(QString()));
    if (!key) {
        *error = u"密码加密失败"_s;
        return SaveUserOutcome::Failed;
    }
    // A negative result from insertRow is a failure. The row and its audit entry are written in
    // the same transaction.
    if (insertRow(Database::connection(), u"Power"_s,
                  {{u"PowerName"_s, user.name}, {u"PowerKey"_s, *key}, {u"PowerRange"_s, user.rights}}, error)
            < 0
        || !WriteAuditLog(Database::connection(), u"新增用户"_s, user.name, QString(),
                          AuditFields({{u"权限范围"_s, user.rights},
                                       {u"登录密码"_s, passwordWord(!user.password.value_or(QString()).isEmpty())}}),
                          error))
        return SaveUserOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveUserOutcome::Failed;
    }
    return SaveUserOutcome::Saved;
}

SaveUserOutcome EditUser(int userIndex, const UserInput& user, QString* error)
{
    if (!passwordSavable(user, error))
        return SaveUserOutcome::Failed;
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return SaveUserOutcome::Failed;
    }
    std::optional<UserRecord> stored;
    if (!LoadUser(userIndex, &stored, error))
        return SaveUserOutcome::Failed;
    // Loaded inside the transaction, so the checks below see the row as it is now, not as the grid
    // showed it.
    if (!stored)
        return SaveUserOutcome::NotFound;
    const QString supervisor = QString::fromUtf16(SupervisorName);
    // The supervisor can be edited but must keep the name SupervisorName.
    if (stored->name == supervisor && user.name != supervisor)
        return SaveUserOutcome::SupervisorRename;
    // The duplicate check runs only when the name changes, and the user's own index is passed with
    // it.
    if (stored->name != user.name) {
        const auto taken = nameTaken(userNames, user.name, userIndex, error);
        if (!taken)
            return SaveUserOutcome::Failed;
        if (*taken)
            return SaveUserOutcome::DuplicateName;
    }
    Columns columns = {{u"PowerName"_s, user.name}};
    // No password keeps the stored hash. An empty password is hashed and replaces it, and is
    // logged as 未设置.
    if (user.password) {
        const std::optional<QString> key = HashPassword(*user.password);
        if (!key) {
            *error = u"密码加密失败"_s;
            return SaveUserOutcome::Failed;
        }
        columns.append({u"PowerKey"_s, *key});
    }
    // The supervisor's rights are never written or compared, so its stored PowerRange stays
    // unchanged.
    if (user.name != supervisor)
        columns.append({u"PowerRange"_s, user.rights});
    if (!updateRow(Database::connection(), u"Power"_s, u"PowerIndex"_s, userIndex, columns, error))
        return SaveUserOutcome::Failed;
    AuditChanges changes;
    changes.compare(u"用户名称"_s, stored->name, user.name);
    if (user.name != supervisor)
        changes.compare(u"权限范围"_s, stored->rights, user.rights);
    // A new password is logged as changed, never as text, even if it is the old one again.
    if (user.password)
        changes.compare(u"登录密码"_s, passwordWord(stored->hasPassword()),
                        user.password->isEmpty() ? passwordWord(false) : u"已修改"_s);
    // An edit that changes nothing still runs updateRow but writes no audit entry.
    if (!changes.isEmpty()
        && !WriteAuditLog(Database::connection(), u"修改用户"_s, stored->name, changes.before(), changes.after(), error))
        return SaveUserOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return SaveUserOutcome::Failed;
    }
    return SaveUserOutcome::Saved;
}

DeleteUserOutcome DeleteUser(int userIndex, QString* error)
{
    Transaction transaction;
    if (!transaction.isActive()) {
        *error = transaction.error();
        return DeleteUserOutcome::Failed;
    }
    // On a server two desks deleting two users at once would each count the
    // other's still uncommitted victim and leave nobody to log in: deletions
    // take turns.
    if (!Dialect::lockUntilCommit(Database::connection(), u"users:delete"_s, error))
        return DeleteUserOutcome::Failed;
    // The user is read after the lock is taken, so a waiting delete sees the table only once the
    // first delete has committed.
    std::optional<UserRecord> user;
    if (!LoadUser(userIndex, &user, error))
        return DeleteUserOutcome::Failed;
    // NotFound when the row is already gone, for instance deleted from another desk.
    if (!user)
        return DeleteUserOutcome::NotFound;
    QSqlQuery query(Database::connection());
    // One statement, so no second delete can slip in between the count and the delete.
    const SqlText deleteUnlessLast(
        u"Delete From Power Where (PowerIndex = ?) And ((Select Count(*) From Power) > 1)"_s, {userIndex});
    if (!runQuery(query, deleteUnlessLast, error))
        return DeleteUserOutcome::Failed;
    // The row existed when it was loaded just above, so zero rows removed means the count
    // condition blocked the delete: this user is the last one.
    if (query.numRowsAffected() == 0)
        return DeleteUserOutcome::LastUser;
    // Logged with the rights the user had, read before the delete.
    if (!WriteAuditLog(Database::connection(), u"删除用户"_s, user->name, AuditFields({{u"权限范围"_s, user->rights}}),
                       QString(), error))
        return DeleteUserOutcome::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return DeleteUserOutcome::Failed;
    }
    return DeleteUserOutcome::Deleted;
}

LoginCheck CheckLogin(const QString& name, const QString& password, std::optional<UserRecord>* user, QString* error)
{
    if (!FindUser(name, user, error))
        return LoginCheck::Failed;
    if (!*user)
        return LoginCheck::NoSuchUser;
    // Only a found user reaches the hash comparison. A failed lookup gives Failed, not
    // WrongPassword.
    return PasswordMatches((*user)->key, password) ? LoginCheck::Accepted : LoginCheck::WrongPassword;
}

} // namespace gw
