/*
 * Hashes passwords into libsodium's crypto_pwhash strings, which begin "$argon2". One static pair
 * of cost limits serves both hashing and the rehash probe in IsPasswordHash. PasswordMatches
 * compares exactly whatever IsPasswordHash rejects. HashPlainPasswords collects every plain key
 * first, then rewrites them all in one transaction.
 */
#include "Passwords.h"

#include "Query.h"
#include "Transaction.h"

#include <QByteArray>
#include <QList>
#include <QSqlQuery>

#include <sodium.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace gw {

namespace {

struct Limits {
    unsigned long long operations;
    size_t memory;
};

Limits& limits()
{
    // This is a static local, so UseFastPasswordHashingForTests changes the limits that every
    // later call uses.
    static Limits current{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    return current;
}

bool sodiumReady()
{
    // sodium_init runs only once. If it failed, HashPassword returns nullopt from then on and
    // IsPasswordHash returns false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The library reads a stored hash as a buffer of its full size; a shorter
// value (a plain password) must not make it read past its end.
QByteArray hashBuffer(const QString& stored)
{
    // At most STRBYTES-1 bytes are kept, so a zero always ends the buffer. For example, a 97-byte
    // stored value in the 128-byte buffer gets 31 zero bytes.
    QByteArray buffer = stored.toUtf8().left(crypto_pwhash_STRBYTES - 1);
    buffer.append(QByteArray(crypto_pwhash_STRBYTES - buffer.size(), '\0'));
    return buffer;
}

} // namespace

std::optional<QString> HashPassword(const QString& password)
{
    // The result is an empty string, not nullopt, so an empty password is stored as ''.
    if (password.isEmpty())
        return QString();
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), size_t(utf8.size()), limits().operations, limits().memory)
        != 0)
        return std::nullopt;
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored)
{
    // The size check means hashBuffer never cuts a real hash short, and the prefix check keeps
    // plain passwords away from the library.
    if (!stored.startsWith(u"$argon2"_s) || stored.size() >= int(crypto_pwhash_STRBYTES) || !sodiumReady())
        return false;
    // -1 means the text is no hash at all; 0 and 1 only say whether its limits are ours.
    return crypto_pwhash_str_needs_rehash(hashBuffer(stored).constData(), limits().operations, limits().memory)
           != -1;
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    // A value that is not a hash is a password from before hashing and must match exactly, case
    // included.
    if (!IsPasswordHash(stored))
        return stored == typed;
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashBuffer(stored).constData(), utf8.constData(), size_t(utf8.size()))
           == 0;
}

bool HashPlainPasswords(QSqlDatabase db, QString* error)
{
    QString ignored;
    QString* failure = error ? error : &ignored;
    QList<std::pair<int, QString>> plain;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const SqlText stored(u"Select PowerIndex, PowerKey From Power Where PowerKey <> '' Order By PowerIndex"_s);
        if (!runQuery(query, stored, failure))
            return false;
        while (query.next()) {
            const QString key = query.value(1).toString();
            if (!IsPasswordHash(key))
                plain.append({query.value(0).toInt(), key});
        }
    }
    if (plain.isEmpty())
        return true;
    Transaction transaction(db);
    if (!transaction.isActive()) {
        *failure = transaction.error();
        return false;
    }
    QSqlQuery update(db);
    for (const auto& [index, key] : std::as_const(plain)) {
        const std::optional<QString> hash = HashPassword(key);
        if (!hash) {
            *failure = u"密码加密失败"_s;
            return false;
        }
        // Only the value just read is replaced, never a password set meanwhile.
        if (!runQuery(update,
                      SqlText(u"Update Power Set PowerKey = ? Where (PowerIndex = ?) And (PowerKey = ?)"_s,
                              {*hash, index, key}),
                      failure))
            return false;
    }
    if (!transaction.commit()) {
        *failure = transaction.error();
        return false;
    }
    return true;
}

void UseFastPasswordHashingForTests()
{
    // This affects only hashes made from now on. Older hashes still pass IsPasswordHash, because
    // only -1 is refused there.
    limits() = {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

} // namespace gw
