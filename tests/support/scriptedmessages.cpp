/*
 * Records every message box and file choice a test triggers and answers them from queues the test
 * filled beforehand. Construction installs the object as the MessageService and destruction
 * installs null in its place.
 */
#include "scriptedmessages.h"

ScriptedMessages::ScriptedMessages() { MessageService::install(this); }
ScriptedMessages::~ScriptedMessages() { MessageService::install(nullptr); }

void ScriptedMessages::clear()
{
    // Only the records are emptied; queued answers stay for later calls.
    warnings.clear();
    errors.clear();
    questions.clear();
    all.clear();
    offeredFileNames.clear();
    openedFiles.clear();
}

void ScriptedMessages::warning(const QString &text, QObject *)
{
    warnings << text;
    all << QStringLiteral("W:") + text;
}

void ScriptedMessages::error(const QString &text, QObject *)
{
    errors << text;
    all << QStringLiteral("E:") + text;
}

bool ScriptedMessages::question(const QString &text, QObject *)
{
    questions << text;
    all << QStringLiteral("Q:") + text;
    // An empty queue answers No, so an unexpected question is declined.
    return answers.isEmpty() ? false : answers.dequeue();
}

QString ScriptedMessages::openFileName(const QString &, const QString &, QObject *)
{
    // All file and directory choices take answers from one queue in call order; with none left the
    // name is empty.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedMessages::saveFileName(const QString &, const QString &, QObject *, const QString &fileName)
{
    offeredFileNames << fileName;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedMessages::existingDirectory(const QString &, const QString &, QObject *)
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

bool ScriptedMessages::openWithDefaultApplication(const QString &file, QObject *)
{
    openedFiles << file;
    // Opening succeeds when no answer is queued.
    return openAnswers.isEmpty() ? true : openAnswers.dequeue();
}
