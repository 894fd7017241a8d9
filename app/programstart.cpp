/*
 * Drives program start-up: shows the splash, creates the data module and main window, then asks
 * the user to sign on. The Outcome of run tells the caller how start-up ended: SignedOn when the
 * main window is up, Ended after a message, Failed after a reported exception.
 */
#include "programstart.h"

#include "appvalues.h"
#include "dbhelpers.h"
#include "databaseengine.h"
#include "exceptionhandler.h"
#include "postgresengine.h"
#include "producttitle.h"
#include "tdm.h"
#include "tenrolform.h"
#include "tlogonform.h"
#include "tmainform.h"
#include "tshowform.h"
#include "uihelpers.h"

#include <QCoreApplication>
#include <QGuiApplication>

ProgramStart::ProgramStart(StartOptions options) : m_options(std::move(options)) {}

// The main window goes before the data module, whose database it may still use.
ProgramStart::~ProgramStart()
{
    m_mainForm.reset();
    m_dataModule.reset();
}

ProgramStart::Outcome ProgramStart::run()
{
    App().ScreenWidth = CheckScreenSize(nullptr);

    auto splash = std::make_unique<TShowForm>(m_options.splashTime);
    splash->show();
    splash->repaint();
    // Letting pending events run paints the splash before the slow database and main-window setup
    // that follows.
    QCoreApplication::processEvents();

    QGuiApplication::setApplicationDisplayName(ProductTitle);

    try {
        m_dataModule = std::make_unique<TDM>();
        // TDM has already shown its warning when the alias is missing, so start-up just ends.
        if (m_dataModule->aliasMissing())
            return Outcome::Ended;
        m_mainForm = std::make_unique<TMainForm>();
        if (!m_mainForm->FormCreate(m_options.instanceDirectory)) {
            m_mainForm.reset();
            return Outcome::Ended;
        }
        // The splash is closed after waitForTimer returns and before the sign-on dialog opens, so
        // the two are never shown together.
        splash->waitForTimer();
        splash.reset();
        if (!signOn()) {
            m_mainForm.reset();
            return Outcome::Ended;
        }
        // The server shows who is connected: the program's name and the signed-on user.
        if (auto *server = dynamic_cast<PostgresEngine *>(DatabaseEngine::find(MainDatabaseName)))
            server->setSessionUser(App().UserID);
    } catch (...) {
        splash.reset();
        m_mainForm.reset();
        HandleCurrentException(nullptr);
        return Outcome::Failed;
    }
    // The main window is shown only after a successful sign-on, which is why the logon dialog
    // centres itself on the screen at start-up.
    m_mainForm->showMaximized();
    return Outcome::SignedOn;
}

bool ProgramStart::signOn()
{
    const double systemUsers = GetNumberValue(MainDatabaseName,
        QStringLiteral("SELECT  Count(USE_ID) from SYS_USER_TABLE WHERE  SYS_USER ='是'"));
    std::unique_ptr<QDialog> dialog;
    // With no system user yet, the enrolment dialog creates the first one instead of asking for a
    // logon.
    if (systemUsers > 0)
        dialog = std::make_unique<TLogonForm>(m_mainForm.get());
    else
        dialog = std::make_unique<TEnrolForm>(m_mainForm.get(), m_options.helpOpener);
    return dialog->exec() == QDialog::Accepted;
}
