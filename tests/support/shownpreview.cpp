/*
 * capture() runs a print command while a 20 ms timer answers any print choice window and, for each
 * visible preview window, records its page count and export action, hands it to `inspect`, exports
 * its data into `directory` without opening the workbook and closes it. Because the command may
 * block in event loops of its own, the timer does this work from inside them. Afterwards capture()
 * keeps processing events until no preview window is left or ten seconds have passed.
 */
#include "shownpreview.h"

#include "tprevform.h"
#include "tqxexcel.h"
#include "tselectitemform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

ShownPreview ShownPreview::capture(const std::function<void()> &command, const QString &directory, int option,
                                   const std::function<void(TPrevForm &)> &inspect)
{
    ShownPreview result;
    // Print commands may wait in event loops of their own: the windows are watched from a
    // timer meanwhile.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, &pump, [&] {
        if (auto *choice = qobject_cast<TSelectItemForm *>(QApplication::activeModalWidget())) {
            result.choiceTitle = choice->windowTitle();
            // `option` is used directly as the list index, 0-based, unlike
            // ScreenFixture::answerChoice.
            choice->setItemIndex(option);
            choice->confirm();
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<TPrevForm *>(widget);
            if (!preview || !preview->isVisible())
                continue;
            result.shown = true;
            result.window = preview;
            result.pages = preview->pageCount();
            result.exportShown = preview->exportAction()->isVisible();
            if (inspect)
                inspect(*preview);
            preview->QXExcel->OutputDirectory = directory;
            // Replacing OpenWorkbook with a function that returns true keeps the export from
            // opening the file it wrote.
            preview->QXExcel->OpenWorkbook = [](const QString &) { return true; };
            preview->exportAction()->trigger();
            result.workbook = preview->QXExcel->fileName();
            preview->close();
        }
    });
    pump.start(20);
    command();
    // A preview that owns its report outlives the command: wait until it has gone.
    const auto previewLeft = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TPrevForm *>(widget))
                return true;
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (previewLeft() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Deferred deletions are sent explicitly because processEvents() does not run them here,
        // so a window awaiting deletion would otherwise stay in the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return result;
}
