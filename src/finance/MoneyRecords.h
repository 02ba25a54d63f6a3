#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace gw {

// The two kinds of money record; MoneySum is + for income and − for expense.
inline constexpr char16_t IncomeKind[] = u"财务收入";
inline constexpr char16_t ExpenseKind[] = u"财务支出";

// A money record as the operator entered it. Empty account, reason, category
// or voucher type means no choice was made in that list.
struct MoneyRecordInput {
    QString serial;
    QString account;
    QString user;
    QDate day; // the voucher's business day
    QString reason;
    QString amountText; // non-negative yuan; the kind gives the sign
    QString category;   // MoneyType
    QString token;      // MoneyToken
    QString man;
    QString remark;
    // A new record: the mark of this attempt (NewAttemptMark), kept by the
    // window over a failed press of the same input, so that pressing again
    // after a commit that went unanswered never adds a second record. Empty:
    // a mark is drawn for the one call.
    QString attempt;

    bool operator==(const MoneyRecordInput&) const = default;
};

struct MoneyRecordResult {
    enum class Status {
        Saved,
        NoAccount,        // "请选择一个帐户"
        NoReason,         // "请选择帐款项目"
        AmountNotNumeric, // "金额格式有误，请重新输入"
        AmountTooPrecise, // "金额内容可能有误，请重新输入"
        NoCategory,       // "请选择帐款类别"
        NoToken,          // "请选择帐款凭证"
        AccountMissing,   // "找不到所需要的帐户"
        AmountNoNumber,   // the conversion error's text in `error`
        NotFound,         // the record to edit is gone: "找不到要修改的记录"
        TransferLeg,      // a transfer leg is only deleted, never edited here
        Failed,           // `error` holds the engine's text; nothing was written
    };
    Status status = Status::Failed;
    QString error;
    int index = 0; // the record written
    // Saved by an earlier press of this attempt, or by a commit that went
    // unanswered: the record was found, not written now.
    bool earlier = false;
    QString serial; // the serial written (a new record's may differ from the proposed one)
    int accountIndex = 0;
    double amount = 0; // the unsigned amount
};

// The money record an attempt stored, found by its mark: its key and serial;
// nothing when there is none. `readable` is false (with `error`) when that
// cannot be told, as while the server is still away.
struct StoredMoneyAttempt {
    int index = 0;
    QString serial;
};
std::optional<StoredMoneyAttempt> FindMoneyAttempt(const QString& mark, QString* error, bool* readable);

// The message the window shows for a refusal; empty for Saved and Failed.
QString MoneyRecordMessage(const MoneyRecordResult& result);

// The entry checks, in the order the window reports them: the three lists and
// the amount's form, the account by name and last the amount's value.
MoneyRecordResult CheckMoneyRecord(const MoneyRecordInput& input);

// A new record of `kind`: checked as above, written with the signs of its
// kind, dated `today` as the day of entry, tied to receivable `linkedGetPay`
// (0 for none) whose paid amount is then recomputed, all in one transaction.
// `serialProposedFor` is set when the serial is the one the program proposed
// for that day rather than one the operator typed: the record then takes the
// next free serial if another desk has used the proposed one meanwhile.
// A record of the same attempt already stored is answered as Saved and not
// written again; so is an attempt whose commit went unanswered (the line to
// the server broke) when its record is found afterwards.
MoneyRecordResult AddMoneyRecord(const MoneyRecordInput& input, const QString& kind, int linkedGetPay,
                                 const QDate& today, const QDate& serialProposedFor = QDate());

// Writes the entered fields over record `index`, with the signs of its stored
// kind, and recomputes the receivable it pays, in one transaction. Refused as
// NotFound when the record is gone and as TransferLeg for a transfer leg.
MoneyRecordResult EditMoneyRecord(int index, const MoneyRecordInput& input);

enum class DeleteMoneyOutcome { Deleted, NotFound, Failed };

// Deletes record `index` and recomputes the receivable it paid, in one
// transaction. The other leg of a transfer stays.
DeleteMoneyOutcome DeleteMoneyRecord(int index, QString* error);

// Whether record `index` is still stored (the delete asks only then).
std::optional<bool> MoneyRecordExists(int index, QString* error);

// A stored record as the edit window shows it.
struct MoneyRecordView {
    int index = 0;
    QString kind;
    int linkedGetPay = 0;
    QString accountName;
    QString amountText; // the unsigned amount
    QString reason;
    MoneyRecordInput input;
    bool isTransferLeg = false;
};

// The record with its account's name; none when it is gone (or its account is).
bool LoadMoneyRecord(int index, std::optional<MoneyRecordView>* record, QString* error);

// Whether the customer has any receivable (income) or payable (expense) that a
// new record could pay.
std::optional<bool> HasGetPay(const QString& customer, const QString& kind, QString* error);

// "应收" for income, "应付" for expense.
QString GetPayKindFor(const QString& kind);

} // namespace gw
