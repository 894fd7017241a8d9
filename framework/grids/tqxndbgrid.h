#pragma once

#include "datagridview.h"
#include "footeraggregate.h"
#include "gridlayoutstore.h"

#include <QPointer>
#include <QSet>
#include <optional>

class BackgroundAggregate;
class GridFooter;
class TQXQuery;

// The main record grid: columns from the query's field rules (captions, widths, visibility,
// -1/-2 widths), a footer row under the columns ("@Sum", "@Count" with FooterFormat, fixed
// texts) and the column widths each user sets, kept per screen and grid in a layout table.
//
// Footer sums and counts are one SQL aggregate over the query's whole statement - never sums
// of the rows loaded so far, and never while the user scrolls. When the first page held every
// row, the aggregate runs at once (it costs what the read did); otherwise it runs on a
// connection of its own in the background, the aggregate cells show "计算中…" meanwhile, and
// a result for a statement replaced or closed meanwhile is dropped. After a save, cancel or
// delete of the grid's query the figures are adjusted exactly by the record's old and new
// values (the new ones as the statement gives them, read by the record's key); the whole
// statement is aggregated again only when that cannot be exact (a grouped or limited
// statement, a record without key, figures still being computed).
//
// How a document screen drives it (its ScreenHook forwards the query's requests):
//   setGridsEnabled  -> SetQueryEnabled(enabled)       (tag 1: left alone)
//   refreshFooters   -> RefreshFooters()
//   beforeOpen       -> BeforeOpen()   load and apply the saved layout, stop recording widths
//   afterOpen        -> AfterOpen()    record widths again
//   setupGridColumns -> SetupColumns() once after each open
//   afterClose       -> ForgetSetup()
//   screen destroyed -> SaveLayout()
// The component name (objectName) is the grid name stored in DBGRID_NAME; a right mouse
// button press asks to restore the default layout when a form name is set.
class TQXNDBGrid : public DataGridView
{
    Q_OBJECT

public:
    explicit TQXNDBGrid(QWidget *parent = nullptr);
    ~TQXNDBGrid() override;

    // While false, width changes are not recorded (the query turns it off while opening).
    bool SetColWidthChange = true;
    // Shows the columns in the order of the FieldsData entries rather than the statement's
    // (a statement of "*" and look-ups appended after it); a saved order still wins.
    bool OrderByFieldsData = false;

    // Layout owner: form name (empty: no layout kept), user, layout table and database.
    void SetLayoutOwner(const QString &formName, const QString &userId, const QString &layoutTable,
                        const QString &databaseName = MainDatabaseName);
    GridLayoutStore &Layout() { return m_layout; }
    const GridLayoutStore &Layout() const { return m_layout; }

    // ---- What the editable query asks of its grid -----------------------------------------
    // Loads the saved layout (once) and applies it to FieldsData; stops width recording.
    void BeforeOpen();
    // Records width changes again.
    void AfterOpen();
    // Captions, visibility, widths and footers of the columns; runs once after each open.
    void SetupColumns();
    // The next SetupColumns sets the columns up again.
    void ForgetSetup();
    bool columnsSetUp() const { return m_columnsSetUp; }
    // Brings the footer row up to date (nothing while the dataset is being edited or
    // inserted): adjusted to the query's last save, cancel or delete when it has not been
    // yet, otherwise aggregated over the whole statement again.
    void RefreshFooters();
    // True while the footer's aggregate runs in the background.
    bool footersComputing() const;
    // Waits for an aggregate running in the background and shows its figures.
    void waitForFooters();

    // ---- Layout operations ---------------------------------------------------------------
    // Reads the saved layout (database errors go to the failure handler).
    void LoadLayout();
    // Adjusts Width and Visible of FieldsData to the layout.
    void ApplyLayoutToFields();
    // Records the current column widths (and, with order keeping, positions).
    void RecordWidths();
    bool DeleteColumnRow(const QString &fieldName);
    // Asks "是否恢复默认显示设置" and deletes the saved layout of this grid.
    bool RestoreDefaults();

    // ---- Footer ---------------------------------------------------------------------------
    GridFooter *footer() const { return m_footer; }
    // The footer text under a field's column, once computed (waits for an aggregate
    // running in the background).
    QString footerText(const QString &fieldName) const;
    // The text the footer cell shows now ("计算中…" while computing).
    QString shownFooterText(const QString &fieldName) const;
    Qt::Alignment footerAlignment(const QString &fieldName) const;
    // How many aggregate statements the footer has run: one per refresh over the whole
    // statement, one per saved record read back by its key.
    int footerQueries() const { return m_footerQueries; }
    // The text of an aggregate cell while its figure is being computed.
    static QString computingText();

public slots:
    // Writes the changed widths (when the screen goes).
    void SaveLayout();

protected:
    void dataSetReplaced() override;
    // The footer lies over the bottom of the cell area; the scroll range grows by its
    // height, so the last row can always be shown above it.
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeFooter();
    void columnResized();
    void columnMoved();
    bool recording() const;
    void applyWidthRule(int column, const TFieldsData &entry);
    void setFooters();

    struct FooterPlan
    {
        struct Cell
        {
            int column;
            int sum;  // index in the sums; -1 for the count
            QString format;
        };
        QList<Cell> cells;
        QStringList sumFields;
    };
    FooterPlan footerPlan() const;
    void aggregateAll(const FooterPlan &plan);
    // Every row of the statement is held: the figures are those rows' count and sums (in
    // ten-thousandths, as an aggregate gives them), with no statement. False when a summed
    // field is no field of the dataset.
    bool totalsFromRows(const FooterPlan &plan);
    bool adjustTo(const TQXQuery &query, const FooterPlan &plan);
    void showTotals(const FooterPlan &plan);
    void totalsArrived(quint64 ticket, const QVariantList &values);
    void forgetTotals();

    GridLayoutStore m_layout;
    GridFooter *m_footer = nullptr;
    bool m_columnsSetUp = false;
    bool m_settingUp = false;
    bool m_footersActive = true;
    int m_footerQueries = 0;
    BackgroundAggregate *m_aggregate = nullptr;
    QPointer<TQXDataset> m_countFor; // the dataset whose row count the running aggregate brings
    QMetaObject::Connection m_stateLink;
    // The figures shown, for the statement and sum fields they were computed for.
    std::optional<FooterTotals> m_totals;
    QString m_totalsSql;
    QStringList m_totalsFields;
    quint64 m_changeSeen = 0;        // the query's last change the figures include
    QSet<QString> m_rowsOutside;     // keys of saved records the statement does not give
};
