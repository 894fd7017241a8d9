/*
 * Implements the reminder helpers declared in the header. SetUpQuery and SetAutomaticValues fill a
 * TQXQuery with its statements, column definitions, unique-number check and insert and edit
 * stamps. Build lays the five bound boxes out in a caption grid. HookPickers then connects the
 * boxes' buttons and Enter handlers to pickers that write into that query, but only while it is
 * editing. SetUpGrid, ApplyCellAttr, ChangeStatus, ReportLayout and Print work on the same query
 * once it holds rows. Build has to run before HookPickers, because the hooks capture the Boxes
 * value that Build returns.
 */
#include "awakerecords.h"

#include "appvalues.h"
#include "boundcontrols.h"
#include "captiongrid.h"
#include "cellattrdelegate.h"
#include "cjkfont.h"
#include "datepicking.h"
#include "findpopups.h"
#include "recordcommands.h"
#include "recordpicks.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "texthelpers.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tselecteditform.h"
#include "tselectemployeeform.h"
#include "tsetstatusform.h"

#include <QGridLayout>
#include <QLabel>

namespace AwakeRecords {

namespace {

// The columns of a reminder, all written on insert and update.
const QStringList Columns{"AWAKE_ID",  "CAR_RECORD_ID", "STATUS",      "AWAKE_DATE",  "AWAKE_NAME", "AWAKE_RESULT",
                          "AWAKE_EMPLOYEE_NAME", "NOTE", "VERIFY_NAME", "VERIFY_DATE", "CREATE_NAME", "CREATE_DATE",
                          "EDIT_NAME", "EDIT_DATE"};

// Builds one column definition; the caption is read as UTF-8 because the captions are Chinese
// literals, and every member not named here keeps TFieldsData's default.
TFieldsData field(const char *name, const char *caption, const char *kind, bool required, const char *findKind)
{
    return TFieldsData{.FieldName = QLatin1String(name), .Caption = QString::fromUtf8(caption),
                       .DataKind = QLatin1String(kind), .FindKind = QLatin1String(findKind), .Required = required};
}

// Starts the date picker from the date box's current text and writes AWAKE_DATE; callers take true
// as "a date was set" and move the focus on.
bool pickDate(TQXQuery &query, const Boxes &boxes)
{
    return PickDateInto(query, QStringLiteral("AWAKE_DATE"), boxes.DateBox->text());
}

// A value list picker over `table`, created for each use; true when a value was set.
bool pickListValue(QWidget *owner, TQXQuery &query, const QString &column, const QString &caption, const QString &table)
{
    // The picker is a local object, so a fresh list is built and opened on every use and destroyed
    // when this function returns.
    TSelectEditForm picker(owner);
    picker.SetupList(column, caption, QLatin1Char(' ') + table + QLatin1Char(' '));
    picker.query()->OpenQuery();
    // The value is written only when the picker was accepted and the query is still editing; a
    // cancelled picker, or a query that has left edit mode, leaves the record untouched and
    // returns false.
    if (!RunPicker(picker) || !query.isEditing())
        return false;
    query.fieldByName(column).setAsText(picker.SelectedValue());
    return true;
}

// A null picker, which the caller passes when the employees callback is empty or returns null,
// gives false without showing anything; otherwise TakeChosenEmployee writes the chosen employee
// into AWAKE_EMPLOYEE_NAME.
bool pickEmployee(TQXQuery &query, TSelectEmployeeForm *picker)
{
    return picker && RunPicker(*picker) && TakeChosenEmployee(query, *picker, QStringLiteral("AWAKE_EMPLOYEE_NAME"));
}

} // namespace

void SetUpQuery(TQXQuery &query)
{
    query.setTableName(Table, false);
    // Modify and delete statements are restricted by AWAKE_ID and CAR_RECORD_ID together, so they
    // only touch the row that matches both keys.
    query.UpdateSQL = TableStatements(Table, Columns, {QStringLiteral("AWAKE_ID"), QStringLiteral("CAR_RECORD_ID")});

    TFieldsData status = field("STATUS", "状态", "C", false, "B");
    // The status column's KeyField lists both statuses separated by a semicolon, giving
    // "有效提醒;作废提醒".
    status.KeyField = Active + QLatin1Char(';') + Void;
    TFieldsData number = field("AWAKE_ID", "提醒编号", "C", true, "T");
    number.Footer = QStringLiteral("@Count");
    // The vehicle key is declared, hidden and given width -2, so it stays in the query without
    // being shown.
    TFieldsData vehicle = field("CAR_RECORD_ID", "CAR_RECORD_ID", "C", false, "");
    vehicle.Visible = false;
    vehicle.Width = -2;
    query.FieldsData = {
        status,
        number,
        field("AWAKE_DATE", "提醒日期", "D", true, "D"),
        field("AWAKE_NAME", "提醒内容", "C", true, "DT"),
        field("AWAKE_RESULT", "处理结果", "C", false, "DT"),
        field("AWAKE_EMPLOYEE_NAME", "提醒人员", "C", true, "DT"),
        field("NOTE", "备注", "C", false, "T"),
        field("VERIFY_NAME", "审核人员", "C", false, "T"),
        field("VERIFY_DATE", "审核日期", "D", false, "D"),
        field("CREATE_NAME", "建档人员", "C", false, "T"),
        field("CREATE_DATE", "建档日期", "D", false, "D"),
        field("EDIT_NAME", "修改人员", "C", false, "T"),
        field("EDIT_DATE", "修改日期", "D", false, "D"),
        vehicle,
    };

    // Unique check on the reminder number: SqlHead ends in WHERE so that the condition on AWAKE_ID
    // can be appended; it is triggered by AWAKE_ID, and a match shows "提醒编号重复".
    TCheckData unique;
    unique.SqlHead = QStringLiteral("SELECT AWAKE_ID FROM QX_CAR_AWAKE_TABLE WHERE ");
    unique.Items = {TCheckItem{.FieldName = QStringLiteral("AWAKE_ID"), .ColumnName = QStringLiteral("AWAKE_ID")}};
    unique.TriggerField = QStringLiteral("AWAKE_ID");
    unique.Message = QStringLiteral("提醒编号重复");
    unique.Unique = true;
    query.CheckData = {unique};
    // No status rule: both statuses can be edited and deleted.
    query.ActiveStatus = false;
    // Names the box that Build creates with the object name "DateBox", so the two must stay in
    // step.
    query.ActiveControl = QStringLiteral("DateBox");
}

void SetAutomaticValues(TQXQuery &query, const QString &carRecordId)
{
    // Kind "A" rows carry a fixed Value (the vehicle key, the user name, the active status), and
    // AWAKE_ID is the Kind "Y" row with width 10; carRecordId is NoVehicle when the reminder is
    // made on the reminder screen.
    query.InsertData = {
        TInsertData{.FieldName = QStringLiteral("CAR_RECORD_ID"), .Caption = QStringLiteral("CAR_RECORD_ID"),
                    .Value = carRecordId, .Kind = QStringLiteral("A")},
        TInsertData{.FieldName = QStringLiteral("AWAKE_ID"), .Caption = QStringLiteral("提醒编号"), .Width = 10,
                    .Kind = QStringLiteral("Y")},
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"), .Value = App().UserName,
                    .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Value = Active,
                    .Kind = QStringLiteral("A")},
    };
    // EditData stamps the editor's name and working date each time a reminder is modified.
    query.EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
}

