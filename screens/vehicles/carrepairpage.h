#pragma once

#include "carpage.h"

#include <QString>

class CarRepairEditor;
class QPushButton;
class TQXNDBGrid;

// The repair page of the vehicle screen ("该车辆维修记录[F]"): the current vehicle's header,
// read-only, then the fields and the grid of its repairs (by repair date) and the button
// "付款资料". A repair added here belongs to the vehicle and takes its department; its
// category is picked (never the root); the employee picker also sets the department.
// Verify ("审核") and reset ("重置") change the status and book the repair's expenditure
// entry for what its payments have not settled (BookRepairVerification).
class CarRepairPage final : public CarPage
{
public:
    explicit CarRepairPage(TCarForm &screen);
    ~CarRepairPage() override;

    QString Caption() const override { return QStringLiteral("该车辆维修记录[F]"); }
    int Key() const override;
    QWidget *Widget() const override { return m_widget; }
    TQXQuery *PageQuery() const override { return m_query; }
    TQXDataSource *PageSource() const override { return m_source; }

    bool Findable() const override { return true; }
    void FindSetup(TFindFormDialog &dialog) override;
    void ApplyFind(const QString &condition) override;
    bool FindPopup(QString &value, QString &result, const QString &fieldName) override;

    QString VerifyCaption() const override { return m_verifyCaption; }
    void Verify() override;

    void ShowVehicle(TQXQuery &vehicles) override;

    bool NumbersGenerated() const { return m_numbersGenerated; }
    CarRepairEditor *Editor = nullptr;
    TQXNDBGrid *DBGrid4 = nullptr;
    QPushButton *SpeedButton2 = nullptr;  // "付款资料"

private:
    void layOut();
    void setUpNumbering();
    void loadList(const QString &vehicle);
    void followCurrentRepair();

    TCarForm &m_screen;
    QWidget *m_widget = nullptr;
    TQXQuery *m_query = nullptr;
    TQXDataSource *m_source = nullptr;
    QString m_findCondition;
    QString m_vehicle;
    QString m_verifyCaption = QStringLiteral("审核");
    bool m_numbersGenerated = false;
};
