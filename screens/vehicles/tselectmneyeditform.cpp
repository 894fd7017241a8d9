/*
 * Edits the income and expenditure entries of QX_INTO_OUT_MONEY_TABLE that belong to one served
 * record (ServedQuery), with the served table, key and total columns and the captions taken from a
 * TMneyDialogSetup. The constructor sets up the query, the layout and the pickers in that order;
 * FormShow loads the entries whose CAR_WORK_ID equals the served key and fills the header from the
 * served record. QXEdit1 is unbound: showAmount fills it after open, scroll, post and cancel, and
 * BeforePost writes it back. After each successful save or delete refreshTotals recomputes the
 * served record's settled and outstanding amounts; OK verifies or resets the current entry, with
 * applyVerifyCaption keeping its caption.
 */
#include "tselectmneyeditform.h"

#include "apperror.h"
#include "appvalues.h"
#include "boundcontrols.h"
#include "captiongrid.h"
#include "datagridview.h"
#include "datepicking.h"
#include "dbhelpers.h"
#include "engineerror.h"
#include "exceptionhandler.h"
#include "findpopups.h"
#include "messageservice.h"
#include "moneycents.h"
#include "moneyentries.h"
#include "recordcommands.h"
#include "recordpicks.h"
#include "settingsstore.h"
#include "sqldialect.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "texthelpers.h"
#include "tqxdatasource.h"
#include "tqxdbcombobox.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "tselectemployeeform.h"
#include "tselectmoneytypeform.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MoneyEntries;

namespace {

// Shown by checkServedRecordExists when the served record is no longer stored.
const QString ServedRecordGone = QStringLiteral("该记录已被其它用户删除或在其它窗口被删除");

// The ROUND keeps each stored amount to its cents before the sum, so the total is exact.
QString centsSum(const QString &column)
{
    // Example: stored amounts 12.34 and 5.00 sum as 1234 + 500 = 1734 cents; with no rows COALESCE
    // gives 0 instead of NULL.
    return QStringLiteral("COALESCE(SUM(ROUND(") + column + QStringLiteral(" * 100)),0)");
}

} // namespace

QString AmountOrZero(const QString &amount)
{
    // An empty amount reads as "0.00".
    return amount.isEmpty() ? QStringLiteral("0.00") : amount;
}

QString FilledParts(const TQXQuery &served, const QList<QPair<QString, QString>> &parts)
{
    QString line;
    // Each part pairs a caption with a column of the served record; empty values are skipped.
    // Example: CAR_ID "A1" and an empty driver column give "车辆牌号:A1".
    for (const auto &[caption, column] : parts) {
        const QString value = served.fieldByName(column).asText();
        if (!value.isEmpty())
            line += QLatin1Char(' ') + caption + value;
    }
    // Trimming drops the leading blank added before the first part.
    return line.trimmed();
}

TSelectMneyEditForm::TSelectMneyEditForm(const TMneyDialogSetup &setup, QWidget *parent)
    : TQXAppPopForm(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    // Order matters: layOut binds boxes to DS and copies Query->FieldsData into the grid, and
    // setUpPickers connects to boxes that layOut creates.
    setUpQuery();
    layOut();
    setUpPickers();

    // The OK button is the verify command; there is no find.
    QPushButton *ok = button(PopCommand::Ok);
    ok->setText(QStringLiteral("审核[F3]"));
    // Assigning OK to Button_Check ties its enabling to the verify right.
    DS->Button_Check = ok;
    QPushButton *find = button(PopCommand::Find);
    find->setVisible(false);
    find->setEnabled(false);
    DS->Button_Find = nullptr;
    // Any state change recomputes the OK caption.
    DS->OnStateChange = [this](TQXDataset::State) { applyVerifyCaption(); };
}

TSelectMneyEditForm::~TSelectMneyEditForm() = default;

