/*
 * Describes the QX_CAR_TABLE vehicle record for the screens that edit or list it.
 * VehicleFieldsData holds the column definitions, ListFieldsData derives a hidden copy from them,
 * SetUpQuery adds the lookups and calculated name, and SetUpChecks and NewRecordData add the save
 * checks and insert values. Build creates the bound boxes in a four-column caption grid, with
 * picker boxes only when editable. Arrange then swaps the department and category boxes, which
 * share one place in the grid.
 */
#include "carfields.h"

#include "appvalues.h"
#include "boundcontrols.h"
#include "captiongrid.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "tcheckdata.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The written columns of QX_CAR_TABLE.
const QStringList CarColumns{
    "CAR_RECORD_ID", "CAR_TYPE_ID",    "COMPANY_ID",       "CAR_ORDER_ID",     "CAR_ID",           "CAR_NAME",
    "CAR_DRIVER_EMPLOYEE", "CAR_BUY_DATE", "CAR_BUY_MONEY", "ENGINE_NUMBER",   "BATHOLITH_NUMBER", "CAR_LOAD_NUMBER",
    "CAR_PEW_NUMBER", "CAR_VERIFY_CIRCS", "CAR_INSURE_CIRCS", "CAR_STATUS",      "NOTE",             "CREATE_NAME",
    "CREATE_DATE",   "EDIT_NAME",      "EDIT_DATE"};

// A text column searched by text unless told otherwise.
TFieldsData entry(const char *field, const char *caption, const char *dataKind = "C", const char *findKind = "T")
{
    return TFieldsData{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption),
                       .DataKind = QLatin1String(dataKind), .FindKind = QLatin1String(findKind)};
}

// Sets the footer, which is empty, "合计", "@Count" or "@Sum" here, and the required flag.
TFieldsData with(TFieldsData field, const char *footer, bool required = false)
{
    field.Footer = QString::fromUtf8(footer);
    field.Required = required;
    return field;
}

TFieldsData hidden(const char *field, const char *caption, bool required)
{
    TFieldsData data{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption), .Required = required,
                     .Visible = false};
    return data;
}

} // namespace

