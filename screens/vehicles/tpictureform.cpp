/*
 * Shows one picture in a maximised dialog, with a scaled-contents label inside a panel and this
 * object filtering events for both widgets. Each resize or show of the panel places the label
 * through PictureRect, until the first left press sets m_dragged; from then on only mouse moves
 * set the label's position. The press stores the global pointer point and the label's position,
 * and each later move shifts the label by how far the pointer has travelled since.
 */
#include "tpictureform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Room kept free under the picture.
constexpr int BottomMargin = 30;

} // namespace

TPictureForm::TPictureForm(const QImage &picture, QWidget *owner)
    : QDialog(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_picture(picture)
{
    setObjectName(QStringLiteral("PictureForm"));
    setWindowTitle(QStringLiteral("图片浏览"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Scaled contents stretch the pixmap to whatever geometry placePicture gives the label, so
    // shrinking the picture is done by geometry alone.
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(m_picture));
    Image1->setCursor(Qt::PointingHandCursor);
    Panel1->setCursor(Qt::ArrowCursor);
    // Both filters are needed: the panel reports its resizes and shows, and the label reports the
    // mouse events for dragging.
    Image1->installEventFilter(this);
    Panel1->installEventFilter(this);
    // The whole screen also where the window system does not maximise (offscreen).
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

QRect TPictureForm::PictureRect(const QSize &picture, const QSize &panel)
{
    // Worked example: picture 2000x1000 in a panel 1000x630 gives usable 600 and scale min(0.5,
    // 0.6) = 0.5, so 1000x500; free width 0 gives left 0; free height 130 exceeds 30, so top =
    // lround(100 / 2.0) = 50.
    const int usable = panel.height() - BottomMargin;
    QSize size = picture;
    // A picture with a zero or negative side skips scaling, which avoids a division by zero, and
    // keeps its own size.
    if (picture.width() > 0 && picture.height() > 0 && (picture.width() > panel.width() || picture.height() > usable)) {
        const double scale = std::min(double(panel.width()) / picture.width(), double(usable) / picture.height());
        size = QSize(int(std::lround(picture.width() * scale)), int(std::lround(picture.height() * scale)));
    }
    const int freeWidth = panel.width() - size.width();
    // A negative free width is clamped to 0, so the picture starts at the left edge rather than
    // off it.
    const int left = freeWidth > 0 ? int(std::lround(freeWidth / 2.0)) : 0;
    const int freeHeight = panel.height() - size.height();
    const int top = freeHeight > BottomMargin ? int(std::lround((freeHeight - BottomMargin) / 2.0)) : 0;
    return QRect(QPoint(left, top), size);
}

void TPictureForm::placePicture()
{
    // After the user has moved the picture, resizes leave it where it was put.
    if (!m_dragged)
        Image1->setGeometry(PictureRect(m_picture.size(), Panel1->size()));
}

bool TPictureForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        placePicture();
        // Returning false lets the panel still handle its own resize and show.
        return false;
    }
    if (watched != Image1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        // The press alone sets m_dragged, so even a click without a move stops later re-centring.
        m_dragged = true;
        // Global positions are used because moving the label would shift any position measured
        // inside it.
        m_pressPoint = mouse->globalPosition().toPoint();
        m_pressPosition = Image1->pos();
        // The left press is consumed; other buttons fall through to the dialog's filter.
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Moves without the left button held, or after the left release, are passed on unchanged.
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            break;
        // Example: pressed at global (100,100) with the label at (50,20); the pointer at (130,90)
        // moves the label to (80,10).
        Image1->move(m_pressPosition + mouse->globalPosition().toPoint() - m_pressPoint);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Only the left release ends the drag; m_dragged stays set.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