void TSelectMneyEditForm::setUpQuery()
{
    TQXQuery *q = Query;
    MoneyEntries::SetUpQuery(*q, false);

    const auto field = [](const char *name, const char *caption, const char *kind = "C", bool required = false) {
        return TFieldsData{.FieldName = QLatin1String(name), .Caption = QString::fromUtf8(caption),
                           .DataKind = QLatin1String(kind), .Required = required};
    };
    // The grid's footer row shows 合计 under the status, a count under the date and sums under the
    // two amounts.
    TFieldsData status = field("STATUS", "状态", "C", true);
    status.Footer = QStringLiteral("合计");
    TFieldsData date = field("MONEY_DATE", "帐款日期", "D", true);
    date.Footer = QStringLiteral("@Count");
    TFieldsData income = field("MONEY_INTO_NUMBER", "进帐金额", "N");
    income.Width = 16;
    income.Footer = QStringLiteral("@Sum");
    TFieldsData expenditure = field("MONEY_OUT_NUMBER", "支出金额", "N");
    expenditure.Width = 16;
    expenditure.Footer = QStringLiteral("@Sum");
    const auto hidden = [](const char *name, const char *kind, bool required) {
        return TFieldsData{.FieldName = QLatin1String(name), .Caption = QLatin1String(name), .DataKind = QLatin1String(kind),
                           .Required = required, .Visible = false};
    };
    // Unlike the other hidden fields, which carry their column names as captions, the amount keeps
    // a readable caption.
    TFieldsData amount = hidden("MONEY_NUMBER", "N", false);
    amount.Caption = QStringLiteral("帐款金额");
    q->FieldsData = {
        status,
        date,
        field("MONEY_TYPE", "类别", "C", true),
        field("MONEY_TYPE_NAME", "帐款类别", "C", true),
        field("MONEY_NAME", "帐款名称", "C", true),
        field("MONEY_ID", "票据编号"),
        income,
        expenditure,
        field("COMPANY_NAME", "部门名称", "C", true),
        field("EMPLOYEE_NAME", "经办人员"),
        field("NOTE", "备注"),
        field("CREATE_NAME", "建档人员"),
        field("CREATE_DATE", "建档日期", "D"),
        field("EDIT_NAME", "修改人员"),
        field("EDIT_DATE", "修改日期", "D"),
        field("VERIFY_NAME", "审核人员"),
        field("VERIFY_DATE", "审核日期", "D"),
        hidden("MONEY_TYPE_ID", "C", true),
        hidden("MONEY_RECORD_ID", "C", true),
        hidden("COMPANY_ID", "C", true),
        amount,
        hidden("CAR_RECORD_ID", "C", false),
    };

    // MONEY_RECORD_ID must be unique in the table; a duplicate is refused with "纪录编号重复".
    TCheckData unique;
    unique.SqlHead = QStringLiteral("SELECT MONEY_RECORD_ID FROM QX_INTO_OUT_MONEY_TABLE WHERE ");
    unique.Items = {TCheckItem{.FieldName = QStringLiteral("MONEY_RECORD_ID"), .ColumnName = QStringLiteral("MONEY_RECORD_ID")}};
    unique.TriggerField = QStringLiteral("MONEY_RECORD_ID");
    unique.Message = QStringLiteral("纪录编号重复");
    unique.Unique = true;
    q->CheckData = {unique};
    q->ActiveStatus = true;
    q->setStatusEditValue(Unverified);
    q->ActiveControl = QStringLiteral("DateBox");

    // The amount box and the OK caption follow no binding, so they are refreshed by hand after
    // each open and scroll.
    q->AfterOpen = [this] {
        showAmount();
        applyVerifyCaption();
    };
    q->AfterScroll = [this] {
        showAmount();
        applyVerifyCaption();
    };
    q->AfterInsert = [this] {
        // Without a served record a new entry gets none of its link columns.
        if (!ServedQuery)
            return;
        // The new entry takes the served record's vehicle and department, and CAR_WORK_ID takes
        // the served key, which is what FormShow's statement filters on.
        for (const char *column : {"CAR_RECORD_ID", "COMPANY_ID"})
            Query->fieldByName(QLatin1String(column)).setAsText(ServedQuery->fieldByName(QLatin1String(column)).asText());
        Query->fieldByName(QStringLiteral("CAR_WORK_ID")).setAsText(ServedQuery->fieldByName(m_setup.keyColumn).asText());
        // A new entry starts with an empty amount box.
        QXEdit1->clear();
    };
    q->BeforePost = [this] {
        // Programmatic changes (the verification) keep the stored amounts.
        if (Query->NoCheck)
            return;
        // The served record is checked first; AbortError stops the post before the typed amount is
        // stored.
        checkServedRecordExists();
        StoreTypedAmount(*Query, *QXEdit1);
    };
    q->AfterPost = [this] { showAmount(); };
    q->AfterCancel = [this] { showAmount(); };
}