Boxes Build(TQXDataSource *source, QWidget *panel)
{
    Boxes boxes;
    // Two caption-and-box pairs per row, with 4 and 2 pixel margins.
    CaptionGrid grid(panel, 2, QMargins(4, 2, 4, 2), -1);
    boxes.DateBox = Bound<TQXDBComboEdit>(source, "AWAKE_DATE", "DateBox", panel);
    boxes.DateBox->setEditType(etDate);
    boxes.DateBox->setMaxLength(10);
    grid.place(QStringLiteral("提醒日期"), boxes.DateBox);
    boxes.NameBox = Bound<TQXDBComboEdit>(source, "AWAKE_NAME", "NameBox", panel);
    SetTag(boxes.NameBox, 2);
    grid.place(QStringLiteral("提醒内容"), boxes.NameBox);
    boxes.EmployeeBox = Bound<TQXDBComboEdit>(source, "AWAKE_EMPLOYEE_NAME", "EmployeeBox", panel);
    boxes.EmployeeBox->setMaxLength(20);
    grid.place(QStringLiteral("提醒人员"), boxes.EmployeeBox);
    boxes.ResultBox = Bound<TQXDBComboEdit>(source, "AWAKE_RESULT", "ResultBox", panel);
    SetTag(boxes.ResultBox, 2);
    grid.place(QStringLiteral("处理结果"), boxes.ResultBox);
    boxes.NoteBox = Bound<TQXDBEdit>(source, "NOTE", "NoteBox", panel);
    boxes.NoteBox->setMaxLength(180);
    // The note spans two pairs, so it takes a whole row of its own.
    grid.place(QStringLiteral("备注"), boxes.NoteBox, 2);
    for (TQXDBComboEdit *box : {boxes.DateBox, boxes.NameBox, boxes.EmployeeBox, boxes.ResultBox})
        box->setButtonWidth(19);
    // Columns 1 and 3 take the extra width when the panel is resized.
    grid.layout()->setColumnStretch(1, 1);
    grid.layout()->setColumnStretch(3, 1);
    return boxes;
}

