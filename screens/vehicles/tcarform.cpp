/*
 * Runs the vehicle screen. The left side shows a tree of vehicle categories or departments. The
 * right side holds a page control whose first page is the vehicle page, followed by detail pages
 * made by the factories passed in, each with its own query and data source. PageControl1Change
 * gives the toolbar to the current page's source only, moves find-line text between pages and
 * shows the current vehicle on a detail page; QueryAfterScroll repeats that on every move of the
 * vehicle query. UpdateLeftPanel swaps the tree for a compact vehicle list off the vehicle page
 * and disables the panel while any page edits. Commands go to the tree list form on the vehicle
 * page and to the current page elsewhere.
 */
#include "tcarform.h"

#include "appvalues.h"
#include "carfields.h"
#include "carlistreport.h"
#include "carvehiclepage.h"
#include "chooseone.h"
#include "dbhelpers.h"
#include "findpopups.h"
#include "messageservice.h"
#include "programparameters.h"
#include "tfindformdialog.h"
#include "tqxfindform.h"
#include "tqxdatasource.h"
#include "tqxdbgrid.h"
#include "tqxpagecontrol.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectcartypeform.h"
#include "tselectdeptform.h"
#include "toolbarbuttons.h"
#include "vehicledossiercommand.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString CategoryRoot = QStringLiteral("车辆类别");
const QString AddNoNode = QStringLiteral("必须选择一个车辆类别节点");
// The parameter name under which the chosen display mode is saved and read back.
const QString DisplayModeSetting = QStringLiteral("车辆显示方式");
const QString FindLineCaption = QStringLiteral("查找条件：");

// What refers to a vehicle and refuses its deletion, in the order the counts run.
const struct
{
    const char *table;
    const char *message;
} DeleteRefusals[] = {
    {"QX_CAR_PICTURE_TABLE", "有该车辆的图片资料,该车辆不能删除"},
    {"QX_CAR_FILE_TABLE", "有该车辆的相关文档资料,该车辆不能删除"},
    {"QX_CAR_WORK_TABLE", "有该车辆的工作任务记录,该车辆不能删除"},
    {"QX_CAR_REPAIR_TABLE", "有该车辆的维修记录,该车辆不能删除"},
    {"QX_INTO_OUT_MONEY_TABLE", "有该车辆的收支记录,该车辆不能删除"},
};

} // namespace