void TSelectMneyEditForm::layOut()
{
    resize(760, 520);
    auto *header = new QWidget(Panel1);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    CaptionGrid headerGrid(header, 3, QMargins(4, 4, 4, 4), -1);
    // The header has two rows: number and plate, then the due, settled and outstanding amounts.
    LabelNumber = headerGrid.placeValue(m_setup.numberCaption, QStringLiteral("LabelNumber"));
    LabelPlate = headerGrid.placeValue(QStringLiteral("车辆牌号:"), QStringLiteral("LabelPlate"));
    headerGrid.nextRow();
    LabelDue = headerGrid.placeValue(m_setup.dueCaption, QStringLiteral("LabelDue"));
    LabelSettled = headerGrid.placeValue(m_setup.settledCaption, QStringLiteral("LabelSettled"));
    LabelOutstanding = headerGrid.placeValue(m_setup.outstandingCaption, QStringLiteral("LabelOutstanding"));
    headerGrid.layout()->setColumnStretch(6, 1);

    // The boxes are created in the order Enter and Tab move through them.
    auto *fields = new QWidget(Panel1);
    CaptionGrid grid(fields, 3, QMargins(4, 0, 4, 0), -1);
    DateBox = Bound<TQXDBComboEdit>(DS, "MONEY_DATE", "DateBox", fields);
    DateBox->setEditType(etDate);
    DateBox->setMaxLength(10);
    grid.place(QStringLiteral("帐款日期"), DateBox);
    TypeBox = Bound<TQXDBComboBox>(DS, "MONEY_TYPE", "TypeBox", fields);
    TypeBox->addItems({QStringLiteral("收入"), Expenditure});
    grid.place(QStringLiteral("收支类别"), TypeBox);
    NameBox = Bound<TQXDBComboEdit>(DS, "MONEY_NAME", "NameBox", fields);
    SetTag(NameBox, 2);
    grid.place(QStringLiteral("帐款名称"), NameBox);
    MoneyTypeBox = Bound<TQXDBComboEdit>(DS, "MONEY_TYPE_NAME", "MoneyTypeBox", fields);
    SetTag(MoneyTypeBox, 2);
    // ClickFocus keeps Tab from stopping at this box; it is reached by clicking or by the focus
    // moves of the pickers.
    MoneyTypeBox->setFocusPolicy(Qt::ClickFocus);
    grid.place(QStringLiteral("帐款类别"), MoneyTypeBox);
    // The amount box is a plain edit, not bound to DS; showAmount and StoreTypedAmount move its
    // text.
    QXEdit1 = new TQXEdit(fields);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    QXEdit1->setEditType(etFloat);
    QXEdit1->setMaxLength(12);
    QXEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid.place(QStringLiteral("帐款金额"), QXEdit1);
    VoucherBox = Bound<TQXDBEdit>(DS, "MONEY_ID", "VoucherBox", fields);
    VoucherBox->setMaxLength(26);
    grid.place(QStringLiteral("票据编号"), VoucherBox);
    DeptBox = Bound<TQXDBComboEdit>(DS, "COMPANY_NAME", "DeptBox", fields);
    grid.place(QStringLiteral("部门名称"), DeptBox);
    EmployeeBox = Bound<TQXDBComboEdit>(DS, "EMPLOYEE_NAME", "EmployeeBox", fields);
    SetTag(EmployeeBox, 2);
    grid.place(QStringLiteral("经办人员"), EmployeeBox);
    NoteBox = Bound<TQXDBEdit>(DS, "NOTE", "NoteBox", fields);
    NoteBox->setMaxLength(160);
    grid.place(QStringLiteral("备注"), NoteBox);
    for (TQXDBComboEdit *box : {DateBox, NameBox, MoneyTypeBox, DeptBox, EmployeeBox})
        box->setButtonWidth(19);

    DBGrid = new TQXNDBGrid(Panel1);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetFieldsData(Query->FieldsData);
    DBGrid->setDataSource(DS);
    // The grid's column layout is stored per dialog name and user in the setup's layout table.
    DBGrid->SetLayoutOwner(m_setup.objectName, App().UserID, m_setup.layoutTable);
    // Rows without STATUS or MONEY_TYPE keep their default look; otherwise one background marks
    // any unverified row, another verified expenditure and a third any other verified row.
    DBGrid->OnApplyCellAttr = [](const GridCell &cell, TCellAttr &attr) {
        const TQXField *status = cell.dataSet ? cell.dataSet->findField(QStringLiteral("STATUS")) : nullptr;
        const TQXField *type = cell.dataSet ? cell.dataSet->findField(QStringLiteral("MONEY_TYPE")) : nullptr;
        if (!status || !type)
            return;
        if (cell.dataSet->value(cell.row, status->index()).toString() != Verified)
            attr.Background = QColor(152, 252, 224);
        else if (cell.dataSet->value(cell.row, type->index()).toString() == Expenditure)
            attr.Background = QColor(255, 208, 255);
        else
            attr.Background = QColor(255, 223, 208);
        // The text colour is reset to the palette's window text so it stays the same on every
        // background.
        attr.FontColor = QApplication::palette().color(QPalette::WindowText);
    };
    Grid = DBGrid;

    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(fields);
    layout->addWidget(DBGrid, 1);
}

