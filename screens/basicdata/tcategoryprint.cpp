/*
 * Prints a category subtree as an indented list. Run asks for the numbering style, Outline
 * collects the rows, and preview builds the table model and report layout for PreviewListReport.
 * The rows come from outline, which runs one query per node and walks the tree depth first. Each
 * child is followed by its own descendants, and every level adds two spaces of indent. The table,
 * layout and owner given to the constructor serve every query and the preview.
 */
#include "tcategoryprint.h"

#include "appvalues.h"
#include "chooseone.h"
#include "cjkfont.h"
#include "dbhelpers.h"
#include "listreport.h"
#include "messageservice.h"
#include "treetable.h"

#include <QStandardItemModel>

namespace {

// Blanks after "i." so that outline numbers of up to three digits line up.
QString numberFiller(int digits, int i)
{
    // Pads by the digit count of the sibling group's size. With 3 digits, "7." gets two blanks,
    // "42." one and "123." none. With 2 digits only 1 to 9 get a blank.
    if (digits == 2 && i < 10)
        return QStringLiteral(" ");
    if (digits == 3 && i < 10)
        return QStringLiteral("  ");
    if (digits == 3 && i < 100)
        return QStringLiteral(" ");
    return QString();
}

} // namespace

TCategoryPrint::Layout TCategoryPrint::Layout::Categories(const TreeTable &table, const QString &title)
{
    // The remark has the same heading and export caption, so it is printed in both layouts and
    // exported. Its width is the default 30.
    return Layout{.title = title,
                  .nameHeading = table.word,
                  .columns = {Column{QStringLiteral("NOTE"), QStringLiteral("备注"), QStringLiteral("备注")}}};
}

TCategoryPrint::TCategoryPrint(const TreeTable &table, const Layout &layout, QWidget *owner)
    : m_table(table), m_layout(layout), m_owner(owner)
{
}

QList<TCategoryPrint::Row> TCategoryPrint::Outline(const QString &indent, bool numbering, const QString &parentId,
                                                   const QString &name, const QStringList &values) const
{
    QList<Row> rows;
    // An empty name adds no row of its own; only the descendants are listed.
    if (!name.isEmpty())
        rows.append(Row{name, values});
    outline(rows, indent, numbering, parentId);
    return rows;
}

void TCategoryPrint::outline(QList<Row> &rows, const QString &indent, bool numbering, const QString &parentId) const
{
    // Selects the identifier, the name, each layout column and ORDER_ID. Layout values are read
    // from column index 2 onward.
    QString columns = m_table.idColumn + QLatin1Char(',') + m_table.nameColumn;
    for (const Column &column : m_layout.columns)
        columns += QLatin1Char(',') + column.field;
    // The copy is needed because replace changes the string in place. Doubled quotes keep the
    // identifier inside the literal.
    QString id = parentId;
    const auto found = OpenSQL(MainDatabaseName, QStringLiteral("SELECT ") + columns + QStringLiteral(",ORDER_ID FROM ")
                                                     + m_table.table + QStringLiteral(" WHERE PRIOR_ID = '")
                                                     + id.replace(QLatin1Char('\''), QLatin1String("''"))
                                                     + QStringLiteral("'") + QStringLiteral(" ORDER BY ORDER_ID"));
    struct Child
    {
        QString id;
        QString name;
        QStringList values;
    };
    QList<Child> children;
    for (; !found->eof(); found->next()) {
        Child child{found->text(0), found->text(1), {}};
        for (qsizetype i = 0; i < m_layout.columns.size(); ++i)
            child.values << found->text(int(i) + 2);
        children.append(child);
    }
    // The digit count of the sibling count. For example, 12 children gives 2, so items 1 to 9 get
    // one padding blank.
    const int digits = int(QString::number(children.size()).size());
    for (int i = 1; i <= children.size(); ++i) {
        const Child &child = children.at(i - 1);
        // Without numbering the label is only the indent.
        const QString label = numbering ? indent + QString::number(i) + QLatin1Char('.') + numberFiller(digits, i) : indent;
        rows.append(Row{label + child.name, child.values});
        // The recursion descends before the next sibling is added, which keeps each subtree under
        // its parent.
        outline(rows, indent + QStringLiteral("  "), numbering, child.id);
    }
}

