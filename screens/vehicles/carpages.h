#pragma once

#include "carpage.h"

#include <QList>

// The pages of the vehicle screen after the vehicle page, in tab order. A page class that
// is not built yet has no entry and is not shown.
QList<CarPageFactory> CarDetailPages();