void TSelectMneyEditForm::setUpPickers()
{
    // A box's button runs its pick only while Query is editing, and inside RecordCommands::Run for
    // this form.
    const auto onButton = [this](TQXDBComboEdit *box, const std::function<void()> &pick) {
        connect(box, &TQXComboEdit::buttonClicked, this, [this, pick] {
            RecordCommands::Run(this, [this, pick] {
                if (Query->isEditing())
                    pick();
            });
        });
    };
    onButton(DateBox, [this] {
        if (pickDate())
            NameBox->setFocus();
    });
    onButton(NameBox, [this] { pickName(); });
    onButton(MoneyTypeBox, [this] { pickMoneyType(); });
    onButton(DeptBox, [this] { pickDept(); });
    onButton(EmployeeBox, [this] { pickEmployee(); });

    // Enter: a date that does not check opens the calendar; an empty name opens the list.
    DateBox->OnSelect = [this](bool &keepFocus) {
        // By default focus leaves the box.
        keepFocus = false;
        // Outside editing, or with a date that passes CheckDateText, Enter just moves on.
        if (!Query->isEditing() || CheckDateText(DateBox->text(), QStringLiteral("错误的日期格式")))
            return;
        // keepFocus is captured by reference, so a pick that fails or is cancelled keeps focus in
        // the date box.
        RecordCommands::Run(this, [&] { keepFocus = !pickDate(); });
    };
    NameBox->OnSelect = [this](bool &keepFocus) {
        keepFocus = false;
        // A name that is already filled in lets Enter move on.
        if (!Query->isEditing() || !NameBox->text().trimmed().isEmpty())
            return;
        keepFocus = true;
        RecordCommands::Run(this, [this] { pickName(); });
    };
}

bool TSelectMneyEditForm::pickDate()
{
    return PickDateInto(*Query, QStringLiteral("MONEY_DATE"), DateBox->text());
}

bool TSelectMneyEditForm::pickName()
{
    TSelectEditForm picker(this);
    picker.SetupList(QStringLiteral("MONEY_NAME"), QStringLiteral("帐款名称"), QLatin1Char(' ') + m_setup.nameTable + QLatin1Char(' '));
    picker.query()->OpenQuery();
    // Nothing is written if the list was cancelled or editing ended while it was open.
    if (!RunPicker(picker) || !Query->isEditing())
        return false;
    Query->fieldByName(QStringLiteral("MONEY_NAME")).setAsText(picker.SelectedValue());
    MoneyTypeBox->setFocus();
    return true;
}

void TSelectMneyEditForm::pickMoneyType()
{
    // A picker that is not set does nothing; focus moves to the amount only when a node was taken.
    if (MoneyTypePicker && RunPicker(*MoneyTypePicker)
        && TakeChosenNode(*Query, *MoneyTypePicker, QStringLiteral("MONEY_TYPE_ID"), QStringLiteral("MONEY_TYPE_NAME")))
        QXEdit1->setFocus();
}