void HookPickers(QWidget *owner, TQXQuery &query, const Boxes &boxes, const std::function<TSelectEmployeeForm *()> &employees)
{
    // Every lambda copies this pointer, so the query must outlive the boxes' connections and
    // OnSelect handlers.
    TQXQuery *q = &query;
    // The connection uses owner as its context, so it is dropped when owner is destroyed;
    // isEditing is checked at click time, so a click while browsing does nothing.
    const auto onButton = [owner, q](TQXDBComboEdit *box, const std::function<void()> &pick) {
        QObject::connect(box, &TQXComboEdit::buttonClicked, owner, [owner, q, pick] {
            RecordCommands::Run(owner, [q, pick] {
                if (q->isEditing())
                    pick();
            });
        });
    };
    // Each successful pick moves the focus to the next box in Boxes order: date, name, employee,
    // result, note.
    onButton(boxes.DateBox, [q, boxes] {
        if (pickDate(*q, boxes))
            boxes.NameBox->setFocus();
    });
    onButton(boxes.NameBox, [owner, q, boxes] {
        if (pickListValue(owner, *q, QStringLiteral("AWAKE_NAME"), QStringLiteral("提醒内容"), QStringLiteral("QX_CAR_AWAKE_NAME_TABLE")))
            boxes.EmployeeBox->setFocus();
    });
    onButton(boxes.EmployeeBox, [q, boxes, employees] {
        // The employees callback is only called on a click, so the employee picker is not created
        // until it is first needed; an empty callback gives a null picker.
        if (pickEmployee(*q, employees ? employees() : nullptr))
            boxes.ResultBox->setFocus();
    });
    onButton(boxes.ResultBox, [owner, q, boxes] {
        if (pickListValue(owner, *q, QStringLiteral("AWAKE_RESULT"), QStringLiteral("处理结果"), QStringLiteral("QX_CAR_AWAKE_RESULT_TABLE")))
            boxes.NoteBox->setFocus();
    });

    // Enter: a date that does not check opens the calendar (a chosen date moves on, a
    // cancelled calendar keeps the focus); an empty name or outcome opens its list.
    boxes.DateBox->OnSelect = [owner, q, boxes](bool &keepFocus) {
        // keepFocus starts false so that Enter moves on; it also stays false while not editing or
        // when CheckDateText accepts the typed date.
        keepFocus = false;
        if (!q->isEditing() || CheckDateText(boxes.DateBox->text(), QStringLiteral("错误的日期格式")))
            return;
        keepFocus = true;
        // The [&] capture refers to keepFocus and the other locals of this handler, so it is only
        // valid if Run calls the lambda before OnSelect returns; a cancelled calendar leaves
        // keepFocus true.
        RecordCommands::Run(owner, [&] { keepFocus = !pickDate(*q, boxes); });
    };
    const auto emptyOpensList = [owner, q](TQXDBComboEdit *box, const QString &column, const QString &caption,
                                           const QString &table, QWidget *next) {
        // column, caption, table and next are copied because emptyOpensList's parameters end when
        // it returns; text that is only spaces counts as empty and opens the list.
        box->OnSelect = [owner, q, box, column, caption, table, next](bool &keepFocus) {
            keepFocus = false;
            if (!q->isEditing() || !box->text().trimmed().isEmpty())
                return;
            keepFocus = true;
            RecordCommands::Run(owner, [&] {
                if (pickListValue(owner, *q, column, caption, table))
                    next->setFocus();
            });
        };
    };
    emptyOpensList(boxes.NameBox, QStringLiteral("AWAKE_NAME"), QStringLiteral("提醒内容"), QStringLiteral("QX_CAR_AWAKE_NAME_TABLE"),
                   boxes.EmployeeBox);
    emptyOpensList(boxes.ResultBox, QStringLiteral("AWAKE_RESULT"), QStringLiteral("处理结果"),
                   QStringLiteral("QX_CAR_AWAKE_RESULT_TABLE"), boxes.NoteBox);
}