TCarForm::TCarForm(QWidget *owner, const QList<CarPageFactory> &detailPages) : TQXTreeListForm(owner)
{
    setObjectName(QStringLiteral("CarForm"));
    setWindowTitle(QStringLiteral("车辆资料录入编辑窗口"));
    ComposeName = QStringLiteral("车辆管理");
    ProgramName = QStringLiteral("车辆资料录入编辑");
    setFixedSize(1011, App().ScreenWidth > 695 ? 670 : 646);

    // The vehicle query's statements come from CarFields first, then its field checks.
    CarFields::SetUpQuery(*Query);
    CarFields::SetUpChecks(*Query);
    // The reminders of a deleted vehicle go with it, in the delete's transaction, and the
    // counts of what refuses the delete run in that transaction after them: on SQLite the
    // reminders' DELETE takes the write lock before anything is counted.
    Query->DetailTable = QStringLiteral("QX_CAR_AWAKE_TABLE");
    Query->KeyValue = QStringLiteral("CAR_RECORD_ID");
    // The delete asks DeleteRefusal; a non-empty message refuses it.
    Query->DeleteRefusal = [this] { return DeleteRefusal(); };

    ListHead = QStringLiteral("SELECT * FROM QX_CAR_TABLE");
    SortChoices = {{QStringLiteral("按车辆编号排序"), QStringLiteral(" ORDER BY CAR_ORDER_ID")},
                   {QStringLiteral("按车辆牌号排序"), QStringLiteral(" ORDER BY CAR_ID")},
                   {QStringLiteral("按车辆类别排序"), QStringLiteral(" ORDER BY CAR_TYPE_ID,CAR_ORDER_ID")},
                   {QStringLiteral("按车辆型号排序"), QStringLiteral(" ORDER BY CAR_NAME,CAR_ORDER_ID")}};
    // The list's sort orders are keyed by caption. SortAskedUntilChosen makes the list ask for an
    // order until one is chosen, as FormShow's note describes.
    SortAskedUntilChosen = true;
    Find = FindStyle::KeepsCondition;
    NodeCommands = NodeForMove;
    NoNodeMessage = QStringLiteral("必须选择一个车辆类别(节点)");
    AddNoNodeMessage = AddNoNode;
    AddRootMessage = AddNoNode;
    MoveIdField = QStringLiteral("CAR_TYPE_ID");
    MoveNameField = QStringLiteral("CAR_TYPE_NAME");
    MoveEmptyMessage = QStringLiteral("没有车辆记录");
    MoveKeyField = QStringLiteral("CAR_TYPE_ID");

    // The left panel: the display-mode button above the tree, the vehicle list in its place
    // on the other pages.
    SpeedButton1 = new QToolButton(TreePanel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button is inserted at index 0 of the tree panel's layout, so it sits above the tree; the
    // vehicle list is appended below and starts hidden.
    static_cast<QVBoxLayout *>(TreePanel->layout())->insertWidget(0, SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { RunCommand([this] { SpeedButton1Click(); }); });
    CarList = new TQXDBGrid(TreePanel);
    CarList->setObjectName(QStringLiteral("DBGridCarList"));
    CarList->SetFieldsData(CarFields::ListFieldsData());
    // Both scroll bars and the header are off and the last column stretches, so the narrow list
    // fits the panel's width.
    CarList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CarList->horizontalHeader()->hide();
    CarList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CarList->horizontalHeader()->setStretchLastSection(true);
    CarList->hide();
    TreePanel->layout()->addWidget(CarList);
    // The vehicle page's footer grid is the one the query sets up after an open; the list
    // sets its own columns up (plate and model only) whenever it shows an opened query.
    connect(Query, &TQXDataset::stateChanged, CarList, [this](TQXDataset::State state) {
        if (state == TQXDataset::State::Browse && CarList->dataSource())
            CarList->SetupColumns();
    });

    PageControl1 = new TQXPageControl(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ListLayout()->addWidget(PageControl1, 1);
    // The vehicle page is added first, so tab 0 is always the vehicle page. Pages(), CurrentPage()
    // and PageChanging rely on that order.
    m_vehiclePage = std::make_unique<CarVehiclePage>(*this);
    PageControl1->addTab(m_vehiclePage->Widget(), m_vehiclePage->Caption());
    for (const CarPageFactory &make : detailPages) {
        std::unique_ptr<CarPage> page = make(*this);
        PageControl1->addTab(page->Widget(), page->Caption());
        // A state change of any detail query refreshes the left panel and the dossier button,
        // because an edit on any page locks the panel and disables the dossier.
        connect(page->PageQuery(), &TQXDataset::stateChanged, this, [this] {
            UpdateLeftPanel();
            UpdateDossierButton();
        });
        m_detailPages.push_back(std::move(page));
    }
    // The page control has seven data source slots, filled in page order; pages beyond the seventh
    // get no slot.
    QPointer<TQXDataSource> *sourceSlots[] = {&PageControl1->DataSource1, &PageControl1->DataSource2, &PageControl1->DataSource3,
                                        &PageControl1->DataSource4, &PageControl1->DataSource5, &PageControl1->DataSource6,
                                        &PageControl1->DataSource7};
    const QList<CarPage *> pages = Pages();
    for (qsizetype i = 0; i < pages.size() && i < qsizetype(std::size(sourceSlots)); ++i)
        *sourceSlots[i] = pages.at(i)->PageSource();
    // The page control asks PageChanging before it switches, which keeps the vehicle page while
    // there is no vehicle.
    PageControl1->OnChanging = [this](int target) { return PageChanging(target); };
    // Page changes before the first show are ignored. FormShow sets m_shown and then runs
    // PageControl1Change itself once the detail pages are set up.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (m_shown)
            RunCommand([this] { PageControl1Change(); });
    });
    // The dossier stands by the print button: it is the vehicle's printed history.
    button_dossier = MakeToolButton(ToolBar1, "button_dossier", QStringLiteral("车辆档案"),
                                    style()->standardIcon(QStyle::SP_FileDialogListView), true, 0);
    button_dossier->setToolTip(QStringLiteral("F2"));
    // Four characters are wider than the bar's usual captions.
    button_dossier->setFixedWidth(qMax(button_dossier->width(), button_dossier->fontMetrics().horizontalAdvance(button_dossier->text()) + 12));
    auto *bar = static_cast<QHBoxLayout *>(ToolBar1->layout());
    // The button is taken out of the bar and put back right after the print button.
    bar->removeWidget(button_dossier);
    bar->insertWidget(bar->indexOf(button_print) + 1, button_dossier);
    OnClick(button_dossier, &TCarForm::button_dossierClick);

    // The verify button belongs to the page shown, not to the vehicle query's state.
    DS->ButtonCheck = nullptr;
    button_check->setText(QStringLiteral("审核"));

    FindFormDialog->SetFieldsData(Query->FieldsData);
    FindFormDialog->Caption = QStringLiteral("车辆资料");
    // The find dialog starts out configured for the vehicle page, so the first find there keeps
    // these fields.
    m_findPage = m_vehiclePage.get();

    m_mode = DisplayMode::Category;
    // Category is the default. The saved setting switches to Department only when it reads as
    // Department's number, so a missing or unreadable setting keeps Category.
    RunCommand([this] {
        if (ReadParameter(DisplayModeSetting).trimmed().toInt() == int(DisplayMode::Department))
            m_mode = DisplayMode::Department;
    });
    // SetUpMode builds the tree and arranges the vehicle page for the mode.
    SetUpMode(m_mode);
}