void TSelectMneyEditForm::pickDept()
{
    if (DeptPicker && RunPicker(*DeptPicker)
        && TakeChosenNode(*Query, *DeptPicker, QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME")))
        EmployeeBox->setFocus();
}

void TSelectMneyEditForm::pickEmployee()
{
    if (EmployeePicker && RunPicker(*EmployeePicker) && TakeChosenEmployee(*Query, *EmployeePicker))
        NoteBox->setFocus();
}

void TSelectMneyEditForm::FormShow()
{
    // Set on every show, so edits are stamped with the current user and working date.
    Query->InsertData = MoneyEntries::BookNewRecordData(m_setup.prefix);
    Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    TQXAppPopForm::FormShow();
    // The header is filled before the entries are opened.
    RecordCommands::Run(this, [this] { showHeader(); });
    // Without a served record the key is an empty string.
    const QString key = ServedQuery ? ServedQuery->fieldByName(m_setup.keyColumn).asText() : QString();
    Query->setSql(QStringLiteral("SELECT * FROM QX_INTO_OUT_MONEY_TABLE WHERE  CAR_WORK_ID = ") + sqlText(key)
                  + QStringLiteral(" ORDER BY MONEY_DATE,MONEY_ID"));
    RecordCommands::Run(this, [this] { Query->OpenQuery(); });
}

// Builds and opens a query on the one row of table whose keyColumn equals key, with update
// statements over the table's shipped columns keyed on keyColumn; the caller owns the result.
std::unique_ptr<TQXQuery> TSelectMneyEditForm::ServedRecord(const QString &table, const QString &keyColumn, const QString &key)
{
    auto query = std::make_unique<TQXQuery>();
    query->setTableName(table, false);
    query->setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ")
                  + sqlText(key));
    query->UpdateSQL = TableStatements(table, ShippedColumns(table), {keyColumn});
    query->OpenQuery();
    return query;
}

QStringList TSelectMneyEditForm::HeaderValues() const
{
    // Order: number, plate, due, settled, outstanding.
    return {LabelNumber->text(), LabelPlate->text(), LabelDue->text(), LabelSettled->text(), LabelOutstanding->text()};
}

void TSelectMneyEditForm::showHeader()
{
    if (!ServedQuery || !ServedQuery->isActive())
        return;
    const auto text = [this](const QString &column) { return ServedQuery->fieldByName(column).asText(); };
    LabelNumber->setText(text(m_setup.numberColumn));
    // A set Plate wins; otherwise the served record's CAR_ID column if it has one; otherwise
    // CAR_ID is looked up in QX_CAR_TABLE by the served CAR_RECORD_ID.
    QString plate = Plate;
    if (plate.isEmpty() && ServedQuery->findField(QStringLiteral("CAR_ID")))
        plate = text(QStringLiteral("CAR_ID"));
    else if (plate.isEmpty())
        plate = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT CAR_ID FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = ")
                                                    + sqlText(text(QStringLiteral("CAR_RECORD_ID"))));
    LabelPlate->setText(plate);
    LabelDue->setText(text(m_setup.dueColumn));
    LabelSettled->setText(text(m_setup.settledColumn));
    LabelOutstanding->setText(text(m_setup.outstandingColumn));
}

void TSelectMneyEditForm::showAmount()
{
    ShowEntryAmount(*QXEdit1, *Query);
}

void TSelectMneyEditForm::applyVerifyCaption()
{
    // A new entry is unverified even before its status is filled in.
    const bool unverified = !Query->isActive() || Query->isEmpty() || Query->state() == TQXDataset::State::Insert
        || Query->fieldByName(QStringLiteral("STATUS")).asText() == Unverified;
    button(PopCommand::Ok)->setText(unverified ? QStringLiteral("审核[F3]") : QStringLiteral("重置[F3]"));
}

void TSelectMneyEditForm::checkServedRecordExists()
{
    if (!ServedQuery)
        return;
    const QString key = ServedQuery->fieldByName(m_setup.keyColumn).asText();
    const QString found = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM ") + m_setup.servedTable
                                                              + QStringLiteral(" WHERE ") + m_setup.keyColumn
                                                              + QStringLiteral(" = ") + sqlText(key));
    // A count of 0 shows the warning and throws AbortError, which stops the post.
    if (found.toInt() == 0) {
        ShowWarning(ServedRecordGone);
        throw AbortError();
    }
}

