#pragma once

#include "vehicledossierrange.h"

#include <QString>
#include <QStringList>
#include <functional>

// Writes the dossiers of several vehicles into one PDF file, each vehicle starting on a
// new page with its own page numbers. One vehicle's dossier is held at a time, so the
// memory used does not grow with the number of vehicles. The file is replaced only when
// every dossier was written; a stop or a failure leaves what was there before.
class VehicleDossierBatch
{
public:
    enum class Outcome { Written, Stopped, WriteFailed };
    struct Result
    {
        Outcome outcome = Outcome::WriteFailed;
        int pages = 0;  // pages written
    };

    // Called before each vehicle with its index and the count; false stops the work.
    using Step = std::function<bool(int index, int count)>;

    // `vehicles`: the vehicles' keys (CAR_RECORD_ID), in print order. Raises on a database
    // failure (the file is then left as it was).
    static Result Write(const QStringList &vehicles, const VehicleDossierRange &range, const QString &fileName,
                        const Step &step = {});
};