TCarForm::~TCarForm()
{
    // The queries are closed as the screen goes: nothing may call back into the pages then.
    DS->OnStateChange = nullptr;
    Query->AfterScroll = nullptr;
    // Each detail query's connections to the form are cut, so their state changes during closing
    // no longer call UpdateLeftPanel.
    for (const auto &page : m_detailPages)
        disconnect(page->PageQuery(), nullptr, this, nullptr);
    // The pages' widgets belong to the page control; the pages go before it.
    m_detailPages.clear();
}

QList<CarPage *> TCarForm::Pages() const
{
    // The vehicle page is at index 0, followed by the detail pages in the order they were made,
    // the same order as the tabs.
    QList<CarPage *> pages{m_vehiclePage.get()};
    for (const auto &page : m_detailPages)
        pages << page.get();
    return pages;
}

CarPage *TCarForm::CurrentPage() const
{
    // value() falls back to the vehicle page when the index has no page, such as -1 with no
    // current tab.
    return Pages().value(PageControl1->currentIndex(), m_vehiclePage.get());
}

bool TCarForm::isVehiclePage(const CarPage *page) const
{
    return page == m_vehiclePage.get();
}

// ---- Display mode ----------------------------------------------------------------------------

void TCarForm::SetUpMode(DisplayMode mode)
{
    // Each mode sets which tree table the left side shows, the root's caption, and the fields that
    // tie a vehicle to a node.
    m_mode = mode;
    if (mode == DisplayMode::Department) {
        Tree = TreeTable::Dept();
        RootCaption = App().CompanyName;
        NodeIdField = QStringLiteral("COMPANY_ID");
        NodeNameField = QStringLiteral("COMPANY_NAME");
        LastCountedLevel = -1;
    } else {
        Tree = TreeTable::CarType();
        RootCaption = CategoryRoot;
        NodeIdField = QStringLiteral("CAR_TYPE_ID");
        NodeNameField = QStringLiteral("CAR_TYPE_NAME");
        // Level-5 categories have no children: no expand button.
        LastCountedLevel = 4;
    }
    // The tree is rebuilt before the vehicle page is arranged for the mode and the left panel
    // refreshed.
    SetUpTree();
    m_vehiclePage->Arrange(mode == DisplayMode::Department);
    UpdateLeftPanel();
}

