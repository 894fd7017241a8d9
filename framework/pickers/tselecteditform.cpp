/*
 * Builds the one-column list picker on TSelectEditBase: a stacked box shows the search field in
 * browse and the bound value editor while editing, above a grid of the list. SetupList fixes the
 * column, table, base SQL, update statements and a uniqueness check; showEvent opens the query;
 * the all-data button and Enter in the search field reopen it with other SQL. After each scroll or
 * post the search field shows the current value.
 */
#include "tselecteditform.h"

#include "appvalues.h"
#include "findcondition.h"
#include "recordcommands.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "uihelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString SearchLabel = QStringLiteral("按回车键进行查找");

} // namespace

TSelectEditForm::TSelectEditForm(QWidget *parent)
    : TSelectEditBase(parent)
{
    setWindowTitle(QStringLiteral("数据选择编辑窗口"));
    resize(404, 293);

    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_boxes = new QStackedWidget(this);
    auto *valueBox = new TQXDBEdit(m_boxes);
    valueBox->setObjectName(QStringLiteral("ValueEdit"));
    valueBox->setDataSource(DS);
    m_searchBox = new TQXEdit(m_boxes);
    m_searchBox->setObjectName(QStringLiteral("SearchEdit"));
    SetTag(m_searchBox, 100);  // usable in browse: the data source leaves it alone
    m_boxes->addWidget(valueBox);
    m_boxes->addWidget(m_searchBox);
    m_grid = new TQXNDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setDataSet(Query);
    // Sets the button members, which the button grid below reads, so it must run before the layout
    // is built.
    attachViews(m_grid, valueBox);
    m_allData = new QPushButton(QStringLiteral("全部数据"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_label, 1);
    top->addWidget(m_boxes, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    // Eight buttons in two rows: close, OK, add, edit, then delete, save, cancel, all data.
    layout->addLayout(buttonGrid({m_close, m_ok, m_add, m_edit, m_delete, m_save, m_cancel, m_allData}));

    Query->SqlType = App().SqlType;
    Query->AfterScroll = [this] { showValueInSearchBox(); };
    Query->AfterPost = [this] { showValueInSearchBox(); };

    wireButtons(m_allData);
    // Each state change swaps the label and the box, so entering edit brings the value editor
    // forward.
    DS->OnStateChange = [this](TQXDataset::State) { stateChanged(); };
    m_valueBox->colors().setNormalColor(QColor::fromRgb(AppValues::Color));
    m_valueBox->colors().setColorOnFocus(QColor::fromRgb(AppValues::ColorOnFocus));
    ApplyInputMethod(this, App().ImeName);

    connect(m_allData, &QPushButton::clicked, this, &TSelectEditForm::Button_findClick);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &TSelectEditForm::Search);
}

void TSelectEditForm::SetupList(const QString &column, const QString &caption, const QString &table)
{
    m_column = column;
    m_caption = caption;
    m_table = table;
    // The table text is used as given, blanks included; only setTableName trims it. Column A and
    // table ' T ' give 'SELECT *  FROM  T  ORDER BY A'.
    m_baseSql = QStringLiteral("SELECT *  FROM ") + table + QStringLiteral(" ORDER BY ") + column;
    Query->setTableName(table.trimmed(), false);
    Query->setSql(m_baseSql);
    m_valueBox->setDataField(column);
    Query->FieldsData = WithAuditFields({TFieldsData{.FieldName = column, .Caption = caption, .Required = true}});
    m_grid->SetFieldsData(Query->FieldsData);
    m_grid->ForgetSetup();

    Query->UpdateSQL = TableStatements(table,
                                       {column, QStringLiteral("EDIT_NAME"), QStringLiteral("EDIT_DATE"), QStringLiteral("CREATE_NAME"),
                                        QStringLiteral("CREATE_DATE")},
                                       {column});

    m_label->setText(caption);
    setWindowTitle(caption + QStringLiteral("数据选择编辑窗口"));
    // Marks the value column unique, looked up in the same table, with the caption plus 重复 as the
    // message.
    TCheckData unique;
    unique.Items = {TCheckItem{.FieldName = column, .ColumnName = column, .Kind = QStringLiteral("C")}};
    unique.SqlHead = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ");
    unique.TriggerField = column;
    unique.Message = caption + QStringLiteral("重复");
    unique.Unique = true;
    Query->CheckData = TCheckDataArray{unique};
}

QString TSelectEditForm::SearchSql(const QString &text) const
{
    // Only the search text is trimmed; an empty search still goes through LikeContains rather than
    // back to the base SQL.
    return QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + m_column + QLatin1Char(' ')
        + LikeContains(text.trimmed()) + QStringLiteral(" ORDER BY ") + m_column;
}

QString TSelectEditForm::SelectedValue() const
{
    // A closed query or a missing column gives an empty string.
    const TQXField *field = Query->isActive() ? Query->findField(m_column) : nullptr;
    return field ? field->asText() : QString();
}

void TSelectEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
    prepareForShow();
    DS->SwitchControls();
    ApplyInputMethod(m_valueBox, App().ImeName);
    RecordCommands::Run(this, [this] { Query->OpenQuery(); });
    if (TQXField *field = Query->findField(m_column)) {
        // The grid forgets and rebuilds its columns so the 60-character width takes effect.
        field->setDisplayWidth(60);
        m_grid->ForgetSetup();
        m_grid->SetupColumns();
    }
    stateChanged();
}

void TSelectEditForm::stateChanged()
{
    const bool editing = Query->isEditing();
    m_label->setText(editing ? m_caption : SearchLabel);
    m_boxes->setCurrentWidget(editing ? static_cast<QWidget *>(m_valueBox) : m_searchBox);
    // OK copies the add button's enabled state at each state change.
    m_ok->setEnabled(m_add->isEnabled());
}

void TSelectEditForm::showValueInSearchBox()
{
    // The value box is bound to the current row, so after a scroll or post the search field shows
    // the current value.
    m_searchBox->setText(m_valueBox->text());
}

void TSelectEditForm::reopen(const QString &sql)
{
    RecordCommands::Run(this, [&] {
        Query->CloseQuery();
        Query->setSql(sql);
        Query->OpenQuery();
    });
}

void TSelectEditForm::Button_findClick()
{
    reopen(m_baseSql);
}

void TSelectEditForm::Search()
{
    reopen(SearchSql(m_searchBox->text()));
    // Focus returns to the search field so the user can refine the text and press Enter again.
    m_searchBox->setFocus();
}
