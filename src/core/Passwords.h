#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace gw {

// PowerKey holds a salted hash of the password, never the typed text, so a
// copied database file or a glance at the user list gives no password away.
// An empty password stays empty: "no password" must stay visible as such.

// The hash to store; empty for an empty password, nullopt when hashing failed.
std::optional<QString> HashPassword(const QString& password);
// Whether a stored PowerKey is a hash this program made.
bool IsPasswordHash(const QString& stored);
// Whether `typed` is the password behind `stored`. A stored value that is not
// a hash is a password from before hashing and is compared exactly.
bool PasswordMatches(const QString& stored, const QString& typed);

// Replaces every plain-text PowerKey with its hash, all in one transaction.
// Files written before passwords were hashed get hashed on their first open,
// users who never log in included. A failure leaves every row as it was
// (a read-only file, say); those rows still log in and the next open tries again.
bool HashPlainPasswords(QSqlDatabase db, QString* error = nullptr);

// Tests only: the cheapest hashing the library offers, so that a test that
// hashes does not take seconds. The program never calls this.
void UseFastPasswordHashingForTests();

} // namespace gw