void TCarForm::SpeedButton1Click()
{
    // On the vehicle page the tree is already shown; with no other page the mode is chosen
    // there too.
    if (isVehiclePage(CurrentPage()) && !m_detailPages.empty())
        return;
    const int chosen = ChooseOneQuery(QStringLiteral("显示方式选择窗口"), QStringLiteral("按车辆类别显示"),
                                      QStringLiteral("按所属部门显示"));
    // Cancelling returns below 1, and choosing the mode already shown changes nothing. Otherwise
    // the choice is saved, the query closed, the tree rebuilt and the list reloaded; the
    // comparison relies on the choice numbers matching DisplayMode's values.
    if (chosen < 1 || chosen == int(m_mode))
        return;
    WriteParameter(DisplayModeSetting, QString::number(chosen));
    Query->CloseQuery();
    SetUpMode(DisplayMode(chosen));
    LoadList();
}

// ---- Left panel and pages --------------------------------------------------------------------

void TCarForm::UpdateLeftPanel()
{
    // The panel is locked if any page, vehicle or detail, is editing, not just the current one.
    const bool vehicle = isVehiclePage(CurrentPage());
    bool editing = false;
    for (const CarPage *page : Pages())
        editing = editing || page->IsEditing();
    // While anything is edited nothing on the left may select another vehicle or node.
    TreePanel->setEnabled(!editing);
    // The tree and the own-node box appear only on the vehicle page; elsewhere the compact list
    // takes their place.
    QXTreeView->setVisible(vehicle);
    if (OwnNodeOnly)
        OwnNodeOnly->setVisible(vehicle);
    CarList->setVisible(!vehicle);
    // The list follows the vehicle query only while it shows.
    if (vehicle && CarList->dataSource())
        CarList->setDataSource(nullptr);
    else if (!vehicle && !CarList->dataSource()) {
        // The list is attached, and its columns set up, only when it is not attached already, so
        // repeated calls do no repeated work.
        CarList->setDataSource(DS);
        CarList->SetupColumns();
    }
    // On the vehicle page the button names the display mode. Elsewhere it shows the selected
    // node's name, or "车辆型号" when the category root is selected.
    if (vehicle)
        SpeedButton1->setText(m_mode == DisplayMode::Department ? QStringLiteral("按所属部门显示") : CategoryRoot);
    else
        SpeedButton1->setText(SelectedName() == CategoryRoot ? QStringLiteral("车辆型号") : SelectedName());
}

void TCarForm::assignToolBar(CarPage *page)
{
    // Every page's source first loses all toolbar buttons, and only the given page's source
    // receives them; find and print go to it only if the page offers them. This way an idle page's
    // state can never enable or disable a button.
    for (CarPage *each : Pages()) {
        TQXDataSource *source = each->PageSource();
        const bool active = each == page;
        const auto give = [active](QPointer<QAbstractButton> &slot, QAbstractButton *button, bool offered = true) {
            slot = active && offered ? button : nullptr;
        };
        give(source->ButtonAdd, button_add);
        give(source->ButtonEdit, button_edit);
        give(source->ButtonDelete, button_delete);
        give(source->ButtonSave, button_save);
        give(source->ButtonCancel, button_cancel);
        give(source->ButtonFind, button_find, page->Findable());
        give(source->ButtonPrint, button_print, page->Printable());
        give(source->ButtonFirst, button_First);
        give(source->ButtonPrior, button_Prior);
        give(source->ButtonNext, button_next);
        give(source->ButtonLast, button_Last);
    }
    // The active source then sets the buttons from its state and applies the user's rights. Find
    // and print are then forced off again for pages without them, since rights may have enabled
    // them.
    TQXDataSource *source = page->PageSource();
    source->SetButtons();
    source->ApplyRights();
    if (!page->Findable())
        button_find->setEnabled(false);
    if (!page->Printable())
        button_print->setEnabled(false);
}

