/*
 * Shows the documents of the screen's current vehicle and lets the user attach, export and view
 * each document's file. The constructor builds the document query and its data source, sets up the
 * row values and save hooks, then lays out the vehicle header, the document fields and the grid.
 * ShowVehicle and ApplyFind both go through loadList, which rebuilds the statement from the
 * vehicle key and the stored find condition. File actions reach AttachmentStore: attach only
 * stages a file, and the AfterPost hook commits it under the saved row's FILE_RECORD_ID.
 * AfterCancel discards the staged file, and AfterDelete removes a deleted row's file.
 */
#include "carfilespage.h"

#include "appvalues.h"
#include "attachmentstore.h"
#include "boundcontrols.h"
#include "carattachmentfields.h"
#include "chooseone.h"
#include "datepicking.h"
#include "messageservice.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tcarform.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxdbmemo.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The vehicle key is appended to this text directly, so it must end with the comparison.
const QString ListHead = QStringLiteral("SELECT  *  FROM  QX_CAR_FILE_TABLE WHERE CAR_RECORD_ID  = ");

// Each entry becomes one caption and one read-only box in the vehicle header, in this order.
const struct
{
    const char *field;
    const char *caption;
} HeaderFields[] = {
    {"CAR_ORDER_ID", "车辆编号"},  {"CAR_ID", "车辆牌号"},           {"CAR_NAME", "型号规格"},     {"CAR_TYPE_NAME", "车辆类别"},
    {"CAR_STATUS", "车辆状态"},    {"CAR_DRIVER_EMPLOYEE", "驾驶员"}, {"COMPANY_NAME", "所属部门"}, {"CAR_BUY_DATE", "购置日期"},
};

// A row has a stored file only when this field is not empty; the delete hook and the file button
// both test it.
const QString FileName = QStringLiteral("FILE_SAVE_NAME");
// Key of a document row; the stored file is committed, found and removed under this value.
const QString RecordKey = QStringLiteral("FILE_RECORD_ID");

} // namespace

CarFilesPage::CarFilesPage(TCarForm &screen) : m_screen(screen)
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("TabSheetFile"));
    m_query = new TQXQuery(m_widget);
    m_query->setObjectName(QStringLiteral("QyFileMaster"));
    m_query->setDatabaseName(MainDatabaseName);
    m_source = new TQXDataSource(m_widget);
    m_source->setObjectName(QStringLiteral("DSFileMaster"));
    m_source->setDataSet(m_query);
    m_source->ActiveColor = true;
    m_store = std::make_unique<AttachmentStore>(App().DataDir);

    // Must run before layOut, because layOut gives the grid the field definitions this call puts
    // on the query.
    CarAttachmentFields::SetUpDocuments(*m_query);
    setUpRecords();
    layOut();
    // Runs after layOut, because DBEditTitle is created there.
    m_query->ActiveControl = DBEditTitle->objectName();
    // Runs after the data source's own switching: the button serves browse and edit.
    QObject::connect(m_query, &TQXDataset::stateChanged, m_widget, [this] { enableFileButton(); });
}

CarFilesPage::~CarFilesPage()
{
    // Clears the hooks and the connection, which capture this, so none of them runs once the page
    // is gone.
    m_query->AfterPost = nullptr;
    m_query->AfterCancel = nullptr;
    m_query->AfterDelete = nullptr;
    QObject::disconnect(m_query, nullptr, m_widget, nullptr);
}

int CarFilesPage::Key() const
{
    return Qt::Key_D;
}