void TSelectMneyEditForm::Button_saveClick()
{
    if (!Query->isEditing())
        return;
    // The amount box is checked before the base save runs.
    MoneyEntries::CheckAmountBox(QXEdit1);
    TQXAppPopForm::Button_saveClick();
    // Totals are recomputed only when the save succeeded.
    if (Query->SaveOK())
        refreshTotals();
}

void TSelectMneyEditForm::Button_deleteClick()
{
    TQXAppPopForm::Button_deleteClick();
    if (Query->SaveOK())
        refreshTotals();
}

void TSelectMneyEditForm::refreshTotals()
{
    // An inactive or empty served record is left alone.
    if (!ServedQuery || !ServedQuery->isActive() || ServedQuery->isEmpty())
        return;
    TQXQuery &served = *ServedQuery;
    const QString key = sqlText(served.fieldByName(m_setup.keyColumn).asText());
    // NoCheck is held on the served query while its totals are written; finish cancels any edit
    // still pending and clears it again.
    served.NoCheck = true;
    const auto finish = [&served] {
        if (served.isEditing())
            served.CancelRecord();
        served.NoCheck = false;
    };
    try {
        const QVariantList sums = GetRowValues(MainDatabaseName, QStringLiteral("SELECT ") + centsSum(QStringLiteral("MONEY_INTO_NUMBER"))
                                                                     + QLatin1Char(',') + centsSum(QStringLiteral("MONEY_OUT_NUMBER"))
                                                                     + QStringLiteral(" FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = ") + key)
                                      .toList();
        const MoneyCents income = MoneyCents::fromSum(sums.value(0));
        const MoneyCents expenditure = MoneyCents::fromSum(sums.value(1));
        // Example: incomeSettles with income 150000 cents and expenditure 20000 gives settled
        // 1300.00; due 2000.00 then gives outstanding 700.00.
        const MoneyCents settled = m_setup.incomeSettles ? income - expenditure : expenditure - income;
        // A due text that does not parse counts as zero.
        const MoneyCents due = MoneyCents::parse(served.fieldByName(m_setup.dueColumn).asText()).value_or(MoneyCents());
        served.EditRecord();
        served.fieldByName(m_setup.settledColumn).setAsText(settled.text());
        served.fieldByName(m_setup.outstandingColumn).setAsText((due - settled).text());
        served.SaveRecord();
    } catch (const AbortError &) {
        // Its message has been shown; the entry stays saved.
    } catch (const EngineError &failure) {
        // The served edit is cancelled before the error is shown.
        finish();
        HandleException(this, failure);
        // Another user changed the record meanwhile (another dialog wrote its totals, say):
        // the stored amounts are still made to match the stored entries.
        if (failure.condition() == EngineCondition::ChangedByOther)
            ExecuteSQL(MainDatabaseName, storedTotalsStatement());
        showHeader();
        return;
    } catch (...) {
        finish();
        HandleCurrentException(this);
        showHeader();
        return;
    }
    finish();
    showHeader();
}

// Builds one UPDATE that sums the entries in cents inside SQL and divides by 100.0, so settled and
// outstanding match what refreshTotals would compute. Example: 150000 and 20000 cents with due
// 2000 give 1300.0 and (200000 - 130000) / 100.0 = 700.0.
QString TSelectMneyEditForm::storedTotalsStatement() const
{
    const QString key = sqlText(ServedQuery->fieldByName(m_setup.keyColumn).asText());
    const QString income = QStringLiteral("(SELECT ") + centsSum(QStringLiteral("MONEY_INTO_NUMBER"))
        + QStringLiteral(" FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = ") + key + QLatin1Char(')');
    const QString expenditure = QStringLiteral("(SELECT ") + centsSum(QStringLiteral("MONEY_OUT_NUMBER"))
        + QStringLiteral(" FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = ") + key + QLatin1Char(')');
    const QString settled = m_setup.incomeSettles ? income + QLatin1Char('-') + expenditure : expenditure + QLatin1Char('-') + income;
    return QStringLiteral("UPDATE ") + m_setup.servedTable + QStringLiteral(" SET ") + m_setup.settledColumn + QStringLiteral(" = (")
        + settled + QStringLiteral(") / 100.0, ") + m_setup.outstandingColumn + QStringLiteral(" = (ROUND(COALESCE(")
        + m_setup.dueColumn + QStringLiteral(",0) * 100) - (") + settled + QStringLiteral(")) / 100.0 WHERE ") + m_setup.keyColumn
        + QStringLiteral(" = ") + key;
}

