/*
 * First-run enrolment dialog that collects the company details and the first system user, then
 * writes them to the main database. On OK, checkInputs validates the fields, writeCompany updates
 * or inserts the company row, and writeUser replaces that user's row and rights inside one
 * transaction. Only when both writes succeed are the program values set, the auto-ID settings
 * dialog run, help opened and the dialog accepted. A write failure shows a message and leaves the
 * dialog open for another try.
 */
#include "tenrolform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "dialoginputs.h"
#include "exceptionhandler.h"
#include "gbklengthvalidator.h"
#include "messageservice.h"
#include "passwordhash.h"
#include "programswitches.h"
#include "settingsstore.h"
#include "sqldialect.h"
#include "tsetautoidform.h"
#include "tuserform.h"
#include "uihelpers.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

// The programs of the shipped SYS_PROGRAM_TABLE as (COMPOSE_ID, PROGRAM_ID).
constexpr std::pair<int, int> Programs[] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {2, 3}, {2, 4},
    {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 1}, {4, 2}, {4, 3},
};

} // namespace

TEnrolForm::TEnrolForm(QWidget *parent, HelpOpener helpOpener)
    : QDialog(parent), m_helpOpener(std::move(helpOpener))
{
    setObjectName(QStringLiteral("EnrolForm"));
    setWindowTitle(QStringLiteral("注册窗口"));

    // The width sets both the QLineEdit maximum length and the GbkLengthValidator limit; upperCase
    // is passed only to the validator.
    auto edit = [this](const char *objectName, int maxWidth, bool upperCase) {
        auto *input = new QLineEdit(this);
        input->setObjectName(QLatin1String(objectName));
        input->setMaxLength(maxWidth);
        input->setValidator(new GbkLengthValidator(maxWidth, upperCase, input));
        return input;
    };
    m_companyName = edit("EditCompanyName", 40, false);
    m_postcode = edit("EditPostcode", 6, true);
    m_fax = edit("EditFax", 20, false);
    m_phone = edit("EditPhone", 40, false);
    m_address = edit("EditAddress", 40, false);
    // The desktop chooses the input method, so the list stays empty and hidden.
    m_inputMethod = new QComboBox(this);
    m_inputMethod->setObjectName(QStringLiteral("ImeBox"));
    m_inputMethod->hide();
    m_userID = edit("EditUserID", 6, true);
    // The name width comes from TUserForm, so a name enrolled here fits the user screen's own
    // field.
    m_userName = edit("EditUserName", TUserForm::maxNameWidth(), false);
    m_password = edit("EditPassword", 10, false);
    m_confirmation = edit("EditConfirmation", 10, false);
    // Password and confirmation both hide what is typed; checkInputs compares the two.
    for (QLineEdit *secret : {m_password, m_confirmation}) {
        secret->setEchoMode(QLineEdit::Password);
        secret->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    m_companyName->setMinimumWidth(330);

    m_buttonOk = new QPushButton(QStringLiteral("确认F3"), this);
    m_buttonOk->setObjectName(QStringLiteral("Button_Ok"));
    m_buttonClose = new QPushButton(QStringLiteral("关闭F4"), this);
    m_buttonClose->setObjectName(QStringLiteral("Button_Close"));
    for (QPushButton *button : {m_buttonOk, m_buttonClose})
        button->setMinimumWidth(88);

    auto *hint = new QLabel(QStringLiteral("自己输入:单位名称、 用户编号、用户姓名、口令等！"), this);
    hint->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // Places the caption at the given column and the input one column to its right, spanning span
    // columns, and makes the caption the input's buddy. Example: company name at row 0, column 0
    // with span 3 fills input columns 1 to 3, the same width as postcode, fax caption and fax
    // together on row 1.
    auto label = [this, grid](const QString &caption, QWidget *input, int row, int column, int span) {
        auto *text = new QLabel(caption, this);
        text->setBuddy(input);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(text, row, column);
        grid->addWidget(input, row, column + 1, 1, span);
    };
    label(QStringLiteral("单位名称"), m_companyName, 0, 0, 3);
    label(QStringLiteral("邮编"), m_postcode, 1, 0, 1);
    label(QStringLiteral("传真"), m_fax, 1, 2, 1);
    label(QStringLiteral("电话"), m_phone, 2, 0, 3);
    label(QStringLiteral("单位地址"), m_address, 3, 0, 3);
    label(QStringLiteral("用户编号"), m_userID, 4, 0, 1);
    label(QStringLiteral("用户姓名"), m_userName, 4, 2, 1);
    label(QStringLiteral("口令"), m_password, 5, 0, 1);
    label(QStringLiteral("口令确认"), m_confirmation, 5, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);
    layout->addWidget(hint);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog exactly the size its layout asks for, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each pair of neighbours sets one link of the tab chain, so 12 widgets give 11 setTabOrder
    // calls. The hidden input-method box stays in the list between address and user ID.
    QWidget *order[] = {m_companyName, m_postcode, m_fax, m_phone, m_address, m_inputMethod,
                        m_userID, m_userName, m_password, m_confirmation, m_buttonOk, m_buttonClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_buttonOk, &QPushButton::clicked, this, &TEnrolForm::Button_OkClick);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    new DialogInputs(this, m_buttonOk, m_buttonClose);
}

void TEnrolForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring and focus on the first field happen on every show, after the base class has shown
    // the dialog.
    CenterOnScreen(this);
    m_companyName->setFocus();
}

