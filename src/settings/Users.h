#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <optional>

namespace gw {

struct UserRecord {
    int index = 0;
    QString name;
    QString password;
    QString rights;
};

// Every user name in key order, as the login window lists them.
bool LoadUserNames(QStringList* names, QString* error);
// Every user in key order, as the settings window lists them.
bool LoadUsers(QList<UserRecord>* users, QString* error);
bool FindUser(const QString& name, std::optional<UserRecord>* user, QString* error);
bool LoadUser(int userIndex, std::optional<UserRecord>* user, QString* error);

// The rights text of the three check boxes: the granted names joined by "，".
QString RightsText(bool report, bool finance, bool settings);

enum class SaveUserOutcome { Saved, DuplicateName, SupervisorRename, NotFound, Vanished, Failed };

SaveUserOutcome AddUser(const UserRecord& user, QString* error);
// The supervisor cannot be renamed and keeps its rights; its password can change.
SaveUserOutcome EditUser(int userIndex, const UserRecord& user, QString* error);
bool DeleteUser(int userIndex, QString* error);

enum class LoginCheck { NoSuchUser, WrongPassword, Accepted, Failed };
// Compares the password exactly; on success `user` holds the row.
LoginCheck CheckLogin(const QString& name, const QString& password, std::optional<UserRecord>* user, QString* error);

} // namespace gw