void CarFilesPage::setUpRecords()
{
    TQXQuery *vehicles = m_screen.Query;
    // Values a new document takes: the vehicle's CAR_RECORD_ID, with the vehicle query given as
    // its data set; the creating user; the working date as both create and save date; and a
    // 12-character record key with prefix "B".
    m_query->InsertData = TInsertDataArray{
        TInsertData{.FieldName = QStringLiteral("CAR_RECORD_ID"), .Caption = QStringLiteral("CAR_RECORD_ID"),
                    .Value = QStringLiteral("CAR_RECORD_ID"), .DataSet = vehicles, .Kind = QStringLiteral("B")},
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"), .Value = App().UserName,
                    .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData{.FieldName = RecordKey, .Caption = QStringLiteral("纪录编号"), .Width = 12, .Kind = QStringLiteral("T"),
                    .Prefix = QStringLiteral("B")},
        TInsertData::workingDate(QStringLiteral("SAVE_DATE"), QStringLiteral("保存日期")),
    };
    // On every edit, the editing user and the working date are written.
    m_query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    // The staged file becomes the document's file once the row is stored, under the key it
    // was stored with; a cancel throws it away.
    m_query->AfterPost = [this] {
        // Nothing happens when no file is staged, so saving a document without a new file keeps
        // its stored file. If the commit fails, the staged copy is discarded and the saved row
        // stays as it is.
        if (m_store->HasStaged() && !m_store->Commit(m_query->fieldByName(RecordKey).asText())) {
            m_store->Discard();
            ShowErrorFor(&m_screen, QStringLiteral("附件保存过程发生错误"));
        }
    };
    m_query->AfterCancel = [this] { m_store->Discard(); };
    m_query->BeforeDelete = [this] {
        // The key is read before the row goes away, and it is kept only when the row named a file.
        // A row without a file leaves the key empty, so AfterDelete removes nothing.
        m_deletedKey = m_query->fieldByName(FileName).asText().isEmpty() ? QString() : m_query->fieldByName(RecordKey).asText();
    };
    m_query->AfterDelete = [this] {
        if (!m_deletedKey.isEmpty())
            m_store->Remove(m_deletedKey);
    };
}

