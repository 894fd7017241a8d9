#pragma once

#include "carpage.h"

#include <QString>

class CarWorkEditor;
class QPushButton;
class TQXNDBGrid;

// The work page of the vehicle screen ("该车辆工作任务[E]"): the current vehicle's header,
// read-only, then the fields and the grid of its work tasks and the button "收款资料".
// A task added here belongs to the vehicle and takes its department; its category is
// picked (never the root). The list is loaded for each vehicle shown, in the work sort
// order asked the first time (and again at every search). Verify completes the current
// task ("审核") or reopens it ("重置").
class CarWorkPage final : public CarPage
{
public:
    explicit CarWorkPage(TCarForm &screen);
    ~CarWorkPage() override;

    QString Caption() const override { return QStringLiteral("该车辆工作任务[E]"); }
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
    CarWorkEditor *Editor = nullptr;
    TQXNDBGrid *DBGrid3 = nullptr;
    QPushButton *SpeedButton3 = nullptr;  // "收款资料"

private:
    void layOut();
    void setUpNumbering();
    void loadList(const QString &vehicle);
    void followCurrentTask();
    bool shown() const;

    TCarForm &m_screen;
    QWidget *m_widget = nullptr;
    TQXQuery *m_query = nullptr;
    TQXDataSource *m_source = nullptr;
    QString m_findCondition;
    QString m_sortTail;
    QString m_vehicle;
    QString m_verifyCaption = QStringLiteral("审核");
    bool m_numbersGenerated = false;
};
