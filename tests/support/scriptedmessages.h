#pragma once

#include "messageservice.h"

#include <QQueue>
#include <QStringList>

// A MessageService for tests: records every box and answers from queues.
// Installs itself on construction and restores the default on destruction.
class ScriptedMessages final : public MessageService
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    QStringList warnings;
    QStringList errors;
    QStringList questions;
    QQueue<bool> answers;          // answers to questions; an empty queue answers No
    QQueue<QString> fileAnswers;   // answers to file and directory choices
    QStringList offeredFileNames;  // the file name each save choice offered
    QStringList openedFiles;       // files opened with the default application
    QQueue<bool> openAnswers;      // whether each opening succeeds; an empty queue: it does

    void clear();
    // Every message in the order shown, prefixed "W:", "E:" or "Q:".
    QStringList all;

    void warning(const QString &text, QObject *owner) override;
    void error(const QString &text, QObject *owner) override;
    bool question(const QString &text, QObject *owner) override;
    QString openFileName(const QString &caption, const QString &filter, QObject *owner) override;
    QString saveFileName(const QString &caption, const QString &filter, QObject *owner,
                         const QString &fileName = QString()) override;
    QString existingDirectory(const QString &caption, const QString &start, QObject *owner) override;
    bool openWithDefaultApplication(const QString &file, QObject *owner) override;
};
