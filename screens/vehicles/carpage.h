#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TCarForm;
class TFindFormDialog;
class TQXDataSource;
class TQXQuery;
struct TRights;

// One page of the vehicle screen (TCarForm) behind the frame: the frame shows the page's
// widget as a tab, points the tool bar, navigation and the Ctrl page key at the page's query
// and data source, keeps the page's find line, and tells the page when the current vehicle
// changed while it shows. A page knows nothing of the other pages.
//
// A page on the vehicle list (work tasks, repairs, documents, pictures) is added by its
// factory in CarDetailPages() (carpages.cpp); the frame needs no change for it.
class CarPage
{
public:
    virtual ~CarPage() = default;

    // The tab's caption ("该车辆工作任务[E]") and the Ctrl key that shows the page (Qt::Key_E).
    virtual QString Caption() const = 0;
    virtual int Key() const = 0;
    // The page's widget (the frame takes it into the page control).
    virtual QWidget *Widget() const = 0;
    // The query the record commands act on and its data source (both owned by the page or
    // the screen).
    virtual TQXQuery *PageQuery() const = 0;
    virtual TQXDataSource *PageSource() const = 0;

    // Whether the page offers the find command; if so, FindSetup readies the find dialog
    // for the page (fields, base statement, caption; called when the dialog served another
    // page last) and ApplyFind stores the condition ("" for none) and reloads the page's list.
    virtual bool Findable() const { return false; }
    virtual void FindSetup(TFindFormDialog &) {}
    virtual void ApplyFind(const QString &) {}
    // The find dialog's value pop-up for a column of the page (see TFindFormDialog);
    // false when the page has none for it.
    virtual bool FindPopup(QString &, QString &, const QString &) { return false; }
    // Whether the print command prints the page's list.
    virtual bool Printable() const { return false; }
    virtual void Print() {}

    // Add and edit on this page: true when the page carried the command out itself (through
    // a dialog of its own); false leaves it to the common add or edit of the page's query.
    virtual bool Add() { return false; }
    virtual bool Edit() { return false; }

    // The verify button on this page: its caption for the current record (empty: the button
    // is disabled), whether the verify right governs it, and the command.
    virtual QString VerifyCaption() const { return QString(); }
    virtual bool VerifyNeedsRight() const { return true; }
    virtual void Verify() {}

    // The current vehicle changed, or the page was shown: the page loads its list for the
    // vehicle unless its current row already belongs to it. `vehicles` is the screen's
    // vehicle query (its current row is the vehicle; closed or empty: none).
    virtual void ShowVehicle(TQXQuery &vehicles) = 0;

    // Whether a record of the page is being added or edited.
    bool IsEditing() const;

    // The find line's text while the page shows (kept by the frame).
    QString FindText;
};

using CarPageFactory = std::function<std::unique_ptr<CarPage>(TCarForm &screen)>;
