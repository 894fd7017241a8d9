#pragma once

#include "updatestatements.h"

// The statements that write the rows of `table` over `columns` (every column given on insert
// and modify), a row found by the old values of `keyColumns`.
UpdateStatements TableStatements(const QString &table, const QStringList &columns, const QStringList &keyColumns);

// The columns of a table of the shipped schema, in their order (empty for an unknown table).
QStringList ShippedColumns(const QString &table);
