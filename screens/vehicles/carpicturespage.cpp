/*
 * Builds and drives the vehicle screen's pictures page. It holds a query over the current
 * vehicle's picture rows, a title grid under the screen's vehicle list, and an image area that
 * shows the current row's stored file. ShowVehicle reopens the query for the screen's current
 * vehicle and then calls LoadPicture, and every later scroll loads again. The export flag that
 * each load sets drives the screen's shared verify and add buttons through followExport, which
 * acts only while this page is current.
 */
#include "carpicturespage.h"

#include "appvalues.h"
#include "attachmentstore.h"
#include "carattachmentfields.h"
#include "messageservice.h"
#include "picturearea.h"
#include "picturefile.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tcarform.h"
#include "teditpictureform.h"
#include "tpictureform.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxdbgrid.h"
#include "tqxpagecontrol.h"
#include "tqxquery.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text for the screen's shared verify button; VerifyCaption returns it only while a picture can be
// exported.
const QString ExportCaption = QStringLiteral("取图片");

// Vehicle columns shown read-only in the page header, each as a label followed by its box.
const struct
{
    const char *field;
    const char *caption;
} HeaderFields[] = {
    {"CAR_ORDER_ID", "车辆编号"}, {"CAR_ID", "车辆牌号"}, {"CAR_NAME", "型号规格"}, {"CAR_TYPE_NAME", "车辆类别"},
};

} // namespace

CarPicturesPage::CarPicturesPage(TCarForm &screen) : m_screen(screen)
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("TabSheetPicture"));
    m_query = new TQXQuery(m_widget);
    m_query->setObjectName(QStringLiteral("QyImage"));
    m_query->setDatabaseName(MainDatabaseName);
    m_source = new TQXDataSource(m_widget);
    m_source->setObjectName(QStringLiteral("DSImage"));
    m_source->setDataSet(m_query);
    m_source->ActiveColor = true;
    // The store sits in the data directory; RemoveLeftovers runs on it once, when the page is
    // built.
    m_store = std::make_unique<AttachmentStore>(App().DataDir);
    m_store->RemoveLeftovers();

    CarAttachmentFields::SetUpPictures(*m_query);
    TQXQuery *vehicles = screen.Query;
    // New rows take CAR_RECORD_ID from the screen's vehicle query and get a generated 12-wide
    // CAR_PICTURE_ID with prefix B. Their ORDER_ID is scoped to one vehicle by Add.
    m_query->InsertData = TInsertDataArray{
        TInsertData{.FieldName = QStringLiteral("CAR_RECORD_ID"), .Caption = QStringLiteral("CAR_RECORD_ID"),
                    .Value = QStringLiteral("CAR_RECORD_ID"), .DataSet = vehicles, .Kind = QStringLiteral("B")},
        TInsertData{.FieldName = QStringLiteral("CAR_PICTURE_ID"), .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("Y"), .Prefix = QStringLiteral("B")},
        TInsertData{.FieldName = QStringLiteral("ORDER_ID"), .Caption = QStringLiteral("序号"), .Width = 0,
                    .Kind = QStringLiteral("C")},
    };
    layOut();

    // Reopening the query in ShowVehicle also scrolls it; m_opening stops those scrolls from
    // loading, and ShowVehicle loads once after OpenQuery instead.
    m_query->AfterScroll = [this] {
        if (!m_opening)
            LoadPicture();
    };
    // The key is read before the delete because the row is gone by AfterDelete, which then removes
    // that stored file and shows whichever row is now current.
    m_query->BeforeDelete = [this] { m_deletedKey = m_query->fieldByName(QStringLiteral("CAR_PICTURE_ID")).asText(); };
    m_query->AfterDelete = [this] {
        m_store->Remove(m_deletedKey);
        LoadPicture();
    };
    QObject::connect(m_query, &TQXDataset::stateChanged, m_widget, [this] { followExport(); });
    QObject::connect(m_screen.PageControl1, &QTabWidget::currentChanged, m_widget, [this] { showLeftList(); });
}

// Callbacks and connections into this page are cut first, so nothing calls back into it while it
// is being destroyed.
CarPicturesPage::~CarPicturesPage()
{
    m_query->AfterScroll = nullptr;
    m_query->AfterDelete = nullptr;
    QObject::disconnect(m_query, nullptr, m_widget, nullptr);
    QObject::disconnect(m_screen.PageControl1, nullptr, m_widget, nullptr);
    // The list on the left belongs to the screen's panel, not to the page's widget.
    delete DBGridPicture;
    delete PictureListCaption;
}

