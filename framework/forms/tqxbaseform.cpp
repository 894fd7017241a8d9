/*
 * Builds the base screen around its single child-screen controller. The constructor hands the
 * controller the program values and the screen's three virtual handlers, attaches it and marks
 * both as live. Closing runs FormClose and clears both live flags only if the close still stands.
 * The destructor silences the data sources, lets the controller save grid layouts and close
 * datasets, and then detaches the queries that point back at this screen.
 */
#include "tqxbaseform.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "databaseengine.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxfield.h"
#include "tqxquery.h"

#include <QCloseEvent>
#include <QDate>

namespace {

constexpr Qt::WindowFlags ScreenFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

TQXBaseForm::TQXBaseForm(QWidget *owner)
    : QWidget(owner, ScreenFlags), FormScreenHook(this), QXChild(new TQXChild(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(CjkFont(QStringLiteral("宋体"), 9));
    QXChild->TakeProgramValues();
    // These lambdas run only from later events, when the derived screen has been fully built, so
    // the virtual calls reach its overrides.
    QXChild->OnShow = [this] { FormShow(); };
    QXChild->OnKeyDown = [this](QKeyEvent *event) { return FormKeyDown(event); };
    QXChild->OnCloseQuery = [this] { return FormCloseQuery(); };
    QXChild->Attach();
    m_live = true;
    QXChild->setLive(true);
    RefreshWorkingDate();
}

TQXBaseForm::~TQXBaseForm()
{
    // The screen's own handlers belong to the part of the screen that is gone already.
    for (TQXDataSource *source : findChildren<TQXDataSource *>()) {
        // These are cleared before ScreenDestroying closes the datasets. Otherwise a closing
        // dataset's state change would call the derived handler and switch the controls of a
        // screen that is already half destroyed.
        source->OnStateChange = nullptr;
        source->ActiveColor = false;
    }
    QXChild->ScreenDestroying();
    // The queries outlive this part of the screen: they must not call back into it.
    for (TQXQuery *query : findChildren<TQXQuery *>()) {
        // Only queries hooked to this screen are detached; queries hooked elsewhere keep their
        // hook.
        if (query->screenHook() == this)
            query->setScreenHook(nullptr);
    }
}

QString TQXBaseForm::DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate TQXBaseForm::ReadDate(const QString &text)
{
    return TQXField::parseDate(text);
}

void TQXBaseForm::RefreshWorkingDate()
{
    ::RefreshWorkingDate();
}

void TQXBaseForm::SetupDataSource(TQXDataSource &source)
{
    source.Hook();
    source.RightAdd = Rights.add;
    source.RightEdit = Rights.add;
    source.RightDelete = Rights.add;
    source.RightPrint = Rights.print;
    source.RightCheck = Rights.verify;
    source.ApplyRights();
    const AppValues &app = App();
    source.EditColor = app.EditColor;
    source.BrowseColor = app.Color;
    source.ColorOnFocus = app.ColorOnFocus;
}

void TQXBaseForm::FormShow()
{
    setFont(CjkFont(QStringLiteral("宋体"), 9));
}

bool TQXBaseForm::FormKeyDown(QKeyEvent *)
{
    return false;
}

void TQXBaseForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    // Live ends only while the close stands. This also stops the controller's window-state
    // handling from running during teardown.
    if (event->isAccepted()) {
        m_live = false;
        QXChild->setLive(false);
    }
    QWidget::closeEvent(event);
}
