#pragma once

#include <QImage>
#include <QLabel>

// The image area of the pictures page: shows one picture, shrunk to fit when larger than
// the area, or nothing (hidden picture). A double-click on a shown picture is reported.
class PictureArea final : public QLabel
{
    Q_OBJECT

public:
    explicit PictureArea(QWidget *parent = nullptr);

    void ShowPicture(const QImage &picture);
    void HidePicture();
    bool HasPicture() const { return !m_picture.isNull(); }
    const QImage &Picture() const { return m_picture; }

signals:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showScaled();

    QImage m_picture;
};
