/*
 * Defines the employee table's field list through two helpers, one for text fields and one for
 * date fields marked with data kind "D". It marks the number, name and company as required, gives
 * the sex field its two choices and hides the company id. It also supplies the starting values for
 * a new employee and the duplicate-number message.
 */
#include "employeefields.h"

#include "appvalues.h"

namespace EmployeeFields {

TFieldsDataArray FieldsData()
{
    // Sets only name, caption and find kind; every other member keeps TFieldsData's defaults.
    const auto text = [](const char *field, const char *caption, const char *findKind) {
        return TFieldsData{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption),
                           .FindKind = QLatin1String(findKind)};
    };
    // Same as text but with DataKind "D".
    const auto date = [](const char *field, const char *caption, const char *findKind) {
        return TFieldsData{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption),
                           .DataKind = QStringLiteral("D"), .FindKind = QLatin1String(findKind)};
    };
    TFieldsData number = text("EMPLOYEE_ID", "员工编号", "T");
    number.Required = true;
    TFieldsData name = text("EMPLOYEE_NAME", "员工姓名", "T");
    name.Required = true;
    TFieldsData sex = text("EMPLOYEE_SEX", "员工性别", "B");
    // The choices are held as one semicolon-separated string.
    sex.KeyField = QStringLiteral("男;女");
    // BIRTHDAY appears only for searching, and COMPANY_ID is required yet hidden, with its field
    // name doubling as the caption.
    return TFieldsDataArray{
        number,
        name,
        sex,
        date("EMPLOYEE_BIRTHDAY", "出生日期", "D"),
        // Search only: the birthday condition comes from the pop-up (no such column).
        date("BIRTHDAY", "员工生日", "BS"),
        text("EMPLOYEE_CARD", "身份证", "T"),
        text("EMPLOYEE_MARRIAGE", "婚姻状况", "DT"),
        text("EMPLOYEE_CULTURE_LEVEL", "文化水平", "DT"),
        text("EMPLOYEE_TECHNIC_POST", "技术职称", "DT"),
        text("EMPLOYEE_POST", "员工职务", "DT"),
        text("EMPLOYEE_HANDSET", "员工手机", "T"),
        text("EMPLOYEE_WORK_PHONE", "办公电话", "T"),
        text("EMPLOYEE_FAMILY_PHONE", "家庭电话", "T"),
        text("EMPLOYEE_FAMILY_ADDRESS", "家庭地址", "T"),
        text("EMPLOYEE_STIPEND", "基本工资", "T"),
        text("EMPLOYEE_BANK", "开户银行", "DT"),
        text("EMPLOYEE_ACCOUNT_NUMBER", "银行帐号", "T"),
        text("EMPLOYEE_DRIVER_ID", "驾驶证号", "T"),
        date("EMPLOYEE_DRIVER_DATE", "领证日期", "D"),
        text("EMPLOYEE_DRIVER_LIMIT", "证件期限", "T"),
        text("EMPLOYEE_DRIVER_TYPE", "准驾车型", "DT"),
        text("EMPLOYEE_DRIVER_CIRCS", "年检情况", "T"),
        text("NOTE", "备注", "T"),
        text("CREATE_NAME", "建档人员", ""),
        date("CREATE_DATE", "建档日期", ""),
        text("EDIT_NAME", "修改人员", ""),
        date("EDIT_DATE", "修改日期", ""),
        TFieldsData{.FieldName = QStringLiteral("COMPANY_ID"), .Caption = QStringLiteral("COMPANY_ID"), .Required = true,
                    .Visible = false},
        text("COMPANY_NAME", "任职部门", ""),
    };

}

TInsertDataArray NewRecordData(bool numbered)
{
    TInsertDataArray data;
    // The number entry comes first and is added only when numbered is set.
    if (numbered)
        data.append(TInsertData{.FieldName = QStringLiteral("EMPLOYEE_ID"), .Caption = QStringLiteral("员工编号"), .Width = 10,
                                .Kind = QStringLiteral("Y")});
    // The user name is read when this function runs, not when the record is saved.
    data.append(TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                            .Value = App().UserName, .Kind = QStringLiteral("A")});
    data.append(TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")));
    return data;
}

QString UniqueNumberMessage()
{
    return QStringLiteral("员工编号重复");
}

} // namespace EmployeeFields
