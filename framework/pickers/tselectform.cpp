/*
 * Picks a row of a caller's dataset: a read-only, single-row table view over a TQXQueryModel,
 * whose current-row changes move the dataset's cursor so the accepted row is the dataset's current
 * record. On showing, the visible columns get fitted display widths and a current row is chosen;
 * the dataset, held by QPointer, is closed when the form goes.
 */
#include "tselectform.h"

#include "pickkeys.h"
#include "tqxdataset.h"
#include "tqxquerymodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <numeric>

namespace {

constexpr int TargetWidth = 102;

int roundEven(double value)
{
    // std::nearbyint in the default rounding mode sends halves to even: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(value));
}

} // namespace

TSelectForm::TSelectForm(TQXDataset *query, QWidget *parent) : QDialog(parent), m_query(query)
{
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("数据选择窗口"));
    setModal(true);
    resize(780, 460);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setCursor(Qt::PointingHandCursor);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    if (query) {
        m_model = new TQXQueryModel(query, this);
        m_grid->setModel(m_model);
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    // The cursor moves only when the rows differ; m_query may have become null.
                    if (m_query && current.isValid() && current.row() != m_query->currentRow())
                        m_query->moveTo(current.row());
                });
    }
    connect(m_grid, &QTableView::doubleClicked, this, &TSelectForm::gridDoubleClicked);

    m_ok = new QPushButton(QStringLiteral("确认[F3]"), this);
    m_close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    for (QPushButton *button : {m_ok, m_close}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

TSelectForm::~TSelectForm()
{
    // Closes only if the dataset still exists.
    if (m_query)
        m_query->close();
}

QList<int> TSelectForm::FitDisplayWidths(const QList<int> &widths)
{
    const int count = int(widths.size());
    // This also keeps the divisions by count away from zero.
    if (count == 0)
        return widths;
    const int sum = std::accumulate(widths.begin(), widths.end(), 0);
    QList<int> fitted = widths;
    // Only sums of 102 or more narrow. Example: widths 50, 40, 30 sum 120, a = round(18 / 3 - 1) =
    // 5, so 50 loses 15, 40 loses 10 and 30 loses 5, giving 35, 30, 25, total 90.
    if (sum > TargetWidth - 1) {
        // Never below 0: just above the target the share would round negative and widen.
        const int a = std::max(0, roundEven(double(sum - TargetWidth) / count - 1));
        for (int &w : fitted) {
            if (w > 10 * a)
                w -= 4 * a;
            else if (w > 8 * a)
                w -= 3 * a;
            else if (w > 6 * a)
                w -= 2 * a;
            else if (w > 3 * a)
                w -= a;
        }
    } else {
        // Likewise a set just below the target is not narrowed.
        const int gain = std::max(0, roundEven(double(TargetWidth - sum) / count - 1));
        // Example: widths 20 and 30 sum 50, gain = round(52 / 2 - 1) = 25, giving 45 and 55.
        for (int &w : fitted)
            w += gain;
    }
    return fitted;
}

void TSelectForm::fitColumns()
{
    if (!m_query)
        return;
    QList<int> shown;
    QList<int> widths;
    for (int column = 0; column < m_query->fieldCount(); ++column) {
        const TQXField &field = m_query->field(column);
        // Every column's visibility is applied, but only visible ones are fitted, keeping shown[i]
        // and fitted[i] in step.
        m_grid->setColumnHidden(column, !field.isVisible());
        if (field.isVisible()) {
            shown << column;
            widths << field.displayWidth();
        }
    }
    const QList<int> fitted = FitDisplayWidths(widths);
    // The pixel width is the fitted count times the advance of '0' plus 6; a count under 1 still
    // gets one character.
    const int characterWidth = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < shown.size(); ++i) {
        m_query->field(shown[i]).setDisplayWidth(fitted[i]);
        m_grid->setColumnWidth(shown[i], std::max(fitted[i], 1) * characterWidth + 6);
    }
}

void TSelectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitColumns();
    // Only when no cell is current: the dataset's current row, clamped between 0 and the last row,
    // becomes the grid's.
    if (m_model && m_model->rowCount() > 0 && !m_grid->currentIndex().isValid()) {
        const int row = m_query ? std::max(m_query->currentRow(), 0) : 0;
        m_grid->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), 0));
    }
    m_grid->setFocus();
}

void TSelectForm::keyPressEvent(QKeyEvent *event)
{
    if (!HandlePickKeys(*this, event, [this] { accept(); }))
        QDialog::keyPressEvent(event);
}

void TSelectForm::gridDoubleClicked()
{
    if (m_query && m_query->isActive() && !m_query->isEmpty())
        accept();
}
