/*
 * Keeps one user's column widths, and with KeepOrder their positions, for one grid in a database
 * table. Load fills two lists from the table: m_columns, which then follows the user's changes
 * through RecordWidth and RecordPosition, and m_loaded, a snapshot of what was read. ApplyTo turns
 * the held widths into character widths and visibility on the field rules before the query opens.
 * Save compares each held column with the snapshot and writes only those that moved enough. Save,
 * like Clear, then empties both lists and the read marker, so the next Load reads the table again.
 */
#include "gridlayoutstore.h"

#include "dbhelpers.h"
#include "messageservice.h"
#include "sqldialect.h"
#include "texthelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Field names are matched without regard to case everywhere in this store, so "Price" and "PRICE"
// are one column.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Count and sum footers mark the columns that ApplyTo keeps visible at width 0 instead of hiding
// them and deleting their rows.
bool isAggregateFooter(const TFieldsData &entry)
{
    return entry.Footer == QLatin1String("@Count") || entry.Footer == QLatin1String("@Sum");
}

} // namespace

// Pixels become characters at 0.16 per pixel, rounded to nearest: 100 px gives 16, 12 px gives 2
// (1.92), 9 px gives 1 (1.44).
int GridLayoutStore::characters(int pixels)
{
    return int(std::lround(pixels * 0.16));
}

// The owner part of every WHERE clause here: user, form and grid, each quoted through sqlText.
// GridName must hold the grid's name before any call that reaches the table.
QString GridLayoutStore::ownerCondition() const
{
    return QStringLiteral("USE_ID = ") + sqlText(UserID) + QStringLiteral(" AND FORM_NAME = ") + sqlText(FormName)
        + QStringLiteral(" AND DBGRID_NAME = ") + sqlText(GridName);
}

// Linear, case-insensitive search of the held layout; the pointer stays valid only until m_columns
// is next appended to, sorted or cleared.
const GridLayoutColumn *GridLayoutStore::find(const QString &fieldName) const
{
    for (const GridLayoutColumn &column : m_columns) {
        if (sameName(column.fieldName, fieldName))
            return &column;
    }
    return nullptr;
}

// Mutable twin of find, used by the Record methods to change an entry in place.
GridLayoutColumn *GridLayoutStore::entry(const QString &fieldName)
{
    for (GridLayoutColumn &column : m_columns) {
        if (sameName(column.fieldName, fieldName))
            return &column;
    }
    return nullptr;
}

// Searches the snapshot read from the table, not the working list; Save uses it to tell how far a
// column moved since Load.
const GridLayoutColumn *GridLayoutStore::loaded(const QString &fieldName) const
{
    for (const GridLayoutColumn &column : m_loaded) {
        if (sameName(column.fieldName, fieldName))
            return &column;
    }
    return nullptr;
}

void GridLayoutStore::Load()
{
    // Nothing is read when the store is disabled or already holds columns, so recorded widths are
    // never replaced by a second read.
    if (!isEnabled() || !m_columns.isEmpty())
        return;
    // A grid without a saved layout would otherwise ask again at every open of its query.
    const QString source = TableName + QLatin1Char(' ') + ownerCondition();
    // The key joins table name and owner condition, so a change of user, form or grid reads again
    // even after an empty result.
    if (source == m_readFrom)
        return;
    // FIELD_ORDER is selected only with KeepOrder, so a row's third value exists only then; the
    // loop reads it under the same test.
    const QString columns = KeepOrder ? QStringLiteral("SELECT FIELD_WIDTH,FIELD_NAME,FIELD_ORDER FROM ")
                                      : QStringLiteral("SELECT FIELD_WIDTH,FIELD_NAME FROM ");
    const auto rows = OpenSQL(DataBaseName, columns + TableName + QStringLiteral(" WHERE ") + ownerCondition()
                                                + QStringLiteral(" ORDER BY FIELD_NAME"));
    // m_columns is empty at this point, so after the loop both lists hold the same rows.
    m_loaded.clear();
    for (; !rows->eof(); rows->next()) {
        const QString name = rows->text(1);
        // Rows with an empty field name are skipped; they could never match a grid column.
        if (name.isEmpty())
            continue;
        // Width and order are read through ReadAmount and converted to int; without KeepOrder
        // every order is 0.
        GridLayoutColumn column{name, int(ReadAmount(rows->text(0))), KeepOrder ? int(ReadAmount(rows->text(2))) : 0};
        m_columns << column;
        m_loaded << column;
    }
    // Set only after every row was read, so an exception from OpenSQL or the row reads leaves the
    // marker unset and the next Load tries again.
    m_readFrom = source;
}