void SetUpGrid(TQXNDBGrid &grid, const TQXQuery &query, const QString &layoutTable)
{
    // The columns come from query.FieldsData, so SetUpQuery must have run first.
    grid.SetFieldsData(query.FieldsData);
    // The user's column layout is stored under the owner name "SelectCarAwakeForm" and the user
    // ID, in layoutTable.
    grid.SetLayoutOwner(QStringLiteral("SelectCarAwakeForm"), App().UserID, layoutTable);
    grid.OnApplyCellAttr = &ApplyCellAttr;
}

void ApplyCellAttr(const GridCell &cell, TCellAttr &attr)
{
    const TQXField *status = cell.dataSet ? cell.dataSet->findField(QStringLiteral("STATUS")) : nullptr;
    // Rows without a data set or without a STATUS column, and rows that are not active (void ones
    // included), keep the grid's default colours.
    if (!status || cell.dataSet->value(cell.row, status->index()).toString() != Active)
        return;
    // The selected cell keeps its background and only gets a green font, so the selection stays
    // visible.
    if (cell.selected) {
        attr.FontColor = QColor(57, 180, 16);
        return;
    }
    attr.Background = QColor(152, 252, 224);
    attr.FontColor = Qt::black;
}

bool ChangeStatus(TQXQuery &query, QWidget *parent)
{
    // A closed or empty query returns false without showing the status choice.
    if (!query.isActive() || query.isEmpty())
        return false;
    const QString chosen = TSetStatusForm::Choose({Active, Void}, parent);
    // An empty choice counts as cancelled; choosing the current status is not a change, and both
    // return false.
    if (chosen.isEmpty() || chosen == query.fieldByName(QStringLiteral("STATUS")).asText())
        return false;
    query.VerifyRecord(chosen);
    return true;
}

ListReportLayout ReportLayout(const QStringList &headingLines)
{
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepAwake");
    layout.Title = ReportTitle;
    // The organisation name always comes first, above the caller's heading lines.
    layout.HeadingLines = QStringList{App().CompanyName} + headingLines;
    layout.Font = CjkFont(QStringLiteral("宋体"), 9);
    layout.Orientation = QPageLayout::Landscape;
    layout.RowsPerPage = 23;
    layout.FitRowsPerPage = true;
    ListReportColumn name{QStringLiteral("AWAKE_NAME"), QStringLiteral("提醒内容"), 60};
    name.WrapWidth = 60;
    name.WrappedPointSize = 8;
    ListReportColumn result{QStringLiteral("AWAKE_RESULT"), QStringLiteral("处理结果"), 59};
    result.WrapWidth = 59;
    result.WrappedPointSize = 8;
    // The first column has no field name: it is the "序号" number column, 5 wide.
    layout.Columns = {
        {QString(), QStringLiteral("序号"), 5},
        {QStringLiteral("AWAKE_DATE"), QStringLiteral("提醒日期"), 10},
        name,
        {QStringLiteral("AWAKE_EMPLOYEE_NAME"), QStringLiteral("提醒人员"), 10},
        result,
        {QStringLiteral("STATUS"), QStringLiteral("状态"), 9},
    };
    // The export has seven columns, STATUS through NOTE, and ExportNumbered adds row numbers to
    // it.
    layout.ExportFields = {{QStringLiteral("STATUS"), QStringLiteral("C"), QStringLiteral("状态")},
                           {QStringLiteral("AWAKE_ID"), QStringLiteral("C"), QStringLiteral("提醒编号")},
                           {QStringLiteral("AWAKE_DATE"), QStringLiteral("D"), QStringLiteral("提醒日期")},
                           {QStringLiteral("AWAKE_NAME"), QStringLiteral("C"), QStringLiteral("提醒内容")},
                           {QStringLiteral("AWAKE_RESULT"), QStringLiteral("C"), QStringLiteral("处理结果")},
                           {QStringLiteral("AWAKE_EMPLOYEE_NAME"), QStringLiteral("C"), QStringLiteral("提醒人员")},
                           {QStringLiteral("NOTE"), QStringLiteral("C"), QStringLiteral("备注")}};
    layout.ExportNumbered = true;
    return layout;
}

void Print(TQXQuery &query, const QStringList &headingLines, QWidget *owner)
{
    if (!query.isActive() || query.isEmpty())
        return;
    // The model wraps the query by address and lives only until PreviewListReport returns.
    TQXQueryModel reminders(&query);
    PreviewListReport(ReportLayout(headingLines), reminders, owner);
}

} // namespace AwakeRecords
