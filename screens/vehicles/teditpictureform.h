#pragma once

#include <QDialog>

class AttachmentStore;
class PictureArea;
class QPushButton;
class TQXComboEdit;
class TQXEdit;
class TQXQuery;

// The picture dialog ("藏品图片编辑窗口") of the pictures page: order number, title and
// picture file of the picture query's current record, which the caller has already put
// into insert or edit. A picked picture shows in the page's image area at once; it is
// staged in the data directory when "保存" is pressed and moved over the record's file
// (named by the key read after the save) only once the record was saved, so that a refused
// or failed save and "关闭" leave the old picture and record as they were. Saving without a
// new pick (title or order changed) touches no file. Esc presses "保存".
class TEditPictureForm final : public QDialog
{
    Q_OBJECT

public:
    TEditPictureForm(QWidget *owner, PictureArea &image, TQXQuery &pictures, AttachmentStore &store);

    TQXEdit *Edit1 = nullptr;           // 序号 (ORDER_ID)
    TQXEdit *Edit2 = nullptr;           // 图片名称 (CAR_PICTURE_NAME)
    TQXComboEdit *ComboEdit1 = nullptr; // 图片选择 (CAR_PICTURE)
    QPushButton *ButtonSave = nullptr;  // "保存"
    QPushButton *ButtonClose = nullptr; // "关闭"

    // The full path of the picture picked in this dialog (empty: none picked).
    const QString &PickedFile() const { return m_pickedFile; }

    void ComboEdit1ButtonClick();
    void ButtonSaveClick();
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void save();

    PictureArea &m_image;
    TQXQuery &m_pictures;
    AttachmentStore &m_store;
    QString m_pickedFile;
};
