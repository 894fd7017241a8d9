#pragma once

#include <QString>

// Who may read the program's files. A data folder the program makes is private to its
// user (0700), and every file it writes there is 0600, whatever the umask: the books hold
// money figures and password hashes. A folder an administrator made group-shared on purpose
// (group-writable or setgid) is left as it is, and its files are made 0660, so that the
// accounts of that group can all work on the data.
class FileModes
{
public:
    // True when `folder` is shared with its group (group-writable or setgid).
    static bool isGroupShared(const QString &folder);
    // Creates `folder` and any missing parents; the folders it creates are private.
    // True when the folder exists afterwards.
    static bool makeFolder(const QString &folder);
    // The mode a file written in `folder` gets: 0600, or 0660 in a group-shared folder.
    static unsigned fileModeIn(const QString &folder);
    // Gives the file at `path` the mode of its folder. False when it cannot be changed.
    static bool applyTo(const QString &path);
    // The same for an open file, before anything is written to it.
    static bool applyTo(int fileDescriptor, const QString &folder);
    // Tightens an existing data folder: a folder that is not group-shared loses every right
    // of group and others, and each file directly in it (database, journals, attachments,
    // kept copies) loses the rights of others and, unless the folder is shared, of the
    // group. Files of other owners are left alone.
    static void tightenFolder(const QString &folder);
};
