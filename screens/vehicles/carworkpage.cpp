/*
 * Builds the work page of the vehicle screen on top of VehicleRecordPage. The constructor
 * configures the shared query and checks for the Page view, creates a CarWorkEditor over them,
 * lays out the boxes, grid and receipts button, and has setUpNumbering run through
 * RecordCommands::Run. The overridden hooks supply the find fields and ask for a sort order, which
 * m_sortTail holds as an ORDER BY tail. FindPopup tries the editor's pickers first, then the work
 * type, place and company lists.
 */
#include "carworkpage.h"

#include "carworkeditor.h"
#include "carworkfields.h"
#include "chooseone.h"
#include "findpopups.h"
#include "programswitches.h"
#include "recordcommands.h"
#include "tcarform.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectdeptform.h"
#include "tselectemployeeform.h"
#include "tselectmoneytypeform.h"
#include "tselectworktypeform.h"

#include <QPushButton>

namespace {

// The work sort chooser; cancelled, `tail` is kept.
void askWorkSort(QString &tail)
{
    // Choices 1 to 3 map onto the tails below, and any other result, such as a cancel, keeps tail
    // as it was. Choice 2 gives " ORDER BY WORK_START_DATE,WORK_ID". Each tail starts with a space
    // so it can be appended to a query, and WORK_ID breaks ties on equal dates.
    const int chosen = ChooseOne(QStringLiteral("排序选择窗口"),
                                 {QStringLiteral("按单据编号排序"), QStringLiteral("按起始日期排序"), QStringLiteral("按结束日期排序")});
    const QString tails[] = {QStringLiteral(" ORDER BY WORK_ID"), QStringLiteral(" ORDER BY WORK_START_DATE,WORK_ID"),
                             QStringLiteral(" ORDER BY WORK_END_DATE,WORK_ID")};
    if (chosen >= 1 && chosen <= 3)
        tail = tails[chosen - 1];
}

} // namespace

CarWorkPage::CarWorkPage(TCarForm &screen)
    : VehicleRecordPage(screen, {.caption = QStringLiteral("该车辆工作任务[E]"), .key = Qt::Key_E, .name = QStringLiteral("Work"),
                                 .table = QStringLiteral("QX_CAR_WORK_TABLE"), .openStatus = CarWorkFields::Open,
                                 .doneStatus = CarWorkFields::Done, .findCaption = QStringLiteral("车辆工作任务")})
{
    // The query gets its definitions and checks before the editor is built over it and before
    // layOut creates the bound boxes.
    CarWorkFields::SetUpQuery(*m_query, CarWorkFields::View::Page);
    CarWorkFields::SetUpChecks(*m_query, CarWorkFields::View::Page);
    Editor = new CarWorkEditor(*m_query, m_source, &screen);
    layOut();
    RecordCommands::Run(&screen, [this] { setUpNumbering(); });
    followRecords();
}

CarWorkPage::~CarWorkPage() = default;

