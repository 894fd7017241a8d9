/*
 * Shows a kept image in a label and rescales it from the kept original on every resize, so
 * repeated shrinking never loses quality. A left double-click is reported only while an image is
 * kept.
 */
#include "picturearea.h"

#include <QMouseEvent>
#include <QPixmap>

PictureArea::PictureArea(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    // An ignored size policy and a 1×1 minimum let layouts shrink the label below the pixmap, so
    // the picture follows the area instead of enlarging it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PictureArea::ShowPicture(const QImage &picture)
{
    m_picture = picture;
    showScaled();
}

void PictureArea::HidePicture()
{
    m_picture = QImage();
    clear();
}

void PictureArea::showScaled()
{
    if (m_picture.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(m_picture);
    // Only pictures larger than the area are shrunk; smaller ones are shown at their own size.
    if (pixmap.width() > width() || pixmap.height() > height())
        pixmap = pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(pixmap);
}

void PictureArea::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void PictureArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && HasPicture())
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
