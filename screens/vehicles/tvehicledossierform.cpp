/*
 * Asks which dossier to produce and returns the answer as a VehicleDossierRequest. The dossier can
 * cover all dates or a from–to range, and either the current vehicle or every vehicle under the
 * selected node. The output is a preview or a PDF. updateControls keeps the widgets consistent:
 * the date boxes are usable only when "全部日期" is off, and preview is offered only for a single
 * vehicle. Preview and PDF both go through choose, which checks the range, stores the output kind
 * and accepts. The caller reads Request() after the dialog has been accepted.
 */
#include "tvehicledossierform.h"

#include "appvalues.h"
#include "messageservice.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Date boxes use a calendar popup and show dates as yyyy-MM-dd.
QDateEdit *dateBox(const QDate &date, QWidget *parent)
{
    auto *box = new QDateEdit(date, parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}

} // namespace

TVehicleDossierForm::TVehicleDossierForm(const QString &vehicle, const QString &node, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VehicleDossierForm"));
    setWindowTitle(QStringLiteral("车辆档案"));
    setModal(true);

    auto *dates = new QGroupBox(QStringLiteral("日期范围"), this);
    AllDates = new QCheckBox(QStringLiteral("全部日期"), dates);
    // The dialog starts with every date chosen. The updateControls call at the end of the
    // constructor disables the date boxes to match.
    AllDates->setChecked(true);
    // The range offered: this year up to the program's date.
    const QDate today = WorkingDate();
    // From defaults to January 1 of the working date's year, and To defaults to the working date
    // itself.
    FromDate = dateBox(QDate(today.year(), 1, 1), dates);
    ToDate = dateBox(today, dates);
    auto *dateLayout = new QFormLayout(dates);
    dateLayout->addRow(AllDates);
    dateLayout->addRow(QStringLiteral("起始日期"), FromDate);
    dateLayout->addRow(QStringLiteral("结束日期"), ToDate);

    auto *vehicles = new QGroupBox(QStringLiteral("车辆"), this);
    OneVehicle = new QRadioButton(QStringLiteral("当前车辆：") + vehicle, vehicles);
    OneVehicle->setChecked(true);
    WholeNode = new QRadioButton(QStringLiteral("“") + node + QStringLiteral("”下的全部车辆（每辆车另起一页）"), vehicles);
    // When the node is empty, the whole-node button is hidden and never checked. OneVehicle stays
    // selected, so Request() reports wholeNode false.
    WholeNode->setVisible(!node.isEmpty());
    auto *vehicleLayout = new QVBoxLayout(vehicles);
    vehicleLayout->addWidget(OneVehicle);
    vehicleLayout->addWidget(WholeNode);

    PreviewButton = new QPushButton(QStringLiteral("预览[F3]"), this);
    PdfButton = new QPushButton(QStringLiteral("保存PDF"), this);
    CloseButton = new QPushButton(QStringLiteral("关闭[F4]"), this);
    // Preview is the default button. It is disabled while the whole-node choice is on.
    PreviewButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PreviewButton);
    buttons->addWidget(PdfButton);
    buttons->addWidget(CloseButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addWidget(vehicles);
    layout->addLayout(buttons);

    connect(AllDates, &QCheckBox::toggled, this, [this] { updateControls(); });
    connect(WholeNode, &QRadioButton::toggled, this, [this] { updateControls(); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { choose(VehicleDossierRequest::Output::Preview); });
    connect(PdfButton, &QPushButton::clicked, this, [this] { choose(VehicleDossierRequest::Output::Pdf); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the starting enabled states. Without this call the date boxes would be enabled even
    // though "全部日期" is checked.
    updateControls();
}

void TVehicleDossierForm::updateControls()
{
    FromDate->setEnabled(!AllDates->isChecked());
    ToDate->setEnabled(!AllDates->isChecked());
    // A whole category goes straight into a file: its preview would hold every page at once.
    PreviewButton->setEnabled(!WholeNode->isChecked());
}

void TVehicleDossierForm::choose(VehicleDossierRequest::Output output)
{
    // The range is checked only when it will be used. Equal dates pass, and only a From date after
    // the To date is refused.
    if (!AllDates->isChecked() && FromDate->date() > ToDate->date()) {
        ShowWarningFor(this, QStringLiteral("起始日期不能晚于结束日期"));
        FromDate->setFocus();
        return;
    }
    // Stores which button was pressed so that Request() can report it after exec returns.
    m_output = output;
    accept();
}

VehicleDossierRequest TVehicleDossierForm::Request() const
{
    VehicleDossierRequest request;
    // With every date chosen, the range stays at its default value.
    if (!AllDates->isChecked())
        request.range = VehicleDossierRange{FromDate->date(), ToDate->date()};
    request.wholeNode = WholeNode->isChecked();
    request.output = m_output;
    return request;
}

void TVehicleDossierForm::keyPressEvent(QKeyEvent *event)
{
    // F3 acts only while preview is enabled. Otherwise the key goes on to QDialog.
    if (event->key() == Qt::Key_F3 && PreviewButton->isEnabled()) {
        PreviewButton->click();
        return;
    }
    // F4 clicks the close button, which rejects the dialog.
    if (event->key() == Qt::Key_F4) {
        CloseButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
