#pragma once

#include "SqlText.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace gw {

// Account types as stored; 0 means none chosen and is never saved by the editor.
namespace account {
inline constexpr int NoType = 0;
inline constexpr int Bank = 1;
inline constexpr int Cash = 2;
} // namespace account

struct AccountSettings {
    QString name;
    int type = account::NoType;
    double base = 0; // opening amount
    QString remark;
};

struct AccountRecord {
    int index = 0;
    AccountSettings settings;
};

// The account of that name: the one spelled exactly so if there is one,
// otherwise the one that differs only in Latin letter case.
bool FindAccount(const QString& name, std::optional<AccountRecord>* account, QString* error);

// Holds the account's row until the transaction ends, so that another desk
// deleting the account (and its records with it) waits for a record written
// meanwhile, or the writer finds the account gone. False when it is gone;
// empty when the database could not be asked.
std::optional<bool> HoldAccount(int index, QString* error);

// The names of the real accounts of a book (AccountBookFilter), in key order.
bool ListAccountNames(const SqlText& bookFilter, QStringList* names, QString* error);

enum class SaveAccountOutcome { Saved, DuplicateName, NotFound, Failed };

// A new account. Refused when another account has the name, compared without
// regard to Latin letter case.
SaveAccountOutcome AddAccount(const AccountSettings& settings, QString* error);

// Changes the account `index` that was read under `readName`; NotFound when it
// is gone or was renamed meanwhile. Renaming to another case of its own name
// is no duplicate. Money records point to the key, so a rename moves nothing.
SaveAccountOutcome EditAccount(int index, const QString& readName, const AccountSettings& settings,
                               QString* error);

enum class DeleteAccountOutcome { Deleted, NotFound, CheckoutAccount, Failed };

// Deletes the account read as `readName` with every money record on it, and
// recomputes each receivable or payable that one of those records paid, all
// in one transaction. The other leg of a transfer stays on its own account.
// The account that takes checkout income (AccountForBill) is refused, since
// checkout cannot run without it.
DeleteAccountOutcome DeleteAccount(int index, const QString& readName, QString* error);

// Whether the account takes checkout income (AccountForBill), so the editor
// can refuse before it asks.
bool IsCheckoutAccount(int index);

// The opening amount as typed, checked as an entered money amount except that
// a leading "-" is allowed. A refused text gives none and the message in `error`.
std::optional<double> OpeningAmountFromText(const QString& text, QString* error);

} // namespace gw
