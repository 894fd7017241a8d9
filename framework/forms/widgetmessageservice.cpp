/*
 * Shows warnings, errors, yes/no questions and file and folder pickers with Qt widgets, each
 * parented to the window that ownerWindow finds for the given owner. Warnings and errors go
 * through showBox, which sets the caption, relabels the Ok button and adds a spacer before running
 * the box modally. question builds its own box the same way, with Yes and No. The file pickers use
 * Qt's own dialogs instead of the platform's. Opening a file with its default application is
 * refused on the offscreen platform.
 */
#include "widgetmessageservice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

const QString InfoCaption = QStringLiteral("提示信息");
const QString ErrorCaption = QStringLiteral("错误信息");

// Message boxes size themselves to their text; keep them wide enough for the caption,
// which the desktop extends with the program's title.
void keepCaptionReadable(QMessageBox &box)
{
    // Only a grid layout gets the spacer. It sits in a new row below the existing ones and spans
    // every column, so its width sets a floor for the whole box.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(320, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1, grid->columnCount());
}

void showBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QObject *owner)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, WidgetMessageService::ownerWindow(owner));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    keepCaptionReadable(box);
    // The box lives on the stack and runs modally, so it is gone when the call returns.
    box.exec();
}

} // namespace

QWidget *WidgetMessageService::ownerWindow(QObject *owner)
{
    QWidget *window = nullptr;
    if (auto *widget = qobject_cast<QWidget *>(owner))
        window = widget->window();
    // A non-widget or null owner falls back to the active window, which may itself be null.
    if (!window)
        window = QApplication::activeWindow();
    // Only a visible window is raised, so a hidden window still becomes the parent without being
    // shown.
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    return window;
}

void WidgetMessageService::warning(const QString &text, QObject *owner)
{
    showBox(QMessageBox::Warning, InfoCaption, text, owner);
}

void WidgetMessageService::error(const QString &text, QObject *owner)
{
    showBox(QMessageBox::Critical, ErrorCaption, text, owner);
}

bool WidgetMessageService::question(const QString &text, QObject *owner)
{
    QMessageBox box(QMessageBox::Question, InfoCaption, text, QMessageBox::Yes | QMessageBox::No,
                    ownerWindow(owner));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.setDefaultButton(QMessageBox::Yes);
    keepCaptionReadable(box);
    // Any way of closing the box other than Yes returns false.
    return box.exec() == QMessageBox::Yes;
}

QString WidgetMessageService::openFileName(const QString &caption, const QString &filter, QObject *owner)
{
    // No start directory is passed and the chosen filter is not reported back. Cancelling gives an
    // empty string.
    return QFileDialog::getOpenFileName(ownerWindow(owner), caption, QString(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString WidgetMessageService::saveFileName(const QString &caption, const QString &filter, QObject *owner,
                                          const QString &fileName)
{
    // fileName is the suggested name or path the dialog opens with.
    return QFileDialog::getSaveFileName(ownerWindow(owner), caption, fileName, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString WidgetMessageService::existingDirectory(const QString &caption, const QString &start, QObject *owner)
{
    return QFileDialog::getExistingDirectory(ownerWindow(owner), caption, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

bool WidgetMessageService::openWithDefaultApplication(const QString &file, QObject *)
{
    // The offscreen platform has no desktop to hand the file to, so false is returned without
    // trying.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
