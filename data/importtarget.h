#pragma once

#include "tinsertdata.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// A column of a row that names a record of another table - a category or a department by
// name (or code), a vehicle by its plate. The found record's key is written into KeyField;
// `Copies` ("COLUMN=SOURCE") fill columns the row left empty from the found record.
struct ImportLookup
{
    QString Table;
    QString KeyColumn;
    QString NameColumn;
    QString CodeColumn;        // a second column the cell may give instead; empty: none
    QString KeyField;
    QStringList Copies;
    QString RootKey;           // a key no record may be filed under (a tree's root)
    QString RootName;          // the caption of that root, which has no row of its own
    QString MissingMessage;    // the reason when no record has the name; empty: a text of its own
};

// One field a column of the file can be mapped to.
struct ImportField
{
    QString Name;              // the table's column, or the name a look-up reads
    QString Caption;
    QStringList OtherCaptions; // headings that also name the field (an export's own wording)
    QString DataKind = QStringLiteral("C");  // "C" text, "N" number, "D" date
    bool Required = false;
    int Decimals = -1;         // most decimals of an amount; -1: any number
    QStringList Choices;       // the only values allowed, when given
    std::optional<ImportLookup> Lookup;
    // Unique over the table and the file; the reason when the table already has the value.
    QString UniqueMessage;
};

// The values of one row by column name (upper case), as they will be written.
using ImportValues = QHash<QString, QVariant>;

// What one kind of record needs to be imported: its table, the fields a file can give, the
// automatic values and generated numbers of a new record (the target screen's InsertData)
// and a check over the whole row that may also complete worked-out columns (field name and
// reason, or nothing).
struct ImportTarget
{
    QString Caption;
    QString Table;
    QList<ImportField> Fields;
    TInsertDataArray InsertData;
    std::function<std::optional<std::pair<QString, QString>>(ImportValues &)> RowCheck;

    int indexOf(const QString &name) const
    {
        for (int i = 0; i < Fields.size(); ++i) {
            if (Fields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};
