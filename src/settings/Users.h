#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

struct UserRecord {
    int index = 0;
    QString name;
    QString key; // PowerKey as stored: empty, or the hash of the password
    QString rights;

    bool hasPassword() const { return !key.isEmpty(); }
};

// What the user window hands over to be saved.
struct UserInput {
    QString name;
    // The typed password, stored only as its hash. Empty clears the password;
    // nullopt keeps the stored one (an edit that leaves the box empty).
    std::optional<QString> password;
    QString rights;
};

// Every user name in key order, as the login window lists them.
bool LoadUserNames(QStringList* names, QString* error);
// Every user in key order, as the settings window lists them.
bool LoadUsers(QList<UserRecord>* users, QString* error);
// The user of that name: the exact spelling first, else one that differs only
// in Latin letter case.
bool FindUser(const QString& name, std::optional<UserRecord>* user, QString* error);
bool LoadUser(int userIndex, std::optional<UserRecord>* user, QString* error);
std::optional<int> CountUsers(QString* error);

// The rights text of the three check boxes: the granted names joined by "，".
QString RightsText(bool report, bool finance, bool settings);

enum class SaveUserOutcome { Saved, DuplicateName, SupervisorRename, NotFound, Failed };

// Names are unique without regard to Latin letter case.
SaveUserOutcome AddUser(const UserInput& user, QString* error);
// The supervisor cannot be renamed and keeps its rights; its password can
// change. A user may be renamed to another case of its own name.
SaveUserOutcome EditUser(int userIndex, const UserInput& user, QString* error);

enum class DeleteUserOutcome { Deleted, LastUser, NotFound, Failed };
// Any user may go, the supervisor and the one logged in included, except the
// last one: without a user nobody could log in manually again.
DeleteUserOutcome DeleteUser(int userIndex, QString* error);

enum class LoginCheck { NoSuchUser, WrongPassword, Accepted, Failed };
// On success `user` holds the row. The password is compared exactly (case
// and blanks count) against its stored hash.
LoginCheck CheckLogin(const QString& name, const QString& password, std::optional<UserRecord>* user, QString* error);

} // namespace gw