bool TCarForm::PageChanging(int target)
{
    // Leaving the vehicle page needs a current vehicle. With no open query or no rows the switch
    // is refused with a warning, so detail pages always have a vehicle to show.
    if (PageControl1->currentIndex() == 0 && target != 0 && (!Query->isActive() || Query->isEmpty())) {
        ShowWarningFor(this, QStringLiteral("没有车辆纪录，不能改变页面"));
        return false;
    }
    return true;
}

bool TCarForm::ShowPage(int index)
{
    if (index == PageControl1->currentIndex())
        return true;
    // CanChangePage decides first; when it returns false the current page stays.
    if (!PageControl1->CanChangePage(index))
        return false;
    PageControl1->setCurrentIndex(index);
    return true;
}

void TCarForm::PageControl1Change()
{
    const QList<CarPage *> pages = Pages();
    // The page being left keeps its find-line text. m_shownPage still holds the previous index
    // here, so it must be read before it is updated.
    if (CarPage *left = pages.value(m_shownPage))
        left->FindText = FindLine->text();
    m_shownPage = PageControl1->currentIndex();
    CarPage *page = CurrentPage();
    // The form's commands and navigation are pointed at the page's query before the toolbar is
    // reassigned.
    CurrentQuery = page->PageQuery();
    NavDataSet = page->PageQuery();
    assignToolBar(page);
    // The other-commands button works only on the vehicle page, with add allowed and the vehicle
    // query browsing.
    Button_Other->setEnabled(isVehiclePage(page) && button_add->isEnabled() && DS->isBrowse());
    // A page with no find text of its own shows the bare caption.
    FindLine->setText(page->FindText.isEmpty() ? FindLineCaption : page->FindText);
    UpdateLeftPanel();
    // A detail page loads the current vehicle's rows on every switch to it.
    if (!isVehiclePage(page))
        page->ShowVehicle(*Query);
    UpdateVerifyButton();
    UpdateDossierButton();
}

void TCarForm::UpdateVerifyButton()
{
    CarPage *page = CurrentPage();
    // An empty caption means the page has no verify command: the button keeps its last text but
    // stays disabled. A page may waive the verify right, and the command is off while that page
    // edits.
    const QString caption = page->VerifyCaption();
    if (!caption.isEmpty())
        button_check->setText(caption);
    const bool allowed = !page->VerifyNeedsRight() || Rights.verify;
    button_check->setEnabled(!caption.isEmpty() && allowed && !page->IsEditing());
}

void TCarForm::UpdateDossierButton()
{
    bool editing = false;
    for (const CarPage *page : Pages())
        editing = editing || page->IsEditing();
    // The dossier needs the print right, no edit on any page, and a current vehicle.
    button_dossier->setEnabled(Rights.print && !editing && Query->isActive() && !Query->isEmpty());
}

// ---- Showing and keys --------------------------------------------------------------------------

void TCarForm::setUpNumbering()
{
    // The numbering switch is read on every show and decides both the new-record values and the
    // vehicle page's numbering boxes.
    m_numbersGenerated = ReadSwitch(QStringLiteral("车辆编号"));
    Query->InsertData = CarFields::NewRecordData(m_numbersGenerated);
    m_vehiclePage->SetNumbering(m_numbersGenerated);
}

