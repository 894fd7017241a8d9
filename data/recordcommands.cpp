/*
 * The record commands check the query's state first and return false, without raising, when there
 * is nothing to act on. The hooks run at fixed points inside add and save. Run wraps a whole
 * window command: an AbortError ends it quietly, and any other exception reaches
 * HandleCurrentException.
 */
#include "recordcommands.h"

#include "apperror.h"
#include "appvalues.h"
#include "exceptionhandler.h"
#include "tqxquery.h"

bool RecordCommands::isOpen() const
{
    // A QPointer becomes null when its query is destroyed, so this check also covers a deleted
    // query.
    return Query && Query->isActive();
}

bool RecordCommands::hasRecords() const
{
    return isOpen() && !Query->isEmpty();
}

bool RecordCommands::Add()
{
    if (!isOpen())
        return false;
    if (RefreshWorkingDate)
        ::RefreshWorkingDate();
    Query->AppendRecord();
    if (AfterAppend)
        AfterAppend();
    return true;
}

bool RecordCommands::Edit()
{
    if (!hasRecords())
        return false;
    if (RefreshWorkingDate)
        ::RefreshWorkingDate();
    Query->EditRecord();
    return true;
}

bool RecordCommands::Delete()
{
    if (!hasRecords())
        return false;
    Query->DeleteRecord();
    return true;
}

bool RecordCommands::Save()
{
    if (!Query || !Query->isEditing())
        return false;
    if (BeforeSave)
        BeforeSave();
    Query->SaveRecord();
    return true;
}

bool RecordCommands::Cancel()
{
    if (!Query || !Query->isEditing())
        return false;
    Query->CancelRecord();
    return true;
}

bool RecordCommands::Run(QObject *window, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (...) {
        HandleCurrentException(window);
        return false;
    }
}
