/*
 * Builds the statistics screen and wires its commands. The constructor makes the tool bar buttons
 * in member order, points Query at the main database with the application's dialect, and connects
 * eight command buttons so that each click runs through RunCommand. FormShow loads the screen's
 * rights, applies the print and add rights, and only then prepares the query and the data source.
 * A key press goes to the base form first; an unmodified function key then clicks its mapped
 * button.
 */
#include "tqxanalyzeform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "exceptionhandler.h"
#include "recordcommands.h"
#include "recordstep.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxquery.h"
#include "toolbarbuttons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QIcon standardIcon(const QWidget *screen, QStyle::StandardPixmap pixmap)
{
    return screen->style()->standardIcon(pixmap);
}

} // namespace

// The buttons join the bar in the order of these initialisers, which follows member declaration
// order; Button_New and button_Other are created hidden, and only button_close carries tag 1.
TQXAnalyzeForm::TQXAnalyzeForm(QWidget *owner)
    : TQXBaseForm(owner), CoolBar1(MakeCoolBar(this)), ToolBar1(MakeToolBar(CoolBar1)),
      Button_New(MakeToolButton(ToolBar1, "Button_New", QStringLiteral("新"), standardIcon(this, QStyle::SP_FileIcon), false, 0)),
      button_analyze(MakeToolButton(ToolBar1, "button_analyze", QStringLiteral("统计F5"),
                                    standardIcon(this, QStyle::SP_FileDialogListView), true, 0)),
      button_find(MakeToolButton(ToolBar1, "button_find", QStringLiteral("查找F10"),
                                 standardIcon(this, QStyle::SP_FileDialogContentsView), true, 0)),
      button_First(MakeToolButton(ToolBar1, "button_First", QStringLiteral("头一条"),
                                  standardIcon(this, QStyle::SP_MediaSkipBackward), true, 0)),
      button_Prior(MakeToolButton(ToolBar1, "button_Prior", QStringLiteral("前一条 "),
                                  standardIcon(this, QStyle::SP_MediaSeekBackward), true, 0)),
      button_next(MakeToolButton(ToolBar1, "button_next", QStringLiteral("下一条"),
                                 standardIcon(this, QStyle::SP_MediaSeekForward), true, 0)),
      button_Last(MakeToolButton(ToolBar1, "button_Last", QStringLiteral("末一条"),
                                 standardIcon(this, QStyle::SP_MediaSkipForward), true, 0)),
      button_print(MakeToolButton(ToolBar1, "button_print", QStringLiteral("打印F11"),
                                  QIcon::fromTheme(QStringLiteral("document-print"), standardIcon(this, QStyle::SP_ComputerIcon)),
                                  true, 0)),
      button_close(MakeToolButton(ToolBar1, "button_close", QStringLiteral("关闭F12"),
                                  standardIcon(this, QStyle::SP_DialogCloseButton), true, 1)),
      button_Other(MakeToolButton(ToolBar1, "button_Other", QStringLiteral("其他"),
                                  standardIcon(this, QStyle::SP_FileDialogInfoView), false, 0)),
      Query(new TQXQuery(this)), DS(new TQXDataSource(this)), m_layout(new QVBoxLayout(this))
{
    // The stretch after the last button keeps the buttons packed to the left.
    static_cast<QHBoxLayout *>(ToolBar1->layout())->addStretch();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(CoolBar1);

    Query->setObjectName(QStringLiteral("Query"));
    Query->SqlType = App().SqlType;
    Query->setDatabaseName(MainDatabaseName);
    // Navigation starts on Query; a screen can point NavDataSet at the dataset it shows instead.
    NavDataSet = Query;
    DS->setObjectName(QStringLiteral("DS"));
    DS->setDataSet(Query);
    DS->ActiveColor = false;
    setFixedSize(760, 500);

    // Button_New and button_Other get no handler here; every connected click goes through
    // RunCommand, so a refusal ends quietly and other failures reach the handler.
    OnClick(button_analyze, &TQXAnalyzeForm::button_analyzeClick);
    OnClick(button_find, &TQXAnalyzeForm::button_findClick);
    OnClick(button_print, &TQXAnalyzeForm::button_printClick);
    OnClick(button_close, &TQXAnalyzeForm::button_closeClick);
    OnClick(button_First, &TQXAnalyzeForm::button_FirstClick);
    OnClick(button_Prior, &TQXAnalyzeForm::button_PriorClick);
    OnClick(button_next, &TQXAnalyzeForm::button_nextClick);
    OnClick(button_Last, &TQXAnalyzeForm::button_LastClick);
}

void TQXAnalyzeForm::FormShow()
{
    TQXBaseForm::FormShow();
    try {
        // If loading fails, the screen goes on with default-constructed rights and the failure is
        // reported on this screen.
        Rights = QXChild->LoadRights(ComposeName, ProgramName, App().UserID);
    } catch (const std::exception &failure) {
        Rights = TRights{};
        HandleException(this, failure);
    }
    // The print right governs both the data source's printing and the print button.
    DS->RightPrint = Rights.print;
    button_print->setEnabled(Rights.print);
    button_analyze->setEnabled(Rights.add);
    SetupQuery(*Query);
    SetupDataSource(*DS);
    // The tool bar has no Tab focus, so it gets the focus only from code such as this.
    ToolBar1->setFocus(Qt::OtherFocusReason);
}

QAbstractButton *TQXAnalyzeForm::FunctionKeyButton(int key) const
{
    switch (key) {
    case Qt::Key_F5: return button_analyze;
    case Qt::Key_F10: return button_find;
    case Qt::Key_F11: return button_print;
    case Qt::Key_F12: return button_close;
    default: return nullptr;
    }
}

bool TQXAnalyzeForm::FormKeyDown(QKeyEvent *event)
{
    if (TQXBaseForm::FormKeyDown(event))
        return true;
    // Any modifier other than the keypad flag leaves the key unhandled, so Shift+F5 does nothing
    // while keypad keys still count.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    QAbstractButton *button = FunctionKeyButton(event->key());
    if (!button || !button->isEnabled())
        return false;
    // click() emits clicked, so a function key takes the same RunCommand path as a mouse click.
    button->click();
    return true;
}

void TQXAnalyzeForm::RunCommand(const std::function<void()> &command)
{
    RecordCommands::Run(this, command);
}

void TQXAnalyzeForm::button_closeClick()
{
    close();
}

bool TQXAnalyzeForm::navigable() const
{
    // NavDataSet is a guarded pointer, so a deleted dataset counts as not navigable, as does a
    // closed or empty one.
    return NavDataSet && NavDataSet->isActive() && !NavDataSet->isEmpty();
}

void TQXAnalyzeForm::button_FirstClick()
{
    // Jumping to either end gives no warning, unlike stepping past it.
    if (navigable())
        NavDataSet->first();
}

void TQXAnalyzeForm::button_LastClick()
{
    if (navigable())
        NavDataSet->last();
}

void TQXAnalyzeForm::button_PriorClick()
{
    if (navigable())
        StepToPrior(this, *NavDataSet);
}

void TQXAnalyzeForm::button_nextClick()
{
    if (navigable())
        StepToNext(this, *NavDataSet);
}