void TCategoryPrint::Run(const QString &id, const QString &name, const QStringList &values, bool root)
{
    const int choice = ChooseOneQuery(QStringLiteral("打印选择窗口"), QStringLiteral("不打印序号"), QStringLiteral("打印序号"));
    // Choice 0 prints nothing. Choice 1 writes outline numbers into the names, and any other
    // choice prints the sequence-number column.
    if (choice == 0)
        return;
    const bool numbering = choice == 1;
    // For the root, its children start unindented and the root has no row. For any other node, its
    // row comes first and its children are indented two spaces.
    const QList<Row> rows =
        root ? Outline(QString(), numbering, id) : Outline(QStringLiteral("  "), numbering, id, name, values);
    // Only the sequence-column choice refuses an empty list. The outline-numbered choice goes on
    // to the preview.
    if (!numbering && rows.isEmpty()) {
        ShowWarning(QStringLiteral("没有数据，不能打印"));
        return;
    }
    preview(rows, !numbering);
}

void TCategoryPrint::preview(const QList<Row> &rows, bool sequence)
{
    const auto orTitle = [this](const QString &text) { return text.isEmpty() ? m_layout.title : text; };
    // In the sequence layout, its own name heading and export name apply when set. Otherwise the
    // shared ones are used, and the export name falls back to the title.
    const QString nameHeading = sequence && !m_layout.sequenceNameHeading.isEmpty() ? m_layout.sequenceNameHeading
                                                                                      : m_layout.nameHeading;
    const QString exportName = sequence ? orTitle(m_layout.sequenceExportName) : orTitle(m_layout.exportName);

    QStandardItemModel list;
    // Model columns are keyed by field name: first the name column, then the layout fields. Report
    // and export columns refer to them by those names.
    QStringList fields{m_table.nameColumn};
    for (const Column &column : m_layout.columns)
        fields << column.field;
    list.setHorizontalHeaderLabels(fields);
    for (const Row &row : rows) {
        QList<QStandardItem *> items{new QStandardItem(row.name)};
        for (qsizetype i = 0; i < m_layout.columns.size(); ++i)
            items << new QStandardItem(row.values.value(i));
        list.appendRow(items);
    }

    ListReportLayout layout;
    layout.ReportName = sequence ? m_layout.sequenceReport : m_layout.report;
    layout.Title = m_layout.title;
    layout.HeadingLines = {App().CompanyName};
    layout.TitleFont = CjkFont(QStringLiteral("宋体"), 10);
    layout.TitleHeight = 9;
    if (sequence)
        layout.Columns.append({QString(), QStringLiteral("序号"), 5});
    layout.Columns.append({m_table.nameColumn, nameHeading, 30});
    for (const Column &column : m_layout.columns) {
        // Columns without a heading are left out of the printout but can still be exported.
        if (!column.heading.isEmpty())
            layout.Columns.append({column.field, column.heading, column.width});
    }
    layout.RowsPerPage = 35;
    // The name is always exported, followed by each column that has an export caption.
    layout.ExportFields = {{m_table.nameColumn, QStringLiteral("C"),
                            m_layout.nameExportCaption.isEmpty() ? m_layout.nameHeading : m_layout.nameExportCaption}};
    for (const Column &column : m_layout.columns) {
        if (!column.exportCaption.isEmpty())
            layout.ExportFields.append({column.field, QStringLiteral("C"), column.exportCaption});
    }
    layout.ExportNumbered = sequence;
    layout.ExportName = exportName;
    PreviewListReport(layout, list, m_owner);
}
