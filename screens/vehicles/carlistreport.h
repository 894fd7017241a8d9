#pragma once

#include "texcelfieldname.h"

class QWidget;
class TQXQuery;

// The 15 columns the vehicle list is exported with, in order.
const TExcelFieldArray &CarExportFields();

// Prints the vehicle list "车辆资料报表" (report RepCar) of every vehicle of `vehicles`: A4
// portrait, the organisation's name under the title, ruled rows numbered, 34 rows to a page
// (empty ruled rows after the last vehicle), the print date and "第 n 页" / "共 n 页" at the
// foot; through the preview window, which offers the margin settings and the export of the
// list. Returns at once; the preview keeps its own copy of the rows.
void PrintCarList(TQXQuery &vehicles, QWidget *screen);
