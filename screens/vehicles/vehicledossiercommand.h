#pragma once

#include <QString>

class QWidget;

// The vehicle whose dossier the vehicle screen's "车辆档案" makes, and the node around it.
struct VehicleDossierSubject
{
    QString carRecordId;  // empty: no vehicle is current
    QString plate;
    QString model;
    QString nodeName;      // the selected category or department; empty: none
    QString nodeVehicles;  // a statement over QX_CAR_TABLE listing that node's vehicles
};

// Asks the dates and vehicles (TVehicleDossierForm), then previews the current vehicle's
// dossier or saves the PDF of it, or of every vehicle of the node behind the progress
// window, whose "停止" ends the work and leaves no file.
void RunVehicleDossier(const VehicleDossierSubject &subject, QWidget *screen);
