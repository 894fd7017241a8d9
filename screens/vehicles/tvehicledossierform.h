#pragma once

#include "vehicledossierrange.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// What the dossier command is asked for: the dates, which vehicles, and how it is given.
struct VehicleDossierRequest
{
    enum class Output { Preview, Pdf };

    VehicleDossierRange range;
    bool wholeNode = false;  // every vehicle under the node selected in the tree
    Output output = Output::Preview;
};

// The dossier's choices ("车辆档案"): every date or a range from - to, the current vehicle
// or every vehicle of the selected category or department with its sub-nodes, and
// "预览[F3]" (the current vehicle only) or "保存PDF". Returns the request; the command acts.
class TVehicleDossierForm final : public QDialog
{
    Q_OBJECT

public:
    // `vehicle`: the current vehicle as shown; `node`: the selected node's name, empty when
    // no node can be chosen (the whole-node choice is then not offered).
    TVehicleDossierForm(const QString &vehicle, const QString &node, QWidget *parent = nullptr);

    QCheckBox *AllDates = nullptr;
    QDateEdit *FromDate = nullptr;
    QDateEdit *ToDate = nullptr;
    QRadioButton *OneVehicle = nullptr;
    QRadioButton *WholeNode = nullptr;
    QPushButton *PreviewButton = nullptr;
    QPushButton *PdfButton = nullptr;
    QPushButton *CloseButton = nullptr;

    VehicleDossierRequest Request() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(VehicleDossierRequest::Output output);
    void updateControls();

    VehicleDossierRequest::Output m_output = VehicleDossierRequest::Output::Preview;
};
