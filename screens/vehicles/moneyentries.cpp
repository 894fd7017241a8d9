/*
 * Shared pieces for the receipts table: the written column list, query setup with look-up names
 * and a calculated MONEY_NUMBER, the new-record defaults, the column definitions, and three
 * helpers for a single amount box. An entry keeps its amount in one of two columns chosen by
 * MONEY_TYPE. CheckAmountBox validates the box, StoreTypedAmount writes it into the column
 * matching the type and clears the other, and ShowEntryAmount reads it back through MONEY_NUMBER.
 * StoreTypedAmount dereferences the parse result, so CheckAmountBox must pass first.
 */
#include "moneyentries.h"

#include "apperror.h"
#include "appvalues.h"
#include "messageservice.h"
#include "moneycents.h"
#include "tablestatements.h"
#include "tqxquery.h"

#include <QLineEdit>

namespace MoneyEntries {

const QStringList &Columns()
{
    // Built once and returned by reference. It holds the stored columns only; the look-up names
    // and MONEY_NUMBER are not among them, so they are not written.
    static const QStringList columns{"MONEY_RECORD_ID", "MONEY_TYPE_ID",    "COMPANY_ID",    "CAR_RECORD_ID", "CAR_WORK_ID",
                                     "MONEY_TYPE",      "MONEY_DATE",       "MONEY_NAME",    "MONEY_ID",      "MONEY_INTO_NUMBER",
                                     "MONEY_OUT_NUMBER", "EMPLOYEE_NAME",   "STATUS",        "NOTE",          "VERIFY_NAME",
                                     "VERIFY_DATE",     "CREATE_NAME",      "CREATE_DATE",   "EDIT_NAME",     "EDIT_DATE"};
    return columns;
}

void SetUpQuery(TQXQuery &query, bool withPlate)
{
    query.setTableName(Table, false);
    // The plate look-up through QX_CAR_TABLE is added only when withPlate is set.
    if (withPlate) {
        query.addLookupField(QStringLiteral("CAR_ID"), QStringLiteral("CAR_RECORD_ID"), QStringLiteral("QX_CAR_TABLE"),
                             QStringLiteral("CAR_RECORD_ID"), QStringLiteral("CAR_ID"));
    }
    query.addLookupField(QStringLiteral("MONEY_TYPE_NAME"), QStringLiteral("MONEY_TYPE_ID"),
                         QStringLiteral("QX_MONEY_INTO_OUT_TYPE_TABLE"), QStringLiteral("MONEY_TYPE_ID"),
                         QStringLiteral("MONEY_TYPE_NAME"));
    query.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                         QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    // Shows MONEY_OUT_NUMBER when MONEY_TYPE equals Expenditure, otherwise MONEY_INTO_NUMBER,
    // including when the type is empty or anything else.
    query.addCalculatedField(QStringLiteral("MONEY_NUMBER"), TQXField::Type::Number, [](const TQXRowValues &row) {
        return row.value(row.text(QStringLiteral("MONEY_TYPE")) == Expenditure ? QStringLiteral("MONEY_OUT_NUMBER")
                                                                                  : QStringLiteral("MONEY_INTO_NUMBER"));
    });
    query.UpdateSQL = TableStatements(Table, Columns(), {QStringLiteral("MONEY_RECORD_ID")});
}

// The caller's prefix goes on the record key, and every new entry starts with the Unverified
// status.
TInsertDataArray BookNewRecordData(const QString &prefix)
{
    return {
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"), .Value = App().UserName,
                    .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData::workingDate(QStringLiteral("MONEY_DATE"), QStringLiteral("帐款日期")),
        TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Value = Unverified,
                    .Kind = QStringLiteral("A")},
        TInsertData{.FieldName = QStringLiteral("MONEY_RECORD_ID"), .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = prefix},
    };
}

