/*
 * Runs the employee picker: a department tree on the left drives a query of employees on the
 * right. A node change stores its id and caption and reloads the list, filtered by the node's
 * department, or by it and its descendants unless the check box is ticked, or not filtered at the
 * root. LoadList skips a reload for the same department while the query is open and does nothing
 * during editing; OK accepts only with a current row.
 */
#include "tselectemployeeform.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "databaseengine.h"
#include "descendantcondition.h"
#include "gridscreenhook.h"
#include "messageservice.h"
#include "pickkeys.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "treetable.h"
#include "uihelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The root department id, used for the tree root, the level statements and the fallback selection.
const QString Root = QStringLiteral("G001");
// The department name is a look-up by COMPANY_ID, written as a column of the list itself.
const QString BaseSql = QStringLiteral(
    "SELECT COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME,EMPLOYEE_POST,"
    "(SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE SYS_COMPANY_TABLE.COMPANY_ID = QX_EMPLOYEE_TABLE.COMPANY_ID) AS COMPANY_NAME"
    "  FROM QX_EMPLOYEE_TABLE ");
// Appended after any WHERE clause, so the list is always ordered by employee id.
const QString SortTail = QStringLiteral(" ORDER BY EMPLOYEE_ID");

// Sets the widget's Base palette role to the application colour.
void paintBackground(QWidget *widget)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(AppValues::Color));
    widget->setPalette(colours);
}

} // namespace

TSelectEmployeeForm::TSelectEmployeeForm(QWidget *parent)
    : QDialog(parent), m_query(std::make_unique<TQXQuery>()), m_hook(std::make_unique<GridScreenHook>(this))
{
    setWindowTitle(QStringLiteral("人员选择窗口"));
    setModal(true);
    setFixedSize(630, 400);
    setFont(CjkFont(QStringLiteral("宋体"), 9));

    m_tree = new TQXTreeView(this);
    m_tree->setObjectName(QStringLiteral("QXTreeView"));
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(true);
    m_grid = new TQXNDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_check = new QCheckBox(QStringLiteral("不显示下级部门人员记录"), this);
    m_ok = new QPushButton(QStringLiteral("确认[F3]"), this);
    m_close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    m_ok->setDefault(true);
    m_close->setAutoDefault(false);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_tree, 2);
    lists->addWidget(m_grid, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_check);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    m_query->setObjectName(QStringLiteral("Query"));
    m_query->setDatabaseName(MainDatabaseName);
    // COMPANY_ID is hidden but kept so callers can read the chosen employee's department.
    m_query->FieldsData = TFieldsDataArray{
        TFieldsData{.FieldName = QStringLiteral("COMPANY_ID"), .Width = -2, .Visible = false},
        TFieldsData{.FieldName = QStringLiteral("EMPLOYEE_ID"), .Caption = QStringLiteral("员工编号")},
        TFieldsData{.FieldName = QStringLiteral("EMPLOYEE_NAME"), .Caption = QStringLiteral("员工姓名")},
        TFieldsData{.FieldName = QStringLiteral("EMPLOYEE_POST"), .Caption = QStringLiteral("员工职务")},
        TFieldsData{.FieldName = QStringLiteral("COMPANY_NAME"), .Caption = QStringLiteral("任职部门")},
    };
    m_query->setScreenHook(m_hook.get());
    m_grid->SetFieldsData(m_query->FieldsData);
    m_grid->setDataSet(m_query.get());
    m_hook->addGrid(m_grid);
    paintBackground(m_tree);
    paintBackground(m_grid);

    SelectedDeptId = Root;
    SelectedDeptName = App().CompanyName;
    m_tree->SetColor = true;
    m_tree->OnExpanding = [this](QTreeWidgetItem *node) { treeExpanding(node); };
    m_tree->OnChange = [this](QTreeWidgetItem *node) { treeChange(node); };
    m_tree->HookEvents();
    m_tree->RootId = Root;
    m_tree->RootCaption = App().CompanyName;
    m_tree->DataBaseName = MainDatabaseName;
    // Only the root node's statement is set here; the tree is built on the first showing.
    m_tree->SetRootOnlyNodeSql();

    connect(m_check, &QCheckBox::clicked, this, &TSelectEmployeeForm::CheckBox1Click);
    connect(m_ok, &QPushButton::clicked, this, &TSelectEmployeeForm::Button_okClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through OK's check, so an empty list warns instead of accepting.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TSelectEmployeeForm::Button_okClick);
}

