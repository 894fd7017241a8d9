/*
 * Writes the dataset of a TQXExcel into a new .xlsx workbook through XlsxSheetWriter and hands the
 * file to OpenWorkbook. ExportData first checks the model, the report name and the row count, then
 * maps each named export field to a model column before any file is created. It then writes the
 * headings in sheet row 0, one sheet row per model row, and the footer texts in the row below the
 * last record. newFileName picks a name that no existing file has. After a failed write the
 * workbook is still closed, and m_fileName is set only once that close succeeds.
 */
#include "tqxexcel.h"

#include "appvalues.h"
#include "dataset.h"
#include "messageservice.h"
#include "modelfields.h"
#include "xlsxsheetwriter.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString NoExcelMessage = QStringLiteral("必须安装Microsoft Excel才能将数据导出到Excel中 ");
const QString FillFailedMessage = QStringLiteral("Excel打开过程发生错误");

// Only values that already hold a numeric type count here; a string of digits goes through the
// text parse in writeNumberCell instead.
bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A value of an "N" column: a number cell when it reads as one, else a text cell.
bool writeNumberCell(XlsxSheetWriter &sheet, int row, int column, const QVariant &value)
{
    // Null and blank values leave the cell empty and count as success, so one missing value does
    // not stop the export.
    if (value.isNull())
        return true;
    if (isNumberType(value))
        return sheet.writeNumber(row, column, value.toDouble());
    const QString text = valueText(value).trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    // The C locale reads the decimal point the same way whatever the user's locale is; text that
    // does not parse, such as "12 kg", stays a text cell.
    const double number = QLocale::c().toDouble(text, &ok);
    return ok ? sheet.writeNumber(row, column, number) : sheet.writeText(row, column, text);
}

bool writeTextCell(XlsxSheetWriter &sheet, int row, int column, const QString &text)
{
    return text.isEmpty() || sheet.writeText(row, column, text);
}

// Makes ReportName fit inside a file name: each path or wildcard character and each whitespace
// character becomes '_', so "Sales: Q1" gives "Sales__Q1".
QString fileNamePart(const QString &name)
{
    QString part = name.trimmed();
    for (QChar &c : part) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.isSpace())
            c = QLatin1Char('_');
    }
    return part;
}

} // namespace

TQXExcel::TQXExcel(QObject *parent) : QObject(parent)
{
    // This is only the default opener, and OpenWorkbook can be replaced; this object's parent is
    // passed to the message service.
    OpenWorkbook = [this](const QString &fileName) {
        return MessageService::current().openWithDefaultApplication(fileName, this->parent());
    };
}

QString TQXExcel::newFileName() const
{
    QString directory = OutputDirectory;
    if (directory.isEmpty())
        directory = App().TempDir.isEmpty() ? QDir::tempPath() : App().TempDir;
    const QString stem = QDir(directory).filePath(fileNamePart(ReportName) + QLatin1Char('_')
                                                  + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")));
    QString name = stem + QStringLiteral(".xlsx");
    // Appends _2, _3 and so on until no such file exists, so two exports within the same second
    // give "Name_<stamp>.xlsx" and "Name_<stamp>_2.xlsx" rather than one overwriting the other.
    for (int copy = 2; QFileInfo::exists(name); ++copy)
        name = stem + QLatin1Char('_') + QString::number(copy) + QStringLiteral(".xlsx");
    return name;
}

bool TQXExcel::ExportData(const TExcelFieldArray &fields, const TExcelFieldArray &footer)
{
    // Cleared first, so fileName() is empty after any call that fails before the workbook is
    // closed.
    m_fileName.clear();
    QAbstractItemModel *model = DataSet.data();
    if (!ModelIsOpen(model)) {
        ShowWarning(QStringLiteral("没有数据源"));
        return false;
    }
    if (ReportName.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("没有报表名称"));
        return false;
    }
    FetchAllRows(*model);
    const int rows = model->rowCount();
    if (rows == 0) {
        ShowWarning(QStringLiteral("没有数据"));
        return false;
    }

    struct Column
    {
        int sheetColumn;
        int modelColumn;
        bool number;
    };
    // With ID on, sheet column 0 holds the running number and every field moves one column right,
    // so field 0 lands in sheet column 1.
    const int shift = ID ? 1 : 0;
    std::vector<Column> columns;
    // A field with no name keeps its sheet column (k + shift) but gets no cells, so the later
    // headings still line up; an unknown field name stops the export before any file is created.
    for (int k = 0; k < fields.size(); ++k) {
        if (fields.at(k).FieldName.isEmpty())
            continue;
        const int modelColumn = FieldColumn(*model, fields.at(k).FieldName);
        if (modelColumn < 0) {
            ShowWarning(FillFailedMessage);
            return false;
        }
        columns.push_back({k + shift, modelColumn, fields.at(k).DataKind == QLatin1String("N")});
    }

    const QString fileName = newFileName();
    XlsxSheetWriter sheet(fileName, ReportName.trimmed());
    if (!sheet.isOpen()) {
        ShowWarning(NoExcelMessage);
        return false;
    }

    bool filled = true;
    if (ID)
        filled = sheet.writeText(0, 0, QStringLiteral("序号"));
    // Each loop condition tests filled, so writing stops at the first cell that fails.
    for (int k = 0; filled && k < fields.size(); ++k)
        filled = writeTextCell(sheet, 0, k + shift, fields.at(k).Caption);
    int sheetRow = 1;
    // sheetRow stays one ahead of row because row 0 holds the headings. With 3 records, they fill
    // rows 1 to 3 and the loop leaves sheetRow at 4 for the totals row.
    for (int row = 0; filled && row < rows; ++row, ++sheetRow) {
        if (ID)
            filled = sheet.writeNumber(sheetRow, 0, row + 1);
        for (auto column = columns.cbegin(); filled && column != columns.cend(); ++column) {
            const QVariant value = model->data(model->index(row, column->modelColumn), Qt::DisplayRole);
            filled = column->number ? writeNumberCell(sheet, sheetRow, column->sheetColumn, value)
                                    : writeTextCell(sheet, sheetRow, column->sheetColumn, valueText(value).trimmed());
        }
    }
    // The totals row: entry k under export column k.
    for (int k = 0; filled && k < footer.size(); ++k)
        filled = writeTextCell(sheet, sheetRow, k + shift, footer.at(k).FieldName);
    // A failed fill gives one warning here; the later checks test filled so that they do not warn
    // a second time.
    if (!filled)
        ShowWarning(FillFailedMessage);

    if (!sheet.close()) {
        if (filled)
            ShowWarning(NoExcelMessage);
        return false;
    }
    // Set as soon as the file is closed, so fileName() names the workbook even when it then cannot
    // be opened.
    m_fileName = fileName;
    if (!OpenWorkbook || !OpenWorkbook(fileName)) {
        if (filled)
            ShowWarning(NoExcelMessage);
        return false;
    }
    return filled;
}
