#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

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
    // After commit() failed: the line to the server broke while the COMMIT
    // was under way, so the server may have made the write or not. A write
    // that must not land twice looks for its attempt's mark.
    bool outcomeUnknown() const { return unknownOutcome; }

    // Tests only: called as the COMMIT is about to be sent (Sending) and once
    // the server has answered it (Answered); true at Answered makes the
    // answer count as lost, as when the line breaks right after the server
    // committed. An empty function removes the hook.
    enum class CommitStage { Sending, Answered };
    static void setCommitHookForTests(std::function<bool(CommitStage)> hook);

    // Whether a Transaction is open on the connection of `db`.
    static bool isOpenOn(const QSqlDatabase& db);

private:
    void finish();

    QSqlDatabase database;
    bool active = false;
    bool unknownOutcome = false;
    QString errorText;
};

// A text unique to one attempt at a write, stored with the row it adds: a
// key or a serial may be handed out again once a row is gone, a mark never.
QString NewAttemptMark();

} // namespace gw
