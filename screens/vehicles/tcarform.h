#pragma once

#include "carpages.h"
#include "tqxtreelistform.h"

#include <QList>
#include <memory>

class CarVehiclePage;
class QToolButton;
class TQXDBGrid;
class TQXPageControl;

// The vehicle register ("车辆资料录入编辑窗口"): the vehicles filed under the node selected
// in a tree of vehicle categories or of departments (the display mode, kept in the setting
// "车辆显示方式"), and, page by page, what is recorded for the current vehicle. The vehicle
// page is the screen's own query; the other pages come from CarDetailPages() and plug in
// through CarPage. The frame:
// - points the tool bar, the navigation buttons and the verify button at the page shown;
// - shows the tree on the vehicle page and the plain vehicle list on the others;
// - disables the whole left panel (mode button, tree, list) while a record of any page is
//   being added or edited, so that nothing reloads a list under an unsaved record;
// - switches pages with Ctrl and the page's letter through the page control's own check
//   (an edited record of any page, an empty vehicle list on the vehicle page);
// - finds per page, each page with its own find line;
// - deletes a vehicle only when nothing refers to it: the counts, the deletion of its
//   reminders and of the vehicle run in one transaction.
class TCarForm final : public TQXTreeListForm
{
    Q_OBJECT

public:
    // `detailPages`: the pages after the vehicle page, in tab order.
    explicit TCarForm(QWidget *owner = nullptr, const QList<CarPageFactory> &detailPages = CarDetailPages());
    ~TCarForm() override;

    enum class DisplayMode { Category = 1, Department = 2 };
    DisplayMode Mode() const { return m_mode; }
    bool NumbersGenerated() const { return m_numbersGenerated; }

    QToolButton *SpeedButton1 = nullptr;  // the display-mode button above the tree or list
    // "车辆档案" (F2), after the print button: the current vehicle's whole history.
    QToolButton *button_dossier = nullptr;
    TQXDBGrid *CarList = nullptr;         // the vehicle list on the other pages
    TQXPageControl *PageControl1 = nullptr;
    CarVehiclePage *VehiclePage() const { return m_vehiclePage.get(); }
    // Every page in tab order, the vehicle page first.
    QList<CarPage *> Pages() const;
    CarPage *CurrentPage() const;

    // Shows the page of `index` through the page control's check; false when refused.
    bool ShowPage(int index);

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent *event) override;
    void button_addClick() override;
    void button_editClick() override;
    void button_findClick() override;
    void button_printClick() override;
    void button_checkClick() override;
    void QueryAfterScroll() override;
    void DSStateChange(TQXDataset::State state) override;
    void AfterListLoaded() override;
    void PrintList() override;
    int FindPopup(QString &value, QString &result, const QString &fieldName) override;
    TTreePickDialog *CreateMovePicker() override;

private:
    void SetUpMode(DisplayMode mode);
    void SpeedButton1Click();
    void PageControl1Change();
    void UpdateLeftPanel();
    void UpdateVerifyButton();
    void UpdateDossierButton();
    void button_dossierClick();
    bool PageChanging(int target);
    QString DeleteRefusal();
    void setUpNumbering();
    // Points the tool bar's record, find and print buttons at `page`'s data source only.
    void assignToolBar(CarPage *page);
    bool isVehiclePage(const CarPage *page) const;

    DisplayMode m_mode = DisplayMode::Category;
    bool m_numbersGenerated = false;
    std::unique_ptr<CarVehiclePage> m_vehiclePage;
    std::vector<std::unique_ptr<CarPage>> m_detailPages;
    int m_shownPage = 0;
    bool m_shown = false;
    CarPage *m_findPage = nullptr;  // the page the find dialog is set up for
};
