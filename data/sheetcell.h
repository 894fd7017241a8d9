#pragma once

#include <QList>
#include <QString>
#include <functional>

// One cell of a row read from a spreadsheet or a delimited text file: its text, and whether
// the file stored it as a number (a date stored as a serial number counts as a number unless
// its cell format named it a date, in which case `text` is the date as YYYY-MM-DD).
struct SheetCell
{
    QString text;
    bool number = false;
};

using SheetRow = QList<SheetCell>;

// Called for every row in file order with its 1-based row number; returning false stops
// the reading (the reader then reports success).
using SheetRowHandler = std::function<bool(int rowNumber, const SheetRow &cells)>;

// Encodings a delimited text file may be in.
enum class TextEncoding { Detect, Utf8, Gbk };
