#pragma once

#include "tfieldsdata.h"
#include "tinsertdata.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class TQXQuery;

// The account entries (QX_INTO_OUT_MONEY_TABLE) as the account book and the receipts and
// payments dialogs read and write them.
namespace MoneyEntries {

inline const QString Table = QStringLiteral("QX_INTO_OUT_MONEY_TABLE");
inline const QString Unverified = QStringLiteral("未审核");
inline const QString Verified = QStringLiteral("已审核");
inline const QString Expenditure = QStringLiteral("支出");

// The columns of an entry, all written on insert and update.
const QStringList &Columns();

// Sets `query` up over the table: the category and department names looked up (and the
// vehicle's plate when `withPlate`), MONEY_NUMBER the entry's amount on its own side, and
// the statements writing an entry by MONEY_RECORD_ID.
void SetUpQuery(TQXQuery &query, bool withPlate);
// The column definitions of the account book (grid, find dialog, import) in grid order.
TFieldsDataArray BookFieldsData();
// The values a new entry of the account book takes: creation stamps, the entry date, the
// unverified status and the record key (drawn with `prefix`: "M" for the book's own entries,
// the served record's letter for a task's receipts or a repair's payments).
TInsertDataArray BookNewRecordData(const QString &prefix = QStringLiteral("M"));
// Before an entry is saved: the amount typed in `amountBox` must be a number other than 0
// with at most two decimals; otherwise the warning is shown, the box takes the focus and
// the save ends (AbortError).
void CheckAmountBox(QLineEdit *amountBox);
// Before a save: the amount typed in `amountBox` (checked) goes to the entry's income or
// expenditure column by its MONEY_TYPE; the other column is emptied.
void StoreTypedAmount(const TQXQuery &entries, const QLineEdit &amountBox);
// `amountBox` shows the current entry's amount (MONEY_NUMBER); empty for a new entry or none.
void ShowEntryAmount(QLineEdit &amountBox, TQXQuery &entries);

} // namespace MoneyEntries