namespace CarFields {

TFieldsDataArray VehicleFieldsData()
{
    // The calculated name column is hidden with width -1, unlike the -2 that other hidden columns
    // use.
    TFieldsData nameId = hidden("CAR_NAME_ID", "CAR_NAME_ID", false);
    nameId.Width = -1;
    return TFieldsDataArray{
        with(entry("CAR_ORDER_ID", "车辆编号"), "合计"),
        with(entry("CAR_ID", "车辆牌号"), "@Count", true),
        with(entry("CAR_NAME", "车辆型号"), "", true),
        with(entry("CAR_TYPE_NAME", "车辆类别", "C", ""), "", true),
        with(entry("COMPANY_NAME", "所属部门", "C", "BS"), "", true),
        entry("CAR_DRIVER_EMPLOYEE", "驾驶员", "C", "DS"),
        entry("CAR_BUY_DATE", "购置日期", "D", "D"),
        with(entry("CAR_BUY_MONEY", "购置金额", "N"), "@Sum"),
        entry("ENGINE_NUMBER", "发动机号"),
        entry("BATHOLITH_NUMBER", "车架号"),
        with(entry("CAR_LOAD_NUMBER", "载重吨位", "N"), "@Sum"),
        with(entry("CAR_PEW_NUMBER", "座位数量", "N"), "@Sum"),
        entry("CAR_VERIFY_CIRCS", "年检情况"),
        entry("CAR_INSURE_CIRCS", "保险情况"),
        entry("CAR_STATUS", "车辆状态", "C", "DS"),
        entry("NOTE", "备注"),
        entry("EDIT_NAME", "修改人员"),
        entry("EDIT_DATE", "修改日期", "D", "D"),
        entry("CREATE_NAME", "建档人员"),
        entry("CREATE_DATE", "建档日期", "D", "D"),
        hidden("CAR_RECORD_ID", "序号", true),
        hidden("COMPANY_ID", "COMPANY_ID", true),
        nameId,
        hidden("CAR_TYPE_ID", "CAR_TYPE_ID", false),
    };
}

TFieldsDataArray ListFieldsData()
{
    TFieldsDataArray fields;
    // Each name is copied from VehicleFieldsData when declared there; the last matching definition
    // wins, and a name not declared there keeps only its field name.
    for (const char *name : {"CAR_TYPE_NAME", "CAR_ID", "CAR_NAME", "CAR_DRIVER_EMPLOYEE", "COMPANY_NAME", "CAR_BUY_DATE",
                             "CAR_BUY_MONEY", "ENGINE_NUMBER", "BATHOLITH_NUMBER", "CAR_LOAD_NUMBER", "CAR_PEW_NUMBER",
                             "CAR_VERIFY_CIRCS", "CAR_INSURE_CIRCS", "CAR_STATUS", "CAR_ORDER_ID", "NOTE", "CREATE_NAME",
                             "CREATE_DATE", "EDIT_NAME", "EDIT_DATE", "CAR_RECORD_ID", "COMPANY_ID", "CAR_TYPE_ID"}) {
        // A column the vehicle page does not declare is listed too, hidden like the others.
        TFieldsData field{.FieldName = QLatin1String(name)};
        for (const TFieldsData &vehicle : VehicleFieldsData()) {
            if (vehicle.FieldName == QLatin1String(name))
                field = vehicle;
        }
        // Every copied column is optional, hidden and without a footer.
        field.Required = false;
        field.Visible = false;
        field.Footer.clear();
        fields.append(field);
    }
    // Only the calculated CAR_ID-and-name column keeps the default visibility, with its combined
    // caption.
    fields.append(TFieldsData{.FieldName = QStringLiteral("CAR_NAME_ID"), .Caption = QStringLiteral("车辆牌号  车辆型号")});
    return fields;
}

void SetUpChecks(TQXQuery &query)
{
    const auto unique = [](const char *column, const char *message) {
        TCheckData check;
        // Gives, for example, "SELECT CAR_ID FROM QX_CAR_TABLE WHERE ", to which the condition on
        // the column is appended.
        check.SqlHead = QStringLiteral("SELECT %1 FROM QX_CAR_TABLE WHERE ").arg(QLatin1String(column));
        check.Items = {TCheckItem{.FieldName = QLatin1String(column), .ColumnName = QLatin1String(column)}};
        check.TriggerField = QLatin1String(column);
        check.Message = QString::fromUtf8(message);
        check.Unique = true;
        // Vehicle numbers are optional while numbering is off.
        check.SkipIfEmpty = QLatin1String(column) == QLatin1String("CAR_ORDER_ID");
        return check;
    };
    query.CheckData = {unique("CAR_ORDER_ID", "已有该编号的车辆,车辆编号重复"),
                       unique("CAR_ID", "已有该牌号的车辆,车辆牌号重复"), unique("CAR_RECORD_ID", "纪录编号重复")};
}

TInsertDataArray NewRecordData(bool numbered)
{
    // The record number is Kind "T", 12 characters, prefix "A".
    TInsertDataArray data{
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                    .Value = App().UserName, .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData{.FieldName = QStringLiteral("CAR_RECORD_ID"), .Caption = QStringLiteral("序号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = QStringLiteral("A")},
    };
    // The vehicle number is only generated, 5 wide, when numbering is on; otherwise it can be left
    // empty, which its SkipIfEmpty check allows.
    if (numbered)
        data.append(TInsertData{.FieldName = QStringLiteral("CAR_ORDER_ID"), .Caption = QStringLiteral("车辆编号"), .Width = 5,
                                .Kind = QStringLiteral("C")});
    return data;
}

void SetUpQuery(TQXQuery &query)
{
    query.setTableName(QStringLiteral("QX_CAR_TABLE"), false);
    // COMPANY_NAME and CAR_TYPE_NAME are looked up from their ID columns in SYS_COMPANY_TABLE and
    // QX_CAR_TYPE_TABLE.
    query.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                         QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    query.addLookupField(QStringLiteral("CAR_TYPE_NAME"), QStringLiteral("CAR_TYPE_ID"), QStringLiteral("QX_CAR_TYPE_TABLE"),
                         QStringLiteral("CAR_TYPE_ID"), QStringLiteral("CAR_TYPE_NAME"));
    query.addCalculatedField(QStringLiteral("CAR_NAME_ID"), TQXField::Type::Text, [](const TQXRowValues &row) {
        // For example, CAR_ID "B12" and CAR_NAME "Bus" give "B12 Bus".
        return QVariant(row.value(QStringLiteral("CAR_ID")).toString() + QLatin1Char(' ')
                        + row.value(QStringLiteral("CAR_NAME")).toString());
    });

    // Statements are restricted by CAR_TYPE_ID and CAR_RECORD_ID together.
    query.UpdateSQL = TableStatements(QStringLiteral("QX_CAR_TABLE"), CarColumns, {QStringLiteral("CAR_TYPE_ID"), QStringLiteral("CAR_RECORD_ID")});
    query.FieldsData = VehicleFieldsData();
}

Boxes Build(TQXDataSource *source, QWidget *parent, bool editable)
{
    Boxes boxes;
    CaptionGrid grid(parent, 4);
    const auto edit = [&](const char *name, const char *field, int maxLength) {
        auto *box = new TQXDBEdit(source, QLatin1String(field), parent);
        box->setObjectName(QLatin1String(name));
        box->setMaxLength(maxLength);
        // In the viewers every plain box gets tag 3.
        if (!editable)
            SetTag(box, 3);
        return box;
    };
    // A box with a picker button while editing; a plain read-only box in the viewers.
    const auto chosen = [&](const char *name, const char *field, int maxLength, bool typed) -> QWidget * {
        if (!editable)
            return edit(name, field, maxLength);
        return BoundPickerBox(source, QLatin1String(field), QLatin1String(name), parent, maxLength, typed);
    };

    boxes.OrderId = edit("DBEditOrderId", "CAR_ORDER_ID", 10);
    boxes.OrderCaption = grid.place(QStringLiteral("车辆编号"), boxes.OrderId);
    boxes.CarId = edit("DBEditCarId", "CAR_ID", 10);
    grid.place(QStringLiteral("车辆牌号"), boxes.CarId);
    boxes.CarName = edit("DBEditCarName", "CAR_NAME", 20);
    grid.place(QStringLiteral("车辆型号"), boxes.CarName);
    boxes.Status = chosen("DBComboEditStatus", "CAR_STATUS", 10, true);
    grid.place(QStringLiteral("车辆状态"), boxes.Status);
    boxes.Driver = chosen("DBComboEditDriver", "CAR_DRIVER_EMPLOYEE", 20, true);
    grid.place(QStringLiteral("驾驶员"), boxes.Driver);
    boxes.Company = chosen("DBComboEditCompany", "COMPANY_NAME", 40, false);
    boxes.SecondCaption = grid.place(QStringLiteral("所属部门"), boxes.Company);
    // The category box only exists when editable, so Arrange does nothing when CarType is null.
    if (editable) {
        // The category box lies at the department box's place; the display mode picks one.
        boxes.CarType = chosen("DBComboEditCarType", "CAR_TYPE_NAME", 20, false);
        grid.placeOver(boxes.CarType);
        boxes.CarType->hide();
    }
    boxes.Load = edit("DBEditLoad", "CAR_LOAD_NUMBER", 12);
    grid.place(QStringLiteral("载重吨位"), boxes.Load);
    boxes.Pew = edit("DBEditPew", "CAR_PEW_NUMBER", 12);
    grid.place(QStringLiteral("座位数量"), boxes.Pew);
    boxes.Engine = edit("DBEditEngine", "ENGINE_NUMBER", 20);
    grid.place(QStringLiteral("发动机号"), boxes.Engine);
    boxes.Batholith = edit("DBEditBatholith", "BATHOLITH_NUMBER", 20);
    grid.place(QStringLiteral("车架号"), boxes.Batholith);
    boxes.BuyDate = chosen("DBComboEditBuyDate", "CAR_BUY_DATE", 10, true);
    grid.place(QStringLiteral("购置日期"), boxes.BuyDate);
    boxes.BuyMoney = edit("DBEditBuyMoney", "CAR_BUY_MONEY", 12);
    grid.place(QStringLiteral("购置金额"), boxes.BuyMoney);
    boxes.VerifyCircs = edit("DBEditVerifyCircs", "CAR_VERIFY_CIRCS", 80);
    grid.place(QStringLiteral("年检情况"), boxes.VerifyCircs);
    boxes.InsureCircs = edit("DBEditInsureCircs", "CAR_INSURE_CIRCS", 80);
    grid.place(QStringLiteral("保险情况"), boxes.InsureCircs);
    boxes.Note = edit("DBEditNote", "NOTE", 160);
    // The note starts a fresh row and spans all four pairs.
    grid.nextRow();
    grid.place(QStringLiteral("备注"), boxes.Note, 4);

    if (editable) {
        for (TQXDBEdit *number : {boxes.Load, boxes.Pew, boxes.BuyMoney})
            number->setEditType(etFloat);
        // This cast relies on BoundPickerBox returning a TQXDBComboEdit, which only happens when
        // editable.
        static_cast<TQXDBComboEdit *>(boxes.BuyDate)->setEditType(etDate);
    }
    return boxes;
}

void Arrange(const Boxes &boxes, bool departmentMode)
{
    if (!boxes.CarType)
        return;
    // Department mode shows the category box in place of the department box.
    QWidget *front = departmentMode ? boxes.CarType : boxes.Company;
    QWidget *back = departmentMode ? boxes.Company : boxes.CarType;
    back->hide();
    // The hidden box also loses focus so that Tab skips it; the shown one gets StrongFocus back.
    back->setFocusPolicy(Qt::NoFocus);
    front->show();
    front->setFocusPolicy(Qt::StrongFocus);
    // The shared caption is relabelled, and its buddy moves to the box now shown.
    if (auto *label = qobject_cast<QLabel *>(boxes.SecondCaption)) {
        label->setText(departmentMode ? QStringLiteral("车辆类别") : QStringLiteral("所属部门"));
        label->setBuddy(front);
    }
}

} // namespace CarFields