void CarFilesPage::layOut()
{
    auto *header = new QWidget(m_widget);
    header->setObjectName(QStringLiteral("FileCarHeader"));
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(4, 2, 4, 2);
    // With four pairs to a row, slot 5 goes to row 1, caption column 2 and box column 3; the eight
    // fields fill two rows.
    int slot = 0;
    for (const auto &field : HeaderFields) {
        // The header boxes are bound to the screen's vehicle data source, not the document source,
        // and they take no focus.
        auto *box = new TQXDBEdit(m_screen.DS, QLatin1String(field.field), header);
        box->setObjectName(QStringLiteral("FileCar_") + QLatin1String(field.field));
        SetTag(box, 3);
        box->setFocusPolicy(Qt::NoFocus);
        headerGrid->addWidget(new QLabel(QString::fromUtf8(field.caption), header), slot / 4, 2 * (slot % 4));
        headerGrid->addWidget(box, slot / 4, 2 * (slot % 4) + 1);
        ++slot;
    }

    auto *panel = new QWidget(m_widget);
    panel->setObjectName(QStringLiteral("FileFieldsPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    DBEditTitle = new TQXDBEdit(m_source, QStringLiteral("FILE_TITLE_NAME"), panel);
    DBEditTitle->setObjectName(QStringLiteral("DBEditTitle"));
    DBEditTitle->setMaxLength(160);
    DBComboEditFile = new TQXDBComboEdit(m_source, FileName, panel);
    DBComboEditFile->setObjectName(QStringLiteral("DBComboEditFile"));
    DBComboEditFile->setButtonWidth(19);
    DBComboEditFile->setDirectInput(false);
    // The name comes from the attached file only.
    SetTag(DBComboEditFile, 2);
    DBComboEditDate = new TQXDBComboEdit(m_source, QStringLiteral("SAVE_DATE"), panel);
    DBComboEditDate->setObjectName(QStringLiteral("DBComboEditDate"));
    DBComboEditDate->setEditType(etDate);
    DBComboEditDate->setMaxLength(10);
    DBComboEditDate->setButtonWidth(19);
    DBMemoNote = new TQXDBMemo(m_source, QStringLiteral("NOTE"), panel);
    DBMemoNote->setObjectName(QStringLiteral("DBMemoNote"));
    DBMemoNote->setFixedHeight(48);
    grid->addWidget(new QLabel(QStringLiteral("文档题目"), panel), 0, 0);
    grid->addWidget(DBEditTitle, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("文档名称"), panel), 1, 0);
    grid->addWidget(DBComboEditFile, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("保存日期"), panel), 1, 2);
    grid->addWidget(DBComboEditDate, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备注"), panel), 2, 0, Qt::AlignTop);
    grid->addWidget(DBMemoNote, 2, 1, 1, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 1);

    // Both buttons and the grid double-click run their action through RecordCommands::Run with the
    // screen.
    QObject::connect(DBComboEditFile, &TQXComboEdit::buttonClicked, m_widget,
                     [this] { RecordCommands::Run(&m_screen, [this] { FileButtonClick(); }); });
    QObject::connect(DBComboEditDate, &TQXComboEdit::buttonClicked, m_widget, [this] {
        RecordCommands::Run(&m_screen, [this] {
            // Focus moves on to the note only when a date was actually picked.
            if (pickSaveDate())
                DBMemoNote->setFocus();
        });
    });
    // The same picker serves the date box through PickOnEmptyEnter, so it also applies only while
    // editing.
    PickOnEmptyEnter(DBComboEditDate, *m_query, &m_screen, [this] { return pickSaveDate(); });

    DBGrid2 = new TQXNDBGrid(m_widget);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetFieldsData(m_query->FieldsData);
    DBGrid2->setDataSource(m_source);
    DBGrid2->SetLayoutOwner(QStringLiteral("CarForm"), App().UserID, QStringLiteral("SYS_CAR2_TABLE"));
    DBGrid2->OrderByFieldsData = true;
    QObject::connect(DBGrid2, &QAbstractItemView::doubleClicked, m_widget,
                     [this] { RecordCommands::Run(&m_screen, [this] { DBGrid2DblClick(); }); });

    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(header);
    layout->addWidget(panel);
    layout->addWidget(DBGrid2, 1);
}

void CarFilesPage::enableFileButton()
{
    // The button stays enabled in every state: it attaches a file while editing and exports or
    // views the file while browsing.
    DBComboEditFile->setButtonEnabled(true);
}

bool CarFilesPage::pickSaveDate()
{
    // Outside add or edit, the date cannot be written, so false is returned and no picker opens.
    if (!m_query->isEditing())
        return false;
    // The box's current text is passed to PickDateInto together with the SAVE_DATE field.
    return PickDateInto(*m_query, QStringLiteral("SAVE_DATE"), DBComboEditDate->text());
}

// ---- List ------------------------------------------------------------------------------------

void CarFilesPage::ShowVehicle(TQXQuery &vehicles)
{
    // The button is re-enabled even when the list is not reloaded.
    enableFileButton();
    // A closed or empty vehicle query gives an empty key, and then the list is loaded for that
    // empty key.
    const QString vehicle = vehicles.isActive() && !vehicles.isEmpty() ? vehicles.fieldByName(QStringLiteral("CAR_RECORD_ID")).asText()
                                                                       : QString();
    // Reloading is skipped when the current document already belongs to the vehicle; for example,
    // vehicle "X" with a current document of vehicle "X" returns here. An empty document list
    // always reloads.
    if (m_query->isActive() && !m_query->isEmpty() && m_query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText() == vehicle)
        return;
    loadList(vehicle);
}

void CarFilesPage::loadList(const QString &vehicle)
{
    // The vehicle is remembered so that ApplyFind can reload the same vehicle's list with a new
    // condition.
    m_vehicle = vehicle;
    QString sql = ListHead + sqlText(vehicle);
    // An empty condition adds nothing; a condition "C" makes the statement ListHead + key + " AND
    // C", which is then ordered by save date and title.
    if (!m_findCondition.isEmpty())
        sql += QStringLiteral(" AND ") + m_findCondition;
    m_query->CloseQuery();
    m_query->setSql(sql + QStringLiteral(" ORDER BY SAVE_DATE,FILE_TITLE_NAME"));
    m_query->OpenQuery();
    enableFileButton();
}

void CarFilesPage::FindSetup(TFindFormDialog &dialog)
{
    dialog.SetFieldsData(CarAttachmentFields::DocumentFieldsData());
    dialog.BaseSQL = QStringLiteral("SELECT  *  FROM  QX_CAR_FILE_TABLE WHERE");
    dialog.Caption = QStringLiteral("车辆相关文档资料");
}

void CarFilesPage::ApplyFind(const QString &condition)
{
    // The condition is kept for later vehicle changes too, until another find replaces it.
    m_findCondition = condition;
    loadList(m_vehicle);
}

// ---- The document file ---------------------------------------------------------------------------

QString CarFilesPage::storedName() const
{
    // A closed or empty document list gives an empty name, which makes the browse actions do
    // nothing.
    return m_query->isActive() && !m_query->isEmpty() ? m_query->fieldByName(FileName).asText() : QString();
}

QString CarFilesPage::missingMessage() const
{
    return QLatin1Char('"') + storedName() + QLatin1Char('"') + QStringLiteral("文件不存在");
}

void CarFilesPage::FileButtonClick()
{
    // While editing, the button only attaches; export and view are offered only for a row that
    // names a file.
    if (m_query->isEditing()) {
        attach();
        return;
    }
    if (storedName().isEmpty())
        return;
    // A choice of 1 exports and 2 views; any other result, such as closing the window, does
    // nothing.
    switch (ChooseOneQuery(QStringLiteral("操作选择窗口"), QStringLiteral("导出文件"), QStringLiteral("浏览文件"))) {
    case 1:
        exportFile();
        break;
    case 2:
        viewFile();
        break;
    default:
        break;
    }
}

void CarFilesPage::DBGrid2DblClick()
{
    if (!m_query->isEditing() && !storedName().isEmpty())
        viewFile();
}

void CarFilesPage::attach()
{
    const QString before = m_query->fieldByName(FileName).asText();
    // The user confirms before an existing file name is replaced; declining leaves the row
    // unchanged.
    if (!before.isEmpty()
        && !AskYesNo(QStringLiteral("以前保存的文件") + QLatin1Char('"') + before + QLatin1Char('"')
                     + QStringLiteral("将被新选的文件替换，是否继续")))
        return;
    const QString file = MessageService::current().openFileName(QString(), QString(), &m_screen);
    if (file.isEmpty())
        return;
    // An empty safe name is treated like choosing no file.
    const QString name = AttachmentStore::SafeName(file);
    if (name.isEmpty()) {
        ShowWarningFor(&m_screen, QStringLiteral("必须选择要保存的文件"));
        return;
    }
    // The file name field is set only after staging succeeds, so a failed stage leaves the row as
    // it was.
    switch (m_store->Stage(file)) {
    case AttachmentStore::Outcome::Done:
        break;
    case AttachmentStore::Outcome::SourceEmpty:
        ShowWarningFor(&m_screen, QStringLiteral("必须选择要保存的文件"));
        return;
    default:
        ShowErrorFor(&m_screen, QStringLiteral("附件保存过程发生错误"));
        return;
    }
    m_query->fieldByName(FileName).setAsText(name);
    DBMemoNote->setFocus();
}

void CarFilesPage::exportFile()
{
    // The save dialog suggests the stored name, made safe.
    const QString target =
        MessageService::current().saveFileName(QString(), QString(), &m_screen, AttachmentStore::SafeName(storedName()));
    if (target.isEmpty())
        return;
    const QString key = m_query->fieldByName(RecordKey).asText();
    // The existence check comes after the target is chosen, so a missing file is reported only
    // after the dialog.
    if (!m_store->Exists(key)) {
        ShowWarningFor(&m_screen, missingMessage());
        return;
    }
    if (AttachmentStore::Copy(m_store->StoredPath(key), target) == AttachmentStore::Outcome::Done)
        ShowWarningFor(&m_screen, QStringLiteral("文件成功导出到：") + target);
    else
        ShowWarningFor(&m_screen, QStringLiteral("文件导出错误"));
}

void CarFilesPage::viewFile()
{
    const QString key = m_query->fieldByName(RecordKey).asText();
    const QString name = AttachmentStore::SafeName(storedName());
    if (!m_store->Exists(key) || name.isEmpty()) {
        ShowWarningFor(&m_screen, missingMessage());
        return;
    }
    // The stored file is copied to the temporary directory under its safe name and opened from
    // there, so the stored file itself is never opened.
    const QString copy = QDir(App().TempDir).filePath(name);
    if (AttachmentStore::Copy(m_store->StoredPath(key), copy) != AttachmentStore::Outcome::Done) {
        ShowWarningFor(&m_screen, QStringLiteral("文件导出错误"));
        return;
    }
    if (!MessageService::current().openWithDefaultApplication(copy, &m_screen))
        ShowWarningFor(&m_screen, QLatin1Char('"') + name + QLatin1Char('"') + QStringLiteral("文件不能打开"));
}