QString TEnrolForm::text(const QLineEdit *edit) const
{
    return edit->text().trimmed();
}

// Required fields are checked in this order and only the first empty one is reported, with focus
// moved to it. Postcode and fax may be empty. Values are trimmed, so a field holding only spaces
// counts as empty.
bool TEnrolForm::checkInputs()
{
    const std::pair<QLineEdit *, const char *> required[] = {
        {m_companyName, "必须输入企业名称"}, {m_phone, "必须输入电话"}, {m_address, "必须输入地址"},
        {m_userID, "必须输入用户编号"}, {m_userName, "必须输入用户姓名"}, {m_password, "必须输入用户口令"},
        {m_confirmation, "必须确认用户口令"},
    };
    for (const auto &[edit, message] : required) {
        if (text(edit).isEmpty()) {
            ShowWarning(QString::fromUtf8(message));
            edit->setFocus();
            return false;
        }
    }
    // The mismatch check runs only after both passwords are non-empty, and it puts focus back on
    // the first password field.
    if (text(m_password) != text(m_confirmation)) {
        ShowWarning(QStringLiteral("口令确认错误"));
        m_password->setFocus();
        return false;
    }
    return true;
}

bool TEnrolForm::writeCompany()
{
    // The company row is dated with the machine's current date, formatted as a literal for the
    // main database's dialect, while the user row uses WorkingDate.
    const QString today = DatabaseEngine::byName(MainDatabaseName).dialect().date(QDate::currentDate());
    const bool exists = GetNumberValue(MainDatabaseName,
        QStringLiteral("SELECT Count(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'")) > 0;
    QString sql;
    // An existing row is updated in place, so enrolling again keeps a single company row; every
    // text value goes through sqlText.
    if (exists) {
        sql = QStringLiteral("UPDATE SYS_COMPANY_TABLE SET PRIOR_ID = 'G002',ORDER_ID = 1,COMPANY_NAME = ") + sqlText(text(m_companyName))
            + QStringLiteral(",COMPANY_POSTCODE = ") + sqlText(text(m_postcode))
            + QStringLiteral(",COMPANY_FAX = ") + sqlText(text(m_fax))
            + QStringLiteral(",COMPANY_PHONE = ") + sqlText(text(m_phone))
            + QStringLiteral(",COMPANY_ADDRESS = ") + sqlText(text(m_address))
            + QStringLiteral(",CREATE_NAME = ") + sqlText(text(m_userName))
            + QStringLiteral(",CREATE_DATE = ") + today
            + QStringLiteral("  WHERE COMPANY_ID = 'G001'");
    } else {
        sql = QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(ORDER_ID,PRIOR_ID,COMPANY_ID,COMPANY_NAME,COMPANY_POSTCODE,"
                             "COMPANY_FAX,COMPANY_PHONE,COMPANY_ADDRESS,CREATE_NAME,CREATE_DATE) VALUES(1,'G002','G001',")
            + sqlText(text(m_companyName)) + QLatin1Char(',') + sqlText(text(m_postcode)) + QLatin1Char(',')
            + sqlText(text(m_fax)) + QLatin1Char(',') + sqlText(text(m_phone)) + QLatin1Char(',')
            + sqlText(text(m_address)) + QLatin1Char(',') + sqlText(text(m_userName)) + QLatin1Char(',')
            + today + QLatin1Char(')');
    }
    return ExecuteSQL(MainDatabaseName, sql);
}

