#pragma once

#include <QSqlDatabase>
#include <QString>

namespace gw {

// One multi-step write: everything between construction and commit() lands
// together, and a transaction left without commit() is rolled back.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not even begin.
    bool isActive() const { return active; }
    bool commit();
    QString error() const { return errorText; }

    // Whether a Transaction is open on the connection of `db`.
    static bool isOpenOn(const QSqlDatabase& db);

private:
    void finish();

    QSqlDatabase database;
    bool active = false;
    QString errorText;
};

} // namespace gw
