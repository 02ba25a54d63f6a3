#pragma once

#include <QDate>
#include <QString>

namespace gw {

// One transfer as the operator entered it: an amount moved from one account
// to another on a business day.
struct TransferRequest {
    QString source;      // empty: none chosen
    QString destination; // empty: none chosen
    QString amountText;
    QDate day;
    QString remark;
    // The mark of this attempt (NewAttemptMark), kept by the window over a
    // failed press of the same input: pressing again after a commit that
    // went unanswered never moves the amount twice. Empty: a mark is drawn
    // for the one call.
    QString attempt;

    bool operator==(const TransferRequest&) const = default;
};

struct TransferResult {
    enum class Status {
        Saved,
        NoSource,           // "请选择调出帐户"
        NoDestination,      // "请选择调入帐户"
        SameAccount,        // "调出帐户和调入帐户不能相同"
        AmountNotNumeric,   // "金额格式有误，请重新输入"
        AmountTooPrecise,   // "金额内容可能有误，请重新输入"
        AmountNoNumber,     // the conversion error's text in `error`
        SourceMissing,      // "找不到调出帐户"
        OverBalance,        // ask, then run again with the excess allowed
        DestinationMissing, // "找不到调入帐户"
        Failed,             // `error` holds the engine's text; nothing was written
    };
    Status status = Status::Failed;
    QString error;
    // Saved by an earlier press of this attempt, or by a commit that went
    // unanswered: the legs were found, not written now.
    bool earlier = false;
};

// The reason both legs carry: within one book, or between the bank and cash books.
inline constexpr char16_t SameBookTransfer[] = u"帐户平调";
inline constexpr char16_t CrossBookTransfer[] = u"帐簿平调";

// The message the window shows for a refusal; empty for Saved, OverBalance and
// Failed, whose texts the window words itself.
QString TransferMessage(const TransferResult& result);

// Checks the transfer in the order the window reports them and saves both
// legs in one transaction: the expense on the source first, then the income on
// the destination. An amount above what the source holds on the transfer day
// (its opening amount and its records up to that day) gives OverBalance and
// writes nothing unless `allowOverBalance`; exactly the balance goes through.
// The legs carry the attempt's mark with "/out" and "/in": a transfer of the
// same attempt already stored, or found after a commit that went unanswered,
// is answered as Saved and not written again.
TransferResult RunTransfer(const TransferRequest& request, const QDate& today, bool allowOverBalance);

} // namespace gw
