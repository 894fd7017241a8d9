#pragma once

#include <QString>

// The attached files of records (documents, pictures), kept in one directory, each under
// its record's key and with no extension. A file the user attaches is first copied to a
// staged file in that directory while the record is edited; only after the record was
// saved does Commit move it over the record's file, so that a cancelled or failed save
// leaves the record's old file as it was. A record's file is removed only after its row
// was deleted.
//
// Every copy is complete before it is seen under its name (it is written to a staged file
// beside the target and renamed over it) and readable by its owner only.
class AttachmentStore
{
public:
    enum class Outcome {
        Done,
        SourceMissing,     // the file to copy does not exist (any more)
        SourceUnreadable,  // it cannot be opened or read, or it is no file
        SourceEmpty,       // it holds no bytes
        WriteFailed,       // the copy could not be written (a full disk); nothing replaced
    };

    explicit AttachmentStore(QString directory);
    // Removes a staged file that was not committed.
    ~AttachmentStore();
    AttachmentStore(const AttachmentStore &) = delete;
    AttachmentStore &operator=(const AttachmentStore &) = delete;

    const QString &directory() const { return m_directory; }

    // The file-name part of a stored or picked name ("a\\b/c.pdf" gives "c.pdf"); empty when
    // it has none that can name a file ("", ".", ".."). Stored names are never used as a
    // path in any other way, whoever wrote the row.
    static QString SafeName(const QString &name);
    // The file of the record `key`; empty when the key cannot name one of the directory's
    // attachment files (a path, "..", the database file, a staged name).
    QString StoredPath(const QString &key) const;
    bool Exists(const QString &key) const;

    // Copies `source` (not empty) to a new staged file, replacing one staged before.
    Outcome Stage(const QString &source);
    bool HasStaged() const { return !m_staged.isEmpty(); }
    const QString &StagedPath() const { return m_staged; }
    // Moves the staged file over the file of `key` (read after the save: a number drawn
    // again on a duplicate changes it). False when nothing was staged or the move failed;
    // the staged file is then kept.
    bool Commit(const QString &key);
    // Removes the staged file (cancel).
    void Discard();
    // Removes the file of `key`; true when it is gone (or never existed).
    bool Remove(const QString &key);

    // Copies `source` (empty or not) to `target`, replacing `target` only once the copy is
    // complete.
    static Outcome Copy(const QString &source, const QString &target);
    // Whether `fileName` is a staged file's name (not an attachment; never archived).
    static bool IsStagedName(const QString &fileName);
    // Removes staged files older than `hours` left by a program that ended while editing.
    void RemoveLeftovers(int hours = 24) const;

private:
    QString m_directory;
    QString m_staged;
};