int CarPicturesPage::Key() const
{
    return Qt::Key_B;
}

void CarPicturesPage::layOut()
{
    auto *header = new QWidget(m_widget);
    header->setObjectName(QStringLiteral("PictureCarHeader"));
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(4, 2, 4, 2);
    // Each header field takes two grid columns, label at 2n and box at 2n+1, so the four fields
    // fill columns 0 to 7 of row 0.
    int slot = 0;
    for (const auto &field : HeaderFields) {
        // Bound to the screen's source, not the picture query, and kept out of the focus chain.
        auto *box = new TQXDBEdit(m_screen.DS, QLatin1String(field.field), header);
        box->setObjectName(QStringLiteral("PictureCar_") + QLatin1String(field.field));
        SetTag(box, 3);
        box->setFocusPolicy(Qt::NoFocus);
        headerGrid->addWidget(new QLabel(QString::fromUtf8(field.caption), header), 0, 2 * slot);
        headerGrid->addWidget(box, 0, 2 * slot + 1);
        ++slot;
    }

    auto *frame = new QFrame(m_widget);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    Image1 = new PictureArea(frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    frameLayout->addWidget(Image1);
    QObject::connect(Image1, &PictureArea::doubleClicked, m_widget,
                     [this] { RecordCommands::Run(&m_screen, [this] { image1DblClick(); }); });

    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(header);
    // Stretch 1 gives the image frame all height the header does not use.
    layout->addWidget(frame, 1);

    // Under the vehicle list on the left, shown only while this page shows.
    PictureListCaption = new QLabel(QStringLiteral("车辆图片"), m_screen.TreePanel);
    PictureListCaption->setObjectName(QStringLiteral("PictureListCaption"));
    PictureListCaption->setAlignment(Qt::AlignCenter);
    DBGridPicture = new TQXDBGrid(m_screen.TreePanel);
    DBGridPicture->setObjectName(QStringLiteral("DBGridPicture"));
    // The grid uses the query's column definitions and the page's source, so it lists the rows the
    // picture query holds.
    DBGridPicture->SetFieldsData(m_query->FieldsData);
    DBGridPicture->setDataSource(m_source);
    DBGridPicture->horizontalHeader()->hide();
    DBGridPicture->horizontalHeader()->setStretchLastSection(true);
    DBGridPicture->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGridPicture->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_screen.TreePanel->layout()->addWidget(PictureListCaption);
    m_screen.TreePanel->layout()->addWidget(DBGridPicture);
    PictureListCaption->hide();
    DBGridPicture->hide();
}

void CarPicturesPage::showLeftList()
{
    // Runs on every tab change and on every ShowVehicle.
    const bool shown = m_screen.CurrentPage() == this;
    PictureListCaption->setVisible(shown);
    DBGridPicture->setVisible(shown);
}

bool CarPicturesPage::hasVehicle() const
{
    return m_screen.Query->isActive() && !m_screen.Query->isEmpty();
}

QString CarPicturesPage::vehicleKey() const
{
    return hasVehicle() ? m_screen.Query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText() : QString();
}

void CarPicturesPage::ShowVehicle(TQXQuery &vehicles)
{
    Q_UNUSED(vehicles);
    showLeftList();
    const QString vehicle = vehicleKey();
    // If the open rows already belong to this vehicle the query is kept. Only the export flag is
    // refreshed, from the shown image or else from a non-empty CAR_PICTURE name.
    if (m_query->isActive() && !m_query->isEmpty() && m_query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText() == vehicle) {
        m_exportEnabled = Image1->HasPicture() || !m_query->fieldByName(QStringLiteral("CAR_PICTURE")).asText().isEmpty();
        followExport();
        return;
    }
    m_opening = true;
    // The guard clears m_opening on every exit, including an exception while opening.
    const auto cleared = qScopeGuard([this] { m_opening = false; });
    m_query->CloseQuery();
    m_query->setSql(QStringLiteral("SELECT  *  FROM  QX_CAR_PICTURE_TABLE WHERE CAR_RECORD_ID = ") + sqlText(vehicle)
                    + QStringLiteral(" ORDER BY ORDER_ID"));
    m_query->OpenQuery();
    LoadPicture();
}

void CarPicturesPage::LoadPicture()
{
    const bool listed = m_query->isActive() && !m_query->isEmpty();
    const QString key = listed ? m_query->fieldByName(QStringLiteral("CAR_PICTURE_ID")).asText() : QString();
    // A row without a stored file hides the image and turns export off without any warning.
    if (!m_store->Exists(key)) {
        Image1->HidePicture();
        m_exportEnabled = false;
        followExport();
        return;
    }
    QImage picture;
    // NoDecoder keeps export on because the file exists and Verify can still copy it out; Failed
    // turns export off and warns.
    switch (::LoadPicture(m_store->StoredPath(key), m_query->fieldByName(QStringLiteral("CAR_PICTURE")).asText(), picture)) {
    case PictureLoad::Loaded:
        Image1->ShowPicture(picture);
        m_exportEnabled = true;
        break;
    case PictureLoad::NoDecoder:
        Image1->HidePicture();
        m_exportEnabled = true;
        break;
    case PictureLoad::Failed:
        Image1->HidePicture();
        m_exportEnabled = false;
        followExport();
        ShowWarningFor(&m_screen, QStringLiteral("图形文件装载过程发生错误"));
        return;
    }
    followExport();
}

void CarPicturesPage::followExport()
{
    // The verify and add buttons belong to the screen and are shared with the other pages, so only
    // the current page sets them.
    if (m_screen.CurrentPage() != this)
        return;
    m_screen.button_check->setText(ExportCaption);
    // Export stays off while a row is being added or edited.
    m_screen.button_check->setEnabled(m_exportEnabled && !m_query->isEditing());
    // Adding needs a vehicle whose pictures are listed (the state: while the query opens it
    // does not count as active yet).
    if (m_query->state() == TQXDataset::State::Inactive)
        m_screen.button_add->setEnabled(false);
}

QString CarPicturesPage::VerifyCaption() const
{
    return m_exportEnabled ? ExportCaption : QString();
}

bool CarPicturesPage::Add()
{
    // Without a vehicle, or with the picture query closed, nothing is added; the result is true
    // either way.
    if (!hasVehicle() || !m_query->isActive())
        return true;
    // Each vehicle's pictures are numbered 1, 2, 3 ... of their own.
    for (TInsertData &entry : m_query->InsertData) {
        // Set again on every Add, since the current vehicle can change between adds.
        if (entry.FieldName == QLatin1String("ORDER_ID"))
            entry.Where = QStringLiteral("CAR_RECORD_ID = ") + sqlText(vehicleKey());
    }
    // The row is appended before the dialog opens, so the dialog fills it in place.
    m_query->AppendRecord();
    runDialog();
    return true;
}

bool CarPicturesPage::Edit()
{
    if (!m_query->isActive() || m_query->isEmpty())
        return true;
    m_query->EditRecord();
    runDialog();
    return true;
}

void CarPicturesPage::runDialog()
{
    TEditPictureForm dialog(&m_screen, *Image1, *m_query, *m_store);
    dialog.exec();
    // Anything the dialog left unposted is cancelled, so the query is out of edit or insert once
    // this returns.
    if (m_query->isEditing())
        m_query->CancelRecord();
    // The image area follows the current record again (a pick shown and then closed).
    LoadPicture();
}

void CarPicturesPage::Verify()
{
    if (!hasVehicle() || !m_query->isActive() || m_query->isEmpty())
        return;
    const QString name = m_query->fieldByName(QStringLiteral("CAR_PICTURE")).asText();
    // The row's CAR_PICTURE name, made safe for a file name, is the default target; an empty
    // answer ends the export silently.
    const QString target = MessageService::current().saveFileName(QString(), QString(), &m_screen, AttachmentStore::SafeName(name));
    if (target.isEmpty())
        return;
    const QString key = m_query->fieldByName(QStringLiteral("CAR_PICTURE_ID")).asText();
    // Existence is checked only after a target was chosen.
    if (!m_store->Exists(key)) {
        ShowWarningFor(&m_screen, QLatin1Char('"') + name + QLatin1Char('"') + QStringLiteral("图片文件不存在"));
        return;
    }
    if (AttachmentStore::Copy(m_store->StoredPath(key), target) == AttachmentStore::Outcome::Done)
        ShowWarningFor(&m_screen, QStringLiteral("图片成功导出到：") + target);
    else
        ShowWarningFor(&m_screen, QStringLiteral("图片成功导出错误"));
}

void CarPicturesPage::image1DblClick()
{
    // Nothing opens when the area shows no picture, as after a NoDecoder or failed load.
    if (!Image1->HasPicture())
        return;
    TPictureForm viewer(Image1->Picture(), &m_screen);
    viewer.exec();
}