void TCarForm::FormShow()
{
    RunCommand([this] { setUpNumbering(); });
    Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    // The sort order is asked before the first list; cancelled, the list asks it again.
    RunCommand([this] { AskSort(); });
    // The base show runs after the sort is asked and the insert and edit data are set, so its
    // first list uses them.
    TQXTreeListForm::FormShow();
    // Detail pages receive the form's query and data source setup only after the base show.
    for (const auto &page : m_detailPages) {
        SetupQuery(*page->PageQuery());
        SetupDataSource(*page->PageSource());
    }
    button_check->setVisible(true);
    // The page control is hooked and m_shown set before the final call, which gives the first page
    // the toolbar; from then on tab changes run PageControl1Change.
    PageControl1->Hook();
    m_shown = true;
    RunCommand([this] { PageControl1Change(); });
}

bool TCarForm::FormKeyDown(QKeyEvent *event)
{
    // F2, with no modifier other than the keypad, clicks the dossier button when it is enabled.
    // The key is consumed even when the button is disabled, so the base form never handles it.
    if (event->key() == Qt::Key_F2 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (button_dossier->isEnabled())
            button_dossier->click();
        return true;
    }
    // Ctrl plus a page's key switches to that page, subject to ShowPage's checks; other keys go to
    // the base form.
    if (event->modifiers() == Qt::ControlModifier) {
        const QList<CarPage *> pages = Pages();
        for (qsizetype index = 0; index < pages.size(); ++index) {
            if (pages.at(index)->Key() == event->key()) {
                ShowPage(int(index));
                return true;
            }
        }
    }
    return TQXTreeListForm::FormKeyDown(event);
}

// ---- State ----------------------------------------------------------------------------------

void TCarForm::DSStateChange(TQXDataset::State state)
{
    TQXTreeListForm::DSStateChange(state);
    // The other-commands button follows the same rule as in PageControl1Change, rechecked on every
    // vehicle state change.
    Button_Other->setEnabled(isVehiclePage(CurrentPage()) && button_add->isEnabled() && DS->isBrowse());
    UpdateLeftPanel();
    UpdateDossierButton();
}

void TCarForm::QueryAfterScroll()
{
    CarPage *page = CurrentPage();
    // Only a detail page needs to follow the vehicle; the vehicle page shows the query itself.
    if (!isVehiclePage(page))
        page->ShowVehicle(*Query);
}

void TCarForm::AfterListLoaded()
{
    // After a list load, the current detail page, the left panel and the dossier button all follow
    // the new vehicle rows.
    QueryAfterScroll();
    UpdateLeftPanel();
    UpdateDossierButton();
}

// ---- Commands --------------------------------------------------------------------------------

void TCarForm::button_addClick()
{
    // On the vehicle page, add goes through the tree list form. On a detail page the page handles
    // it; if the page returns false, TQXDForm's add runs instead, skipping the tree list form's
    // own.
    if (isVehiclePage(CurrentPage()))
        TQXTreeListForm::button_addClick();
    else if (!CurrentPage()->Add())
        TQXDForm::button_addClick();
}

void TCarForm::button_editClick()
{
    if (!isVehiclePage(CurrentPage())) {
        if (!CurrentPage()->Edit())
            TQXDForm::button_editClick();
        return;
    }
    // Editing a vehicle needs a selected node and gives the same warning as add.
    if (!SelectedNode()) {
        ShowWarning(AddNoNode);
        return;
    }
    TQXTreeListForm::button_editClick();
}

void TCarForm::button_findClick()
{
    CarPage *page = CurrentPage();
    // The dialog keeps the conditions of its last search while it serves the same page.
    const bool samePage = m_findPage == page;
    // On the vehicle page the dialog is reloaded with the vehicle fields only after another page
    // used it. BaseSQL is cleared before the tree list form's find runs.
    if (isVehiclePage(page)) {
        if (!samePage) {
            FindFormDialog->SetFieldsData(Query->FieldsData);
            FindFormDialog->Caption = QStringLiteral("车辆资料");
        }
        m_findPage = page;
        FindFormDialog->BaseSQL.clear();
        TQXTreeListForm::button_findClick();
        page->FindText = FindLine->text();
        return;
    }
    if (!page->Findable())
        return;
    // A detail page sets the dialog up for itself only when it was not the last page served, so
    // its previous conditions remain.
    if (!samePage)
        page->FindSetup(*FindFormDialog);
    m_findPage = page;
    if (!FindFormDialog->Execute())
        return;
    // Choosing all data gives an empty condition; otherwise the joined conditions are wrapped in
    // parentheses before the page applies them.
    const QString condition = FindFormDialog->AllData()
                                  ? QString()
                                  : QStringLiteral("(") + FindFormDialog->Conditions().join(QString()) + QLatin1Char(')');
    FindLine->setText(FindLineCaption + FindFormDialog->ConditionText());
    page->FindText = FindLine->text();
    page->ApplyFind(condition);
}