void GridLayoutStore::ApplyTo(TFieldsDataArray &fields)
{
    // Without a held layout or an assigned field array the rules stay as designed.
    if (m_columns.isEmpty() || !fields.isAssigned())
        return;
    // The sort is stable, so columns with equal saved order keep their read order, which is by
    // FIELD_NAME.
    if (KeepOrder)
        std::stable_sort(m_columns.begin(), m_columns.end(),
                         [](const GridLayoutColumn &a, const GridLayoutColumn &b) { return a.order < b.order; });
    // The loop walks a copy because DeleteColumnRow, called inside it, removes entries from
    // m_columns.
    const QList<GridLayoutColumn> saved = m_columns;
    for (const GridLayoutColumn &column : saved) {
        for (TFieldsData &field : fields) {
            // An entry whose Width is -1 keeps that rule; a saved width does not replace it.
            if (!sameName(field.FieldName, column.fieldName) || field.Width == -1)
                continue;
            // Example: a saved 150 px gives 24 characters and becomes the entry's Width; 10 px
            // gives 2 and is still shown; 6 px gives 1 and falls through.
            const int d = characters(column.width);
            if (d >= 2) {
                field.Width = d;
                continue;
            }
            // A column narrowed below 2 characters gets Width 0; unless it carries a count or sum
            // footer it is also hidden and its row is deleted from the table and from both lists.
            field.Width = 0;
            if (!isAggregateFooter(field)) {
                field.Visible = false;
                DeleteColumnRow(field.FieldName);
            }
        }
    }
    // Any field with no remembered column is hidden, so once a layout is held only the columns it
    // names stay shown.
    for (TFieldsData &field : fields) {
        if (!find(field.FieldName))
            field.Visible = false;
    }
}

void GridLayoutStore::RecordWidth(const QString &fieldName, int width, int position)
{
    if (fieldName.isEmpty())
        return;
    // The position argument is used only when a new entry is made; an existing entry's order is
    // left to RecordPosition.
    GridLayoutColumn *column = entry(fieldName);
    if (!column) {
        m_columns << GridLayoutColumn{fieldName, width, position};
        return;
    }
    const int now = characters(width);
    // A change under 2 characters is ignored for a column wider than 10 characters; narrower
    // columns always take the new width. Example: held 200 px (32 chars), 206 px (33) is ignored,
    // 213 px (34) is taken; held 50 px (8), 52 px (8) is taken.
    if (std::abs(now - characters(column->width)) >= 2 || now <= 10)
        column->width = width;
}

void GridLayoutStore::RecordPosition(const QString &fieldName, int width, int position)
{
    if (fieldName.isEmpty())
        return;
    // Only the order of an existing entry changes; a new entry takes both width and position.
    if (GridLayoutColumn *column = entry(fieldName))
        column->order = position;
    else
        m_columns << GridLayoutColumn{fieldName, width, position};
}

