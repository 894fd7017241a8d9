/*
 * Builds the modal progress dialog: a busy bar and a kind symbol on top, three hidden progress
 * bars below, and a hidden stop button whose clicks are re-emitted as stopClicked. Callers reach
 * the bars and the button through progressBar and stopButton. Esc and closes from the window frame
 * are refused, so only the calling code's own close takes the window down.
 */
#include "tthreadform.h"

#include "uihelpers.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TThreadForm::TThreadForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("提示窗口"));
    setWindowModality(Qt::ApplicationModal);

    m_symbol = new QLabel(this);
    m_busy = new QProgressBar(this);
    // A range of 0 to 0 makes the bar animate as a busy indicator with no value.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMinimumWidth(300);

    auto *busyRow = new QHBoxLayout;
    busyRow->addWidget(m_symbol);
    busyRow->addWidget(m_busy, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(busyRow);
    for (QProgressBar *&bar : m_bars) {
        bar = new QProgressBar(this);
        bar->hide();
        layout->addWidget(bar);
    }

    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_stop->setAutoDefault(false);
    m_stop->hide();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_stop);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    // The fixed size constraint makes the window shrink and grow as bars or the stop button are
    // shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_stop, &QPushButton::clicked, this, &TThreadForm::stopClicked);
    // The copy symbol stays until setKind is called with another kind.
    setKind(crCopy);
}

void TThreadForm::setKind(TOptionKind kind)
{
    // Any kind other than delete or find gets the file icon.
    QStyle::StandardPixmap symbol = QStyle::SP_FileIcon;
    if (kind == crDelete)
        symbol = QStyle::SP_TrashIcon;
    else if (kind == crFind)
        symbol = QStyle::SP_FileDialogContentsView;
    m_symbol->setPixmap(style()->standardIcon(symbol).pixmap(32, 32));
}

QProgressBar *TThreadForm::progressBar(int number) const
{
    // Numbers are one-based; anything outside 1 to 3 returns null.
    return number >= 1 && number <= 3 ? m_bars[number - 1] : nullptr;
}

void TThreadForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
}

void TThreadForm::keyPressEvent(QKeyEvent *event)
{
    // The window goes when the work is done, not on Esc.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TThreadForm::closeEvent(QCloseEvent *event)
{
    // Closing from the window frame would leave the work running without its window.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