void TSelectMneyEditForm::Button_okClick()
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    // ActiveColor is switched off while the status changes and restored afterwards, on failure
    // too.
    const bool wasActive = DS->ActiveColor;
    DS->ActiveColor = false;
    const auto restore = [this, wasActive] {
        DS->ActiveColor = wasActive;
        applyVerifyCaption();
    };
    try {
        const QString status = Query->fieldByName(QStringLiteral("STATUS")).asText();
        // The caption picks the direction: "审核" verifies, anything else resets; a row already in
        // the target status is left as it is.
        if (button(PopCommand::Ok)->text().startsWith(QStringLiteral("审核"))) {
            if (status != Verified)
                Query->VerifyRecord(Verified);
        } else if (status != Unverified) {
            Query->VerifyRecord(Unverified);
        }
    } catch (...) {
        restore();
        // The colour and caption are restored before the error propagates.
        throw;
    }
    restore();
}

ListReportLayout TSelectMneyEditForm::PrintLayout() const
{
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepWorkPay");
    layout.Title = m_setup.reportTitle;
    // The company name always heads the page; the setup's heading and footer lines are added only
    // when a served record and the matching callback exist.
    layout.HeadingLines = {App().CompanyName};
    if (ServedQuery && m_setup.headingLines)
        layout.HeadingLines += m_setup.headingLines(*ServedQuery, LabelPlate->text());
    if (ServedQuery && m_setup.footerLines)
        layout.FooterLines = m_setup.footerLines(*ServedQuery);
    layout.Columns = {
        {QString(), QStringLiteral("序号"), 5},
        {QStringLiteral("MONEY_DATE"), QStringLiteral("帐款日期"), 10},
        {QStringLiteral("MONEY_NAME"), QStringLiteral("帐款名称"), 16},
        {QStringLiteral("MONEY_ID"), QStringLiteral("票据编号"), 12},
        {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("经办人员"), 10},
        {QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("付款金额"), 12, QStringLiteral("N"), {}, false, true},
        {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("收款金额"), 12, QStringLiteral("N"), {}, false, true},
    };
    layout.ExportFields = {{QStringLiteral("MONEY_DATE"), QStringLiteral("D"), QStringLiteral("帐款日期")},
                           {QStringLiteral("MONEY_NAME"), QStringLiteral("C"), QStringLiteral("帐款名称")},
                           {QStringLiteral("MONEY_ID"), QStringLiteral("C"), QStringLiteral("票据编号")},
                           {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("C"), QStringLiteral("经办人员")},
                           {QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("N"), QStringLiteral("付款金额")},
                           {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("N"), QStringLiteral("收款金额")}};
    layout.ExportNumbered = true;
    layout.FitRowsPerPage = true;
    layout.LayoutChoices = QStringLiteral("A4;A5横向打印;自定义:210 ×140");
    layout.LayoutSetting = QStringLiteral("RepWorkPay");
    // The stored paper choice: 2 gives 210 x 140 mm with 12 rows, 1 gives A5 landscape with 13
    // rows, and any other value keeps the default page with 36 rows.
    const qint64 paper = qRound64(ParseMoney(ReadSetting(QStringLiteral("RepWorkPay"))));
    if (paper == 2) {
        layout.PageSize = QPageSize(QSizeF(210, 140), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        layout.RowsPerPage = 12;
        layout.LayoutIndex = 2;
    } else if (paper == 1) {
        layout.PageSize = QPageSize(QPageSize::A5);
        layout.Orientation = QPageLayout::Landscape;
        layout.RowsPerPage = 13;
        layout.LayoutIndex = 1;
    } else {
        layout.RowsPerPage = 36;
    }
    return layout;
}

void TSelectMneyEditForm::Button_printClick()
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    // The report reads the entries through a model over the live Query.
    TQXQueryModel entries(Query);
    PreviewListReport(PrintLayout(), entries, this);
}
