#pragma once

#include "tqxquery.h"

#include <QObject>
#include <QPointer>
#include <functional>

// The record commands of a window over one editable query (add, edit, delete, save,
// cancel) and the one runner every command of a window goes through. It has no widgets:
// the window passes its own steps in as hooks (a document screen hands the texts of its
// controls to the record before a save, a picker fills the values of a new record).
//
// The commands raise refusals and failures, so that a window's own command that calls one
// of them stops where the record command stopped; the window runs its whole command
// through Run, which reports the failure once.
class RecordCommands
{
public:
    explicit RecordCommands(TQXQuery *query = nullptr) : Query(query) {}

    // The query the commands act on; a window may point it at another query.
    QPointer<TQXQuery> Query;
    // Add and edit first take today's date as the working date.
    bool RefreshWorkingDate = false;
    // Runs inside the add command after the record was appended.
    std::function<void()> AfterAppend;
    // Runs inside the save command before the record is written (only while editing).
    std::function<void()> BeforeSave;

    // Each is true when it acted on the query. A closed query ends every command silently;
    // edit and delete also end silently on an empty one; save and cancel act only while a
    // record is being added or edited.
    bool Add();
    bool Edit();
    bool Delete();
    bool Save();
    bool Cancel();

    // Runs one command of `window`: a refusal (AbortError) has shown its message already
    // and ends the command silently; any other failure, of whatever kind, goes to the
    // failure handler. True when the command completed.
    static bool Run(QObject *window, const std::function<void()> &command);

private:
    bool isOpen() const;
    bool hasRecords() const;
};
