/*
 * Declares the table, update statements and column definitions of the vehicle documents and
 * vehicle pictures queries. Both setups go through setUpStatements, which writes every shipped
 * column of the table with its own keys. Only the documents get a save check, which keeps
 * FILE_RECORD_ID unique.
 */
#include "carattachmentfields.h"

#include "tablestatements.h"
#include "tqxquery.h"

namespace {

const QString Documents = QStringLiteral("QX_CAR_FILE_TABLE");
const QString Pictures = QStringLiteral("QX_CAR_PICTURE_TABLE");

// Insert, modify (every column, restricted by `keys`) and delete statements of `table`.
void setUpStatements(TQXQuery &query, const QString &table, const QStringList &keys)
{
    // The table to write comes first, then statements that cover every column ShippedColumns lists
    // for it, restricted by keys.
    query.setTableName(table, false);
    query.UpdateSQL = TableStatements(table, ShippedColumns(table), keys);
}

TFieldsData field(const char *name, const char *caption, const char *kind, bool required, bool visible,
                  const char *findKind = "")
{
    TFieldsData data;
    data.FieldName = QLatin1String(name);
    data.Caption = QString::fromUtf8(caption);
    data.DataKind = QLatin1String(kind);
    data.Required = required;
    data.Visible = visible;
    // Hidden columns get width -2 and visible ones 0; the find kind defaults to empty, which gives
    // no search on that column.
    data.Width = visible ? 0 : -2;
    data.FindKind = QLatin1String(findKind);
    return data;
}

} // namespace

namespace CarAttachmentFields {

TFieldsDataArray DocumentFieldsData()
{
    // Visible ones in the order the grid shows them (it orders its columns by this array).
    return TFieldsDataArray{
        field("SAVE_DATE", "保存日期", "D", false, true, "D"),
        field("FILE_TITLE_NAME", "文档题目", "C", true, true, "T"),
        field("FILE_SAVE_NAME", "文档名称", "C", false, true, "T"),
        field("NOTE", "备注", "C", false, true, "T"),
        field("EDIT_NAME", "修改人员", "C", false, true, "T"),
        field("EDIT_DATE", "修改日期", "D", false, true, "T"),
        field("CREATE_NAME", "建档人员", "C", false, true, "T"),
        field("CREATE_DATE", "建档日期", "D", false, true, "D"),
        field("FILE_RECORD_ID", "纪录编号", "C", true, false),
        field("CAR_RECORD_ID", "CAR_RECORD_ID", "C", true, false)};
}

void SetUpDocuments(TQXQuery &query)
{
    // Documents are modified and deleted by FILE_RECORD_ID alone.
    setUpStatements(query, Documents, {QStringLiteral("FILE_RECORD_ID")});
    query.FieldsData = DocumentFieldsData();
    TCheckData unique;
    unique.Unique = true;
    // On a FILE_RECORD_ID change, the query SqlHead with the appended condition looks for an
    // existing row; a hit shows "纪录编号重复".
    unique.Items << TCheckItem{.FieldName = QStringLiteral("FILE_RECORD_ID"), .ColumnName = QStringLiteral("FILE_RECORD_ID"),
                               .Kind = QStringLiteral("C")};
    unique.TriggerField = QStringLiteral("FILE_RECORD_ID");
    unique.SqlHead = QStringLiteral("SELECT FILE_RECORD_ID FROM QX_CAR_FILE_TABLE  WHERE ");
    unique.Message = QStringLiteral("纪录编号重复");
    query.CheckData = TCheckDataArray{unique};
}

TFieldsDataArray PictureFieldsData()
{
    // Only the title is visible; the picture itself, its order and its keys are hidden.
    return TFieldsDataArray{
        field("CAR_PICTURE_NAME", "图片标题", "C", true, true),
        field("CAR_PICTURE_ID", "纪录编号", "C", true, false),
        field("CAR_RECORD_ID", "CAR_RECORD_ID", "C", true, false),
        field("CAR_PICTURE", "车辆图片", "C", false, false),
        field("ORDER_ID", "序号", "N", false, false)};
}

void SetUpPictures(TQXQuery &query)
{
    // Pictures are restricted by the vehicle key and the picture number together, so the same
    // picture number may appear under different vehicles.
    setUpStatements(query, Pictures, {QStringLiteral("CAR_RECORD_ID"), QStringLiteral("CAR_PICTURE_ID")});
    query.FieldsData = PictureFieldsData();
}

} // namespace CarAttachmentFields
