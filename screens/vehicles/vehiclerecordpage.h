#pragma once

#include "carpage.h"
#include "tfieldsdata.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class CaptionGrid;
class QLabel;
class QPushButton;
class QWidget;
class TQXNDBGrid;
struct GridCell;
struct TCellAttr;

// A page of the vehicle screen that lists one kind of the current vehicle's records (work
// tasks, repairs): the vehicle's header, read-only, then the record's fields, the grid of
// the vehicle's records and a money button. What such pages share lives here: the query
// and data source, the header, the field panel (four boxes a row), the grid, the money
// button, the values a new record takes from the vehicle, the list loaded for each vehicle
// shown (with the page's find condition and sort), the find set-up and the verify button
// ("审核" for an open record, "重置" for a done one).
class VehicleRecordPage : public CarPage
{
public:
    struct Setup
    {
        QString caption;       // the tab's caption
        int key = 0;           // the Ctrl key that shows the page
        QString name;          // object names: TabSheet<name>, QyCar<name>, DSCar<name>, …
        QString table;         // the records' table
        QString openStatus;    // the status verify sets done, reset sets back
        QString doneStatus;
        QString findCaption;   // the find dialog's caption
    };

    VehicleRecordPage(TCarForm &screen, Setup setup);
    ~VehicleRecordPage() override;

    QString Caption() const override { return m_setup.caption; }
    int Key() const override { return m_setup.key; }
    QWidget *Widget() const override { return m_widget; }
    TQXQuery *PageQuery() const override { return m_query; }
    TQXDataSource *PageSource() const override { return m_source; }

    bool Findable() const override { return true; }
    void FindSetup(TFindFormDialog &dialog) override;
    void ApplyFind(const QString &condition) override;

    QString VerifyCaption() const override { return m_verifyCaption; }
    void Verify() override;

    void ShowVehicle(TQXQuery &vehicles) override;

    bool NumbersGenerated() const { return m_numbersGenerated; }

protected:
    // The find dialog's fields of the page.
    virtual TFieldsDataArray findFields() const = 0;
    // Before the list is loaded for another vehicle, and after a find was chosen (the work
    // page asks its sort order there).
    virtual void beforeVehicleLoad() {}
    virtual void afterFindChosen() {}
    // After verify or reset saved the status (the repair page books its entry).
    virtual void afterVerify() {}

    // Layout pieces, in the order the page stacks them.
    QWidget *makeHeader();
    QWidget *makePanel();
    // Puts a caption and its box (with `second` beside it, narrower) in the next of four
    // slots a row of `panel`, the panel made last.
    QLabel *place(QWidget *panel, const QString &caption, QWidget *box, QWidget *second = nullptr);
    TQXNDBGrid *makeGrid(const QString &name, const QString &layoutTable, void (*colours)(const GridCell &, TCellAttr &));
    // The money button: `open` runs with the current vehicle's plate.
    QPushButton *makeMoneyButton(const QString &caption, const QString &name,
                                 const std::function<void(const QString &plate)> &open);
    void stack(QWidget *header, QWidget *panel, TQXNDBGrid *grid, QPushButton *button);

    // The values a new record takes: the vehicle's key and department, the record key
    // `keyField` ("T" with `prefix`), creator and creation date, `workingDates` (the working
    // date, field and caption pairs) and the open status; with numbering on
    // (`numberSwitch`), the record number `numberField` drawn ("Y", width 10). Editing
    // stamps the editor and date. Returns whether numbering is on.
    bool setUpInsertData(const QString &keyField, const QString &prefix,
                         const QList<QPair<QString, QString>> &workingDates, const QString &numberSwitch,
                         const QString &numberField, const QString &numberCaption);
    // Starts following the current record for the verify button.
    void followRecords();

    void loadList(const QString &vehicle);

    TCarForm &m_screen;
    QWidget *m_widget = nullptr;
    TQXQuery *m_query = nullptr;
    TQXDataSource *m_source = nullptr;
    QString m_sortTail;
    bool m_numbersGenerated = false;

private:
    void followCurrentRecord();

    Setup m_setup;
    QString m_findCondition;
    QString m_vehicle;
    QString m_verifyCaption;
    std::unique_ptr<CaptionGrid> m_fields;  // the panel's boxes
};
