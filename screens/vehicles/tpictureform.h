#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

class QLabel;

// The picture viewer ("图片浏览"): a maximised window showing one picture, scaled down to
// fit when it is larger than the viewing area and placed by PictureRect; the picture can
// be dragged with the left mouse button.
class TPictureForm final : public QDialog
{
    Q_OBJECT

public:
    TPictureForm(const QImage &picture, QWidget *owner = nullptr);

    // Where a picture of `picture` size stands in a viewing area of `panel` size: the
    // usable height is the area's height - 30; a picture wider than the area or taller than
    // the usable height shrinks, keeping its proportions, to the largest size that fits
    // both; it is centred across (left 0 when it fills the width) and, when the free height
    // exceeds 30, stands at half of (free height - 30) from the top, else at the top.
    static QRect PictureRect(const QSize &picture, const QSize &panel);

    QWidget *Panel1 = nullptr;  // the viewing area
    QLabel *Image1 = nullptr;   // the picture

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePicture();

    QImage m_picture;
    bool m_dragged = false;   // moved by the user: it stays where it was put
    bool m_dragging = false;
    QPoint m_pressPoint;      // global position of the press
    QPoint m_pressPosition;   // the picture's position at the press
};
