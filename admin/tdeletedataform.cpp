/*
 * Top-level window for deleting old data or all data. The user picks one of five radio options:
 * options 1 to 4 delete records up to a year chosen in a reused TYearForm, after counting them and
 * asking for confirmation, and option 5 deletes everything. runDeletion performs the chosen
 * deletion and then packs every table under a progress window. The window reports closing,
 * minimizing and restoring through ScreenMessages, and on its first show it enables the options
 * only for a user who has the add right.
 */
#include "tdeletedataform.h"

#include "appvalues.h"
#include "backupcommands.h"
#include "cjkfont.h"
#include "databaseengine.h"
#include "failuredetail.h"
#include "messageservice.h"
#include "programrights.h"
#include "screenmessages.h"
#include "tqxthread.h"
#include "tyearform.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Deleted = QStringLiteral("数据成功删除");
const QString DeleteFailed = QStringLiteral("数据删除过程发生错误");

QString yearQuestion(const DataDeletion::Count &count)
{
    // Each extra part is added only when its count is above zero. For example, 12 records with 3
    // dependent and 0 kept produce the record count, the dependent count and the question, with no
    // kept part.
    QString text = QStringLiteral("共找到 %1 个符合条件的纪录").arg(count.records);
    if (count.dependent > 0)
        text += QStringLiteral(",以及与其相关的 %1 个收支纪录").arg(count.dependent);
    if (count.kept > 0)
        text += QStringLiteral(",另有 %1 个收支纪录属于现存的工作任务或维修纪录,不删除").arg(count.kept);
    return text + QStringLiteral(",是否删除");
}

} // namespace

TDeleteDataForm::TDeleteDataForm(QWidget *mainWindow) : QWidget(mainWindow, Qt::Window)
{
    // Closing the window deletes it, so its year form and state last only while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("DeleteDataForm"));
    setWindowTitle(QStringLiteral("数据删除选择窗口"));
    setFont(CjkFont(QStringLiteral("宋体"), 9));

    m_options = new QGroupBox(this);
    auto *optionLayout = new QVBoxLayout(m_options);
    // The order of the captions fixes the choice numbers 1 to 5. ButtonOKClick relies on the fifth
    // option being the delete-all option.
    for (const QString &caption : {QStringLiteral("删除小于等于指定年份的车辆工作任务资料"),
                                   QStringLiteral("删除小于等于指定年份的车辆维修资料"),
                                   QStringLiteral("删除小于等于指定年份的资金收支资料"),
                                   QStringLiteral("删除小于等于指定年份的事务提醒资料"),
                                   QStringLiteral("删除全部数据资料")}) {
        auto *button = new QRadioButton(caption, m_options);
        optionLayout->addWidget(button);
        m_optionButtons << button;
    }
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_options);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TDeleteDataForm::ButtonOKClick);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

QRadioButton *TDeleteDataForm::option(int number) const
{
    // The number is 1-based. An out-of-range number gives null through QList::value.
    return m_optionButtons.value(number - 1);
}

TYearForm *TDeleteDataForm::yearForm() const
{
    return m_yearForm;
}

QObject *TDeleteDataForm::applicationWindow() const
{
    // Messages are parented to the main window when there is one, and to this window otherwise.
    return parentWidget() ? static_cast<QObject *>(parentWidget()) : const_cast<TDeleteDataForm *>(this);
}

void TDeleteDataForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown limits the rights check to the first show, so showing the window again after it was
    // hidden does not repeat it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TDeleteDataForm::FormShow()
{
    const TRights rights = LoadRights(MainDatabaseName, QStringLiteral("系统管理"), QStringLiteral("过时数据删除"), App().UserID);
    // Disabling the group box disables every option. OK still responds, but it then warns that no
    // option is chosen.
    m_options->setEnabled(rights.add);
}

void TDeleteDataForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    // ScreenMessages is notified before Qt deletes the window.
    emit ScreenMessages::instance().screenClosed(this);
}

void TDeleteDataForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // m_minimized ensures each change between minimized and shown is signalled exactly once.
    if (isMinimized() && !m_minimized) {
        m_minimized = true;
        emit ScreenMessages::instance().screenHidden(this);
    } else if (!isMinimized() && m_minimized) {
        m_minimized = false;
        emit ScreenMessages::instance().screenShown(this);
    }
}

void TDeleteDataForm::ButtonOKClick()
{
    int choice = 0;
    // If more than one button were checked, the last one would win. Radio buttons in one group are
    // exclusive, so at most one is checked.
    for (int i = 0; i < m_optionButtons.size(); ++i) {
        if (m_optionButtons[i]->isChecked())
            choice = i + 1;
    }
    if (choice == 0) {
        ShowWarningFor(applicationWindow(), QStringLiteral("必须选择一个删除选项"));
        return;
    }
    // Choices 1 to 4 are cast directly to YearOption, so the enum values must match the option
    // numbers.
    if (choice == 5)
        deleteAll();
    else
        deleteYear(DataDeletion::YearOption(choice));
}

void TDeleteDataForm::deleteYear(DataDeletion::YearOption option)
{
    // The year form is created once as a child of this window and reused, so it keeps the year
    // chosen last time.
    if (!m_yearForm)
        m_yearForm = new TYearForm(this);
    if (m_yearForm->exec() != QDialog::Accepted)
        return;
    const int year = m_yearForm->year();
    DataDeletion deletion(DatabaseEngine::byName(MainDatabaseName));
    DataDeletion::Count count;
    try {
        // A failed count shows its detail and the general deletion error, and nothing is deleted.
        count = deletion.countYear(option, year);
    } catch (...) {
        ShowFailureDetail(this);
        ShowErrorFor(applicationWindow(), DeleteFailed);
        return;
    }
    // When nothing matches, the confirmation is skipped.
    if (count.records == 0) {
        ShowWarningFor(applicationWindow(), QStringLiteral("没有找到符合条件的纪录"));
        return;
    }
    if (!AskYesNo(yearQuestion(count)))
        return;
    // The lambda holds `deletion` and `year` by reference. It is run synchronously inside
    // runDeletion, while both are still alive.
    runDeletion([&] { deletion.deleteYear(option, year); });
}

void TDeleteDataForm::deleteAll()
{
    if (!AskYesNo(QStringLiteral("是否删除全部数据库资料")))
        return;
    // The data directory is passed along so the deletion can clear it as well.
    runDeletion([] { DataDeletion(DatabaseEngine::byName(MainDatabaseName)).deleteAll(App().DataDir); });
}

void TDeleteDataForm::runDeletion(const std::function<void()> &deletion)
{
    TQXThread progress;
    progress.setCaption(QStringLiteral("正在删除数据....."));
    progress.setKind(crDelete);
    // A pack that fails fails the command too, though the rows are gone by then: the detail
    // tells what failed.
    try {
        progress.ShowProgress();
        // Tables are packed only after the rows have been deleted. If the deletion raises, the
        // pack never runs.
        deletion();
        PackAllTables(DatabaseEngine::byName(MainDatabaseName));
    } catch (...) {
        // The progress window is hidden before the messages appear, so they are not covered by it.
        progress.HideProgress();
        ShowFailureDetail(this);
        ShowErrorFor(applicationWindow(), DeleteFailed);
        return;
    }
    progress.HideProgress();
    ShowWarningFor(applicationWindow(), Deleted);
}
