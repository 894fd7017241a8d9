#pragma once

#include "carpage.h"

#include <QString>
#include <memory>

class AttachmentStore;
class PictureArea;
class QLabel;
class TQXDBGrid;

// The pictures page of the vehicle screen ("车辆图片[B]"): a short vehicle header, the image
// area with the current picture and, under the vehicle list on the left, the list of the
// vehicle's picture titles. Pictures are added and edited in the picture dialog
// (TEditPictureForm); the verify button ("取图片") exports the current picture; a
// double-click on the image opens the viewer (TPictureForm). The stored file of a picture
// is <data directory>/<CAR_PICTURE_ID>; it is removed after its row was deleted.
class CarPicturesPage final : public CarPage
{
public:
    explicit CarPicturesPage(TCarForm &screen);
    ~CarPicturesPage() override;

    QString Caption() const override { return QStringLiteral("车辆图片[B]"); }
    int Key() const override;
    QWidget *Widget() const override { return m_widget; }
    TQXQuery *PageQuery() const override { return m_query; }
    TQXDataSource *PageSource() const override { return m_source; }

    bool Add() override;
    bool Edit() override;
    QString VerifyCaption() const override;
    bool VerifyNeedsRight() const override { return false; }
    void Verify() override;

    void ShowVehicle(TQXQuery &vehicles) override;

    PictureArea *Image1 = nullptr;
    QLabel *PictureListCaption = nullptr;  // "车辆图片" over the list on the left
    TQXDBGrid *DBGridPicture = nullptr;

    // Shows the current row's picture (Loading a picture); also after every scroll.
    void LoadPicture();
    // Opens the viewer on the shown picture (a double-click on the image).
    void image1DblClick();

private:
    void layOut();
    void showLeftList();
    void runDialog();
    void followExport();
    bool hasVehicle() const;
    QString vehicleKey() const;

    TCarForm &m_screen;
    QWidget *m_widget = nullptr;
    TQXQuery *m_query = nullptr;
    TQXDataSource *m_source = nullptr;
    std::unique_ptr<AttachmentStore> m_store;
    bool m_opening = false;       // the query is being opened: scrolls load no picture
    bool m_exportEnabled = false;
    QString m_deletedKey;         // the key of the picture being deleted
};