TFieldsDataArray BookFieldsData()
{
    const auto field = [](const char *name, const char *caption, const char *kind, bool required, const char *findKind) {
        return TFieldsData{.FieldName = QLatin1String(name), .Caption = QString::fromUtf8(caption),
                           .DataKind = QLatin1String(kind), .FindKind = QLatin1String(findKind), .Required = required};
    };
    // Hidden columns use the field name as caption unless it is changed afterwards, as for
    // MONEY_NUMBER below.
    const auto hidden = [](const char *name, bool required) {
        return TFieldsData{.FieldName = QLatin1String(name), .Caption = QLatin1String(name), .Required = required,
                           .Visible = false};
    };
    TFieldsData status = field("STATUS", "状态", "C", true, "B");
    // KeyField lists the allowed values separated by ';'.
    status.KeyField = QStringLiteral("已审核;未审核");
    status.Footer = QStringLiteral("合计");
    TFieldsData date = field("MONEY_DATE", "帐款日期", "D", true, "D");
    date.Footer = QStringLiteral("@Count");
    TFieldsData type = field("MONEY_TYPE", "类别", "C", true, "B");
    type.KeyField = QStringLiteral("收入;支出");
    TFieldsData income = field("MONEY_INTO_NUMBER", "进帐金额", "N", false, "T");
    income.Width = 16;
    income.Footer = QStringLiteral("@Sum");
    TFieldsData expenditure = field("MONEY_OUT_NUMBER", "支出金额", "N", false, "T");
    expenditure.Width = 16;
    expenditure.Footer = QStringLiteral("@Sum");
    // The calculated amount, kept hidden but given a caption and number kind.
    TFieldsData amount = hidden("MONEY_NUMBER", false);
    amount.Caption = QStringLiteral("帐款金额");
    amount.DataKind = QStringLiteral("N");
    return TFieldsDataArray{
        status,
        date,
        type,
        field("CAR_ID", "车辆牌号", "C", false, "T"),
        field("MONEY_TYPE_NAME", "帐款类别", "C", true, ""),
        field("MONEY_NAME", "帐款名称", "C", true, "DT"),
        field("MONEY_ID", "票据编号", "C", false, "T"),
        income,
        expenditure,
        field("COMPANY_NAME", "部门名称", "C", true, "BS"),
        field("EMPLOYEE_NAME", "经办人员", "C", false, "DT"),
        field("NOTE", "备注", "C", false, "T"),
        field("CREATE_NAME", "建档人员", "C", false, "T"),
        field("CREATE_DATE", "建档日期", "D", false, "D"),
        field("EDIT_NAME", "修改人员", "C", false, "T"),
        field("EDIT_DATE", "修改日期", "D", false, "D"),
        field("VERIFY_NAME", "审核人员", "C", false, "T"),
        field("VERIFY_DATE", "审核日期", "D", false, "D"),
        hidden("MONEY_TYPE_ID", true),
        hidden("MONEY_RECORD_ID", true),
        hidden("COMPANY_ID", true),
        amount,
        hidden("CAR_RECORD_ID", false),
        hidden("CAR_WORK_ID", false),
    };

}

void CheckAmountBox(QLineEdit *amountBox)
{
    const std::optional<MoneyCents> amount = MoneyCents::parse(amountBox->text());
    QString refusal;
    // An unparsable amount and an amount of zero, such as "0", get the same message. The decimals
    // check runs only on a nonzero parsed amount.
    if (!amount || amount->isZero())
        refusal = QStringLiteral("必须输入帐款金额");
    else if (MoneyCents::decimals(amountBox->text()) > 2)
        refusal = QStringLiteral("帐款金额最多只能有两位小数");
    if (refusal.isEmpty())
        return;
    ShowWarning(refusal);
    // Focus goes back to the box before the throw, so the user lands on the value that was
    // refused.
    amountBox->setFocus();
    throw AbortError();
}

void StoreTypedAmount(const TQXQuery &entries, const QLineEdit &amountBox)
{
    // Stores the parsed amount's text form, not the raw box text.
    const QString amount = MoneyCents::parse(amountBox.text())->text();
    const bool out = entries.fieldByName(QStringLiteral("MONEY_TYPE")).asText() == Expenditure;
    // The other column is cleared, so MONEY_NUMBER and the two footer sums see the amount only
    // once.
    entries.fieldByName(QStringLiteral("MONEY_INTO_NUMBER")).setAsText(out ? QString() : amount);
    entries.fieldByName(QStringLiteral("MONEY_OUT_NUMBER")).setAsText(out ? amount : QString());
}

void ShowEntryAmount(QLineEdit &amountBox, TQXQuery &entries)
{
    // An inactive or empty query, or a row being inserted, clears the box, so a new entry never
    // shows the previous row's amount.
    if (!entries.isActive() || entries.isEmpty() || entries.state() == TQXDataset::State::Insert) {
        amountBox.clear();
        return;
    }
    amountBox.setText(entries.fieldByName(QStringLiteral("MONEY_NUMBER")).asText());
}

} // namespace MoneyEntries