void CarWorkPage::layOut()
{
    QWidget *header = makeHeader();
    CarWorkEditor &e = *Editor;
    CarWorkEditor::Boxes &b = e.Fields;
    QWidget *panel = makePanel();
    // Created in the order Enter and Tab move through them.
    b.WorkId = e.Edit("DBEditWorkId", "WORK_ID", 10, panel);
    b.WorkIdCaption = place(panel, QStringLiteral("工作编号"), b.WorkId);
    b.StartDate = e.Date("DBComboEditStartDate", "WORK_START_DATE", panel);
    b.StartTime = e.Time("DBEditStartTime", "WORK_START_TIME", panel);
    place(panel, QStringLiteral("起始时间"), b.StartDate, b.StartTime);
    b.EndDate = e.Date("DBComboEditEndDate", "WORK_END_DATE", panel);
    b.EndTime = e.Time("DBEditEndTime", "WORK_END_TIME", panel);
    place(panel, QStringLiteral("结束时间"), b.EndDate, b.EndTime);
    b.WorkType = e.Combo("DBComboEditWorkType", "WORK_TYPE_NAME", 20, false, panel);
    place(panel, QStringLiteral("工作类别"), b.WorkType);
    b.Place = e.Combo("DBComboEditPlace", "WORK_PLACE", 20, true, panel);
    place(panel, QStringLiteral("工作地点"), b.Place);
    b.WorkCompany = e.Combo("DBComboEditWorkCompany", "WORK_COMPANY", 50, true, panel);
    place(panel, QStringLiteral("工作单位"), b.WorkCompany);
    b.Content = e.Edit("DBEditContent", "WORK_CONTENT", 50, panel);
    place(panel, QStringLiteral("工作任务"), b.Content);
    b.Man = e.Edit("DBEditMan", "WORK_RELATION_MAN", 20, panel);
    place(panel, QStringLiteral("联系人员"), b.Man);
    b.Phone = e.Edit("DBEditPhone", "WORK_RELATION_PHONE", 20, panel);
    place(panel, QStringLiteral("联系电话"), b.Phone);
    b.Price = e.Number("DBEditPrice", "WORK_PRICE", 12, false, panel);
    place(panel, QStringLiteral("收费单价"), b.Price);
    b.Number = e.Number("DBEditNumber", "WORK_NUMBER", 12, false, panel);
    place(panel, QStringLiteral("工作次数"), b.Number);
    b.Money = e.Number("DBEditMoney", "WORK_MONEY", 12, false, panel);
    place(panel, QStringLiteral("收费金额"), b.Money);
    b.PayMoney = e.Number("DBEditPayMoney", "WORK_PAY_MONEY", 12, true, panel);
    place(panel, QStringLiteral("已收金额"), b.PayMoney);
    b.OweMoney = e.Number("DBEditOweMoney", "WORK_OWE_MONEY", 12, true, panel);
    place(panel, QStringLiteral("未收金额"), b.OweMoney);
    b.Company = e.Combo("DBComboEditWorkDept", "COMPANY_NAME", 40, false, panel);
    place(panel, QStringLiteral("部门名称"), b.Company);
    b.Note = e.Edit("DBEditWorkNote", "NOTE", 160, panel);
    place(panel, QStringLiteral("备注"), b.Note);
    // These three follow-on boxes are assigned before HookPickers is called.
    e.AfterEndDate = b.WorkType;
    e.AfterPlace = b.WorkCompany;
    e.AfterCompany = b.Note;
    e.HookPickers();

    // SYS_CAR3_TABLE is passed along with ApplyRowColours as the cell callback.
    DBGrid3 = makeGrid(QStringLiteral("DBGrid3"), QStringLiteral("SYS_CAR3_TABLE"), &CarWorkFields::ApplyRowColours);
    // The lambda captures this and passes the plate it receives, the screen's rights and the
    // button itself to the editor. The data source keeps a second pointer to the same button.
    SpeedButton3 = makeMoneyButton(QStringLiteral("收款资料"), QStringLiteral("SpeedButton3"),
                                   [this](const QString &plate) { Editor->OpenReceipts(plate, m_screen.Rights, SpeedButton3); });
    m_source->SpeedButton3 = SpeedButton3;
    stack(header, panel, DBGrid3, SpeedButton3);
}

void CarWorkPage::setUpNumbering()
{
    // Record keys get prefix "C", and task numbers come from the WorkNumbering parameter into
    // WORK_ID. m_numbersGenerated is read right after this call.
    setUpInsertData(QStringLiteral("CAR_WORK_ID"), QStringLiteral("C"),
                    {{QStringLiteral("WORK_START_DATE"), QStringLiteral("起始日期")}, {QStringLiteral("WORK_END_DATE"), QStringLiteral("结束日期")}},
                    ParameterName::WorkNumbering, QStringLiteral("WORK_ID"), QStringLiteral("工作编号"));
    Editor->ShowNumbering(m_numbersGenerated);
    // With drawn numbers, the first control is the start date; otherwise it is the WORK_ID box.
    // The cast gives the two pointer types a common type for the conditional.
    m_query->ActiveControl = (m_numbersGenerated ? static_cast<QWidget *>(Editor->Fields.StartDate) : Editor->Fields.WorkId)->objectName();
}

void CarWorkPage::beforeVehicleLoad()
{
    // The sort order is asked once, over an empty list.
    if (!m_sortTail.isEmpty())
        return;
    // The filter compares the column with the quoted literal 'CAR_RECORD_ID' rather than a
    // vehicle's key, so the query opens without the vehicle's tasks before the sort order is
    // asked.
    if (!m_query->isActive()) {
        m_query->setSql(QStringLiteral("SELECT  *  FROM  QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID  = 'CAR_RECORD_ID'"));
        m_query->OpenQuery();
    }
    askWorkSort(m_sortTail);
}

void CarWorkPage::afterFindChosen()
{
    // Asks on every chosen search, with no empty check, so cancelling keeps the earlier order.
    askWorkSort(m_sortTail);
}

TFieldsDataArray CarWorkPage::findFields() const
{
    return CarWorkFields::FindFieldsData(CarWorkFields::View::Page);
}

bool CarWorkPage::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    // Fields the editor does not handle fall through to the lists below. A false return leaves the
    // field to the caller.
    if (Editor->PickForFind(QString(), value, result, fieldName))
        return true;
    if (fieldName == QLatin1String("WORK_TYPE_NAME"))
        PickWorkTypeForFind(*Editor->WorkTypePicker(), QString(), value, result);
    else if (fieldName == QLatin1String("WORK_PLACE"))
        PickListForFind(QStringLiteral("QX_WORK_PLACE_TABLE"), value, result);
    else if (fieldName == QLatin1String("WORK_COMPANY"))
        PickListForFind(QStringLiteral("QX_WORK_COMPANY_TABLE"), value, result);
    else
        return false;
    return true;
}