bool TEnrolForm::writeUser()
{
    DatabaseEngine &database = DatabaseEngine::byName(MainDatabaseName);
    // The quoted ID and name are built once and reused in the deletes, the user insert and the
    // rights inserts.
    const QString id = sqlText(text(m_userID));
    const QString name = sqlText(text(m_userName));
    // CREATE_DATE: the working date, or the machine date before the splash screen has set it.
    const QString userInsert =
        QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_PASSWORD,USE_ID,USE_NAME,SYS_USER,STOP_RIGHT,CREATE_NAME,CREATE_DATE) VALUES(")
        + sqlText(HashPassword(text(m_password))) + QLatin1Char(',') + id + QLatin1Char(',') + name
        + QStringLiteral(",'是','有效',") + name + QLatin1Char(',') + database.dialect().date(WorkingDate()) + QLatin1Char(')');

    // Every early return below skips commit(); commit is reached only after the user row and all
    // rights rows have been written.
    DatabaseEngine::Transaction transaction(database);
    // Only the enrolled user's rights are replaced; other users keep theirs.
    if (!ExecuteSQL(MainDatabaseName, QStringLiteral("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = ") + id))
        return false;
    // Any earlier row for this ID is removed first, so the insert below can add it again.
    ExecuteSQL(MainDatabaseName, QStringLiteral("DELETE  FROM SYS_USER_TABLE WHERE USE_ID = ") + id);
    if (!ExecuteSQL(MainDatabaseName, userInsert))
        return false;
    // Inserts one rights row for each listed (COMPOSE_ID, PROGRAM_ID) pair, 19 in all, with all
    // seven right columns set to '是'.
    for (const auto &[compose, program] : Programs) {
        const QString rightInsert =
            QStringLiteral("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,"
                           "BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT)VALUES(")
            + id + QLatin1Char(',') + QString::number(compose) + QLatin1Char(',') + QString::number(program)
            + QStringLiteral(",'是','是','是','是','是','是','是')");
        if (!ExecuteSQL(MainDatabaseName, rightInsert))
            return false;
    }
    transaction.commit();
    return true;
}

void TEnrolForm::Button_OkClick()
{
    try {
        if (!checkInputs())
            return;
        App().CompanyName = text(m_companyName);
        if (!writeCompany()) {
            ShowWarning(QStringLiteral("企业名称注册错误"));
            return;
        }
        if (!writeUser()) {
            ShowWarning(QStringLiteral("用户注册错误"));
            return;
        }
        // Program values are set only once both writes have succeeded.
        App().IsSystemUser = true;
        App().UserName = text(m_userName);
        App().UserID = text(m_userID);
        App().ImeName = m_inputMethod->currentText();
        App().CompanyName = text(m_companyName);
        // The input-method name is kept in the settings store, where the logon dialog reads it
        // back.
        WriteSetting(SettingName::InputMethod, App().ImeName);
        ShowWarning(QStringLiteral("您的用户名称是：") + App().UserName + QStringLiteral("\n\r")
                    + QStringLiteral("    用户编号是：") + App().UserID);

        // Hiding first keeps the enrolment dialog off screen while the auto-ID settings dialog
        // runs modally under the same parent. Accept comes last, so the sign-on exec in
        // ProgramStart returns Accepted only after the settings and help steps.
        hide();
        TSetAutoIDForm settings(parentWidget());
        settings.exec();
        if (m_helpOpener)
            m_helpOpener(App().HelpFile);
        accept();
    } catch (...) {
        // An exception is reported and the dialog stays open, neither accepted nor rejected.
        HandleCurrentException(this);
    }
}