TSelectEmployeeForm::~TSelectEmployeeForm()
{
    // The grid is detached, then the query closed, before the owned query and hook are destroyed.
    m_grid->setDataSet(nullptr);
    m_query->CloseQuery();
}

void TSelectEmployeeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
    m_grid->ForgetSetup();
    m_grid->SetupColumns();
    m_grid->setFocus();
    // More than one node means an earlier showing built the tree; the tree and the list are then
    // kept.
    if (m_tree->NodeCount() > 1)
        return;
    m_tree->BuildRoot();
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Also called after selecting the root; if that selection already loaded the list, the
    // same-department check stops a second query.
    LoadList();
}

void TSelectEmployeeForm::treeExpanding(QTreeWidgetItem *node)
{
    TreeTable::Dept().SetLevelStatements(*m_tree, TQXTreeView::Level(node), Root, -1);
}

void TSelectEmployeeForm::treeChange(QTreeWidgetItem *node)
{
    // No current node: the list is closed and the selection falls back to the root, without
    // reloading.
    if (!node) {
        RecordCommands::Run(this, [this] { m_query->CloseQuery(); });
        SelectedDeptId = Root;
        SelectedDeptName = App().CompanyName;
        return;
    }
    SelectedDeptId = m_tree->NodeId(node);
    SelectedDeptName = m_tree->NodeCaption(node);
    LoadList();
}

QString TSelectEmployeeForm::ListCondition() const
{
    const QString own = QStringLiteral(" COMPANY_ID = ") + sqlText(SelectedDeptId) + QLatin1Char(' ');
    // Ticked: only the department's own employees, even at the root.
    if (m_check->isChecked())
        return own;
    const QTreeWidgetItem *node = m_tree->currentItem();
    // Unticked at the root or with no current node: an empty condition, so every employee is
    // listed.
    if (!node || TQXTreeView::Level(node) == 0)
        return {};
    const QString descendants = DescendantCondition::Dept(SelectedDeptId);
    // An empty descendant condition falls back to the department's own employees.
    if (descendants.isEmpty())
        return own;
    return QStringLiteral(" (COMPANY_ID = ") + sqlText(SelectedDeptId) + QStringLiteral(" OR ") + descendants
        + QStringLiteral(") ");
}

void TSelectEmployeeForm::LoadList()
{
    if (m_query->isEditing())
        return;
    // An open list already loaded for this department is kept; CheckBox1Click clears m_lastLoaded
    // to force a reload.
    if (m_query->state() != TQXDataset::State::Inactive && SelectedDeptId == m_lastLoaded)
        return;
    m_lastLoaded = SelectedDeptId;
    RecordCommands::Run(this, [this] {
        const QString condition = ListCondition();
        m_query->CloseQuery();
        // No condition gives BaseSql plus ' ORDER BY EMPLOYEE_ID'; otherwise ' WHERE ' and the
        // condition go between them.
        m_query->setSql(condition.isEmpty() ? BaseSql + SortTail : BaseSql + QStringLiteral(" WHERE ") + condition + SortTail);
        paintBackground(m_grid);
        ++m_loads;
        m_query->OpenQuery();
    });
}

void TSelectEmployeeForm::CheckBox1Click()
{
    m_lastLoaded.clear();
    LoadList();
}

void TSelectEmployeeForm::Button_okClick()
{
    // A closed, empty or row-less query gives a warning and keeps the dialog open.
    if (m_query->state() == TQXDataset::State::Inactive || m_query->isEmpty() || m_query->currentRow() < 0) {
        ShowWarning(QStringLiteral("必须选择一个人员记录"));
        return;
    }
    accept();
}

void TSelectEmployeeForm::keyPressEvent(QKeyEvent *event)
{
    if (!HandlePickKeys(*this, event, [this] { Button_okClick(); }))
        QDialog::keyPressEvent(event);
}