void GridLayoutStore::saveColumn(const GridLayoutColumn &column)
{
    const QString where = QStringLiteral(" WHERE  ") + ownerCondition() + QStringLiteral(" AND FIELD_NAME = ")
        + sqlText(column.fieldName);
    const QString select = KeepOrder ? QStringLiteral("SELECT FIELD_WIDTH,FIELD_ORDER FROM ")
                                     : QStringLiteral("SELECT FIELD_WIDTH FROM ");
    // The current row is read first: a missing row is inserted, an existing one is updated only
    // when its width, or with KeepOrder its order, differs, so an unchanged row costs one SELECT
    // and no write.
    const auto row = OpenSQL(DataBaseName, select + TableName + where);
    const QString width = QString::number(column.width);
    const QString order = QString::number(column.order);
    if (row->eof()) {
        // The column list and the VALUES list both gain FIELD_ORDER only with KeepOrder, so their
        // counts stay equal.
        const QString names = KeepOrder ? QStringLiteral("(USE_ID,FORM_NAME,DBGRID_NAME,FIELD_NAME,FIELD_WIDTH,FIELD_ORDER) VALUES")
                                        : QStringLiteral("(USE_ID,FORM_NAME,DBGRID_NAME,FIELD_NAME,FIELD_WIDTH) VALUES");
        ExecuteSQL(DataBaseName, QStringLiteral("INSERT INTO ") + TableName + names + QLatin1Char('(') + sqlText(UserID)
                                     + QLatin1Char(',') + sqlText(FormName) + QLatin1Char(',') + sqlText(GridName)
                                     + QLatin1Char(',') + sqlText(column.fieldName) + QLatin1Char(',') + width
                                     + (KeepOrder ? QLatin1Char(',') + order : QString()) + QLatin1Char(')'));
        return;
    }
    const bool widthDiffers = int(ReadAmount(row->text(0))) != column.width;
    // The stored order only counts with KeepOrder; without it only the width decides.
    const bool orderDiffers = KeepOrder && int(ReadAmount(row->text(1))) != column.order;
    if (!widthDiffers && !orderDiffers)
        return;
    const QString set = KeepOrder ? QStringLiteral(" SET FIELD_WIDTH = ") + width + QStringLiteral(",FIELD_ORDER = ") + order
                                  : QStringLiteral(" SET FIELD_WIDTH = ") + width;
    ExecuteSQL(DataBaseName, QStringLiteral("UPDATE ") + TableName + set + where);
}

void GridLayoutStore::Save()
{
    // After RestoreDefaults nothing is written, so the emptied table stays empty; the held layout
    // is still cleared.
    if (!isEnabled() || m_defaultsRestored) {
        Clear();
        return;
    }
    for (const GridLayoutColumn &column : std::as_const(m_columns)) {
        if (column.fieldName.isEmpty())
            continue;
        // A column read from the table is skipped when it moved by less than 2 characters, is
        // wider than 10 characters and kept its order, the same rule RecordWidth follows. Columns
        // added since Load are always written.
        if (const GridLayoutColumn *before = loaded(column.fieldName)) {
            const int now = characters(column.width);
            const bool sameOrder = !KeepOrder || before->order == column.order;
            if (std::abs(now - characters(before->width)) < 2 && now > 10 && sameOrder)
                continue;
        }
        // Each column is written on its own, so a failing one does not stop the rest.
        try {
            saveColumn(column);
        } catch (const std::exception &) {
            // A layout that cannot be written is simply not remembered.
        }
    }
    // Clearing also resets the read marker, so the next open reads the table again.
    Clear();
}

bool GridLayoutStore::DeleteColumnRow(const QString &fieldName)
{
    // The entry leaves both lists before the DELETE runs, so it is forgotten in memory even when
    // the statement fails.
    m_columns.removeIf([&](const GridLayoutColumn &column) { return sameName(column.fieldName, fieldName); });
    m_loaded.removeIf([&](const GridLayoutColumn &column) { return sameName(column.fieldName, fieldName); });
    if (!ExecuteSQL(DataBaseName, QStringLiteral("DELETE FROM ") + TableName + QStringLiteral(" WHERE  ") + ownerCondition()
                                      + QStringLiteral(" AND FIELD_NAME = ") + sqlText(fieldName))) {
        ShowWarning(QStringLiteral("隐藏字段删除过程发生错误"));
        return false;
    }
    return true;
}

bool GridLayoutStore::RestoreDefaults()
{
    // Nothing happens without the user's yes. On success m_defaultsRestored stops every later Save
    // of this store; nothing in this store resets it.
    if (!isEnabled() || !AskYesNo(QStringLiteral("是否恢复默认显示设置")))
        return false;
    if (!ExecuteSQL(DataBaseName, QStringLiteral("DELETE FROM ") + TableName + QStringLiteral(" WHERE  ") + ownerCondition())) {
        ShowWarning(QStringLiteral("恢复默认显示设置过程发生错误"));
        return false;
    }
    ShowWarning(QStringLiteral("请关闭窗口后再重新打开"));
    m_defaultsRestored = true;
    return true;
}

void GridLayoutStore::Clear()
{
    m_columns.clear();
    m_loaded.clear();
    m_readFrom.clear();
}