void TCarForm::button_printClick()
{
    CarPage *page = CurrentPage();
    // The vehicle page prints through the tree list form, which ends in PrintList; a detail page
    // prints only if it offers printing.
    if (isVehiclePage(page))
        TQXTreeListForm::button_printClick();
    else if (page->Printable())
        page->Print();
}

void TCarForm::button_checkClick()
{
    CarPage *page = CurrentPage();
    // Pages without a verify caption ignore the command. After a verify the button is refreshed,
    // since the verify may change the page's state.
    if (page->VerifyCaption().isEmpty())
        return;
    page->Verify();
    UpdateVerifyButton();
}

void TCarForm::button_dossierClick()
{
    const auto field = [this](const char *name) { return Query->fieldByName(QLatin1String(name)).asText(); };
    VehicleDossierSubject subject;
    // Vehicle fields are filled only with a current vehicle, and the node name and node statement
    // only with a selected node; otherwise they keep their defaults.
    if (Query->isActive() && !Query->isEmpty()) {
        subject.carRecordId = field("CAR_RECORD_ID");
        subject.plate = field("CAR_ID");
        subject.model = field("CAR_NAME");
    }
    if (SelectedNode()) {
        subject.nodeName = SelectedName();
        subject.nodeVehicles = ListStatement({TreeCondition()});
    }
    RunVehicleDossier(subject, this);
}

void TCarForm::PrintList()
{
    PrintCarList(*Query, this);
}

int TCarForm::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    // The current page gets the first chance at the field. Otherwise the shared pickers are chosen
    // by field name, and unknown fields keep the value as typed.
    if (CurrentPage()->FindPopup(value, result, fieldName))
        return 0;
    if (fieldName == QLatin1String("CAR_DRIVER_EMPLOYEE") || fieldName == QLatin1String("EMPLOYEE_NAME"))
        PickEmployeeForFind(*m_vehiclePage->EmployeePicker(), value, result);
    else if (fieldName == QLatin1String("CAR_TYPE_NAME"))
        PickCarTypeForFind(*m_vehiclePage->CarTypePicker(), value, result);
    else if (fieldName == QLatin1String("COMPANY_NAME"))
        PickDeptForFind(*m_vehiclePage->DeptPicker(), QString(), value, result);
    else if (fieldName == QLatin1String("CAR_STATUS"))
        PickListForFind(QStringLiteral("QX_CAR_STATUS_TABLE"), value, result, FindFormDialog->window());
    return 0;
}

TTreePickDialog *TCarForm::CreateMovePicker()
{
    // Moving vehicles picks the target category with the vehicle page's category picker.
    return m_vehiclePage->CarTypePicker();
}

QString TCarForm::DeleteRefusal()
{
    // One count runs per table, in DeleteRefusals order, and the first nonzero count returns its
    // message. A vehicle with both pictures and repairs therefore reports the pictures. With no
    // references the result is an empty string.
    const QString key = Query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText();
    for (const auto &refusal : DeleteRefusals) {
        const double count = GetNumberValue(MainDatabaseName, QStringLiteral("SELECT COUNT(CAR_RECORD_ID) FROM %1 WHERE CAR_RECORD_ID = ")
                                                                  .arg(QLatin1String(refusal.table))
                                                              + sqlText(key));
        if (count > 0)
            return QString::fromUtf8(refusal.message);
    }
    return QString();
}
