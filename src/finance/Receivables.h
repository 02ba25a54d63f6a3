#pragma once

#include "RecordTableModel.h"
#include "SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace gw {

// The two kinds of GetPay row: money a customer owes the rink, money the rink owes.
inline constexpr char16_t ReceivableKind[] = u"应收";
inline constexpr char16_t PayableKind[] = u"应付";

// The key a receivable window holds while its record is not saved yet: the
// reserved row, which no list shows.
inline constexpr int UnsavedGetPay = 1;

// A receivable or payable as the operator entered it.
struct GetPayInput {
    QDate day;
    QString user;
    QString amountText; // non-negative yuan
    QString reason;     // income kind for a receivable, expense kind for a payable
    QString remark;
    QString man;
};

// A stored receivable or payable.
struct GetPayRecord {
    int index = 0;
    QDateTime time;
    QString user;
    QString kind;
    double sum = 0;  // due
    double sum2 = 0; // paid so far
    double sum3 = 0; // still owed
    QString reason;
    QString remark;
    QString man;
};

struct GetPayResult {
    enum class Status {
        Saved,
        AmountNotNumeric, // "金额格式有误，请重新输入"
        AmountTooPrecise, // "金额内容可能有误，请重新输入"
        AmountNoNumber,   // the conversion error's text in `error`
        NotFound,         // the record to change is gone: "找不到要修改的记录"
        Failed,           // `error` holds the engine's text; nothing was written
    };
    Status status = Status::Failed;
    QString error;
    int index = 0; // the row written
    double amount = 0;
};

// The message a window shows for a refusal; empty for Saved and Failed.
QString GetPayMessage(const GetPayResult& result);

// The amount checks of the receivable window: digits and "." only, at most
// two characters after the first ".", and a number small enough to count.
GetPayResult CheckGetPayAmount(const QString& amountText);

// Saves the entered fields. Index UnsavedGetPay appends a new row of `kind`
// with nothing paid yet; any other index rewrites that row (its kind stays)
// and recounts what its money records paid, so paid and owed follow the
// records even when the window showed stale figures. One transaction.
GetPayResult SaveGetPay(int index, const QString& kind, const GetPayInput& input);

// The row with that key, or none.
bool LoadGetPay(int index, std::optional<GetPayRecord>* record, QString* error);

// Whether any money record points to the row.
std::optional<bool> HasLinkedMoney(int index, QString* error);

enum class DeleteGetPayOutcome { Deleted, NotFound, Failed };

// Deletes receivable or payable `index` of `kind` and, when `withMoney`, the
// money records that pay it, in one transaction: either all of it or nothing.
// `moneyDeleted` tells whether records went, so balances need a reload.
DeleteGetPayOutcome DeleteGetPay(int index, const QString& kind, bool withMoney, bool* moneyDeleted,
                                 QString* error);

// A new receivable saved for its first payment and then cancelled: the row
// and the records that pay it are removed together. A row already gone is no
// error. `moneyDeleted` tells whether records went.
bool DiscardUnconfirmedGetPay(int index, bool* moneyDeleted, QString* error);

// The money records that pay row `index`, in key order.
SqlText LinkedMoneySql(int index);
QList<GridColumn> LinkedMoneyColumns();

// What the filter window asked for. Empty texts add nothing; the days count
// only with `byDates`, both whole.
struct GetPayFilterInput {
    QString user;
    bool byDates = false;
    QDate firstDay;
    QDate lastDay;
    QString reason;
    QString man;
    QString remark;
};

// " And (...)" terms in the order customer, days, kind, salesman, remark; the
// texts are "contains" terms that ignore Latin letter case.
SqlText GetPayFilter(const GetPayFilterInput& input);

// The three displays of a receivable or payable list.
enum class GetPayDisplay { Records, Customers, Days };

// The list of one kind in one display, after the filter; the record display
// and the day display are in date order, the customer display by name.
SqlText GetPayListSql(const QString& kind, GetPayDisplay display, const SqlText& filter);
// The columns of that list; the titles follow the kind.
QList<GridColumn> GetPayListColumns(const QString& kind, GetPayDisplay display);
// The template a list is printed with: GetList.html … PayList3.html.
QString GetPayListTemplate(const QString& kind, GetPayDisplay display);

// Count and sums of a list's rows, summed in fen.
struct GetPayTotals {
    int count = 0;
    qint64 sumFen = 0;
    qint64 paidFen = 0;
    qint64 owedFen = 0;
};
GetPayTotals SumGetPayRows(const QList<QVariantMap>& rows);

// Every row of one of the queries above as named values: a receivable list
// is short enough to read at once, so its footer sums what it lists.
bool ReadGetPayRows(const SqlText& sql, QList<QVariantMap>* rows, QString* error);

// The picker's list: every receivable (or payable) of the customer, settled
// ones too, in date order.
SqlText GetPayChoicesSql(const QString& customer, const QString& kind);

} // namespace gw
