/*
 * Edits the picture query's current record (order number, title, picture file) in a modal dialog.
 * Picking a file previews it in the shared image area and remembers its path. Saving runs in a
 * fixed order: the three boxes are checked, the picked file is staged through the store, the
 * fields are written, the record is saved, and the stage is committed under the record's
 * CAR_PICTURE_ID only after the save took. Every refused or failed path discards the stage.
 * Closing cancels the edit, and showing reloads the boxes from the record.
 */
#include "teditpictureform.h"

#include "apperror.h"
#include "appvalues.h"
#include "attachmentstore.h"
#include "exceptionhandler.h"
#include "messageservice.h"
#include "picturearea.h"
#include "picturefile.h"
#include "recordcommands.h"
#include "tqxcomboedit.h"
#include "tqxedit.h"
#include "tqxquery.h"

#include <QColor>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both letter cases are listed for each extension so the file dialog matches either spelling where
// matching is case-sensitive.
const QString PictureFilter = QStringLiteral("BMP JPG JPEG (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)");

} // namespace

// Only references are held: the caller keeps the image area, the query and the store alive for the
// dialog's life and has already put the query into insert or edit.
TEditPictureForm::TEditPictureForm(QWidget *owner, PictureArea &image, TQXQuery &pictures, AttachmentStore &store)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_image(image), m_pictures(pictures),
      m_store(store)
{
    setObjectName(QStringLiteral("EditPictureForm"));
    setWindowTitle(QStringLiteral("藏品图片编辑窗口"));
    setModal(true);

    Edit1 = new TQXEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEditType(etInteger);
    Edit1->setMaxLength(4);
    Edit2 = new TQXEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(30);
    ComboEdit1 = new TQXComboEdit(this);
    ComboEdit1->setObjectName(QStringLiteral("ComboEdit1"));
    // No direct typing: the box's text comes only from the record or from the picker, and it holds
    // the stored name rather than the full path.
    ComboEdit1->setDirectInput(false);
    ComboEdit1->setReadOnly(true);
    ComboEdit1->setMinimumWidth(260);
    connect(ComboEdit1, &TQXComboEdit::buttonClicked, this, [this] { ComboEdit1ButtonClick(); });

    auto *fields = new QGridLayout;
    int row = 0;
    // Each row pairs a caption with its box; setBuddy gives the caption's mnemonic the box's
    // focus.
    for (const auto &[caption, box] : {std::pair<const char *, QWidget *>{"序号", Edit1}, {"图片名称", Edit2}, {"图片选择", ComboEdit1}}) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    }
    ButtonSave = new QPushButton(QStringLiteral("保存"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonClose = new QPushButton(QStringLiteral("关闭"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Not auto-default, so Enter is left to keyPressEvent (which moves the focus) instead of
    // pressing a button. TabFocus keeps a mouse click from taking the focus.
    for (QPushButton *button : {ButtonSave, ButtonClose}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

// Runs on every show, so a reused dialog always starts from the query's current record rather than
// from the last values typed.
void TEditPictureForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setText(m_pictures.fieldByName(QStringLiteral("ORDER_ID")).asText());
    Edit2->setText(m_pictures.fieldByName(QStringLiteral("CAR_PICTURE_NAME")).asText());
    ComboEdit1->setText(m_pictures.fieldByName(QStringLiteral("CAR_PICTURE")).asText());
    const QColor edit = QColor::fromRgb(QRgb(AppValues::EditColor));
    const QColor focus = QColor::fromRgb(QRgb(AppValues::ColorOnFocus));
    Edit1->colors().setNormalColor(edit);
    Edit1->colors().setColorOnFocus(focus);
    Edit2->colors().setNormalColor(edit);
    Edit2->colors().setColorOnFocus(focus);
    ComboEdit1->colors().setNormalColor(edit);
    ComboEdit1->colors().setColorOnFocus(focus);
    // Called after the base showEvent so rect() has the dialog's final size when it is centred on
    // the screen's available area.
    if (const QRect screen = this->screen()->availableGeometry(); screen.isValid())
        move(screen.center() - rect().center());
    Edit2->setFocus();
}

void TEditPictureForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        ButtonSave->click();
        return;
    // Enter and Return act like Tab and move on to the next box.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Closing through the window frame takes the same path as "关闭" and cancels the edit.
void TEditPictureForm::reject()
{
    ButtonCloseClick();
}

void TEditPictureForm::ComboEdit1ButtonClick()
{
    RecordCommands::Run(this, [this] {
        const QString file = MessageService::current().openFileName(QString(), PictureFilter, this);
        if (file.isEmpty())
            return;
        // A path whose safe name comes out empty, or one that is not a regular file, is refused
        // before any loading.
        const QString name = AttachmentStore::SafeName(file);
        if (name.isEmpty() || !QFileInfo(file).isFile()) {
            ShowWarningFor(this, QStringLiteral("必须选择要保存的图片文件"));
            return;
        }
        QImage picture;
        // Failed keeps the previous pick and box text. NoDecoder still accepts the file but clears
        // the preview.
        switch (LoadPicture(file, name, picture)) {
        case PictureLoad::Failed:
            ShowWarningFor(this, QStringLiteral("图形文件装载过程发生错误"));
            return;
        case PictureLoad::Loaded:
            m_image.ShowPicture(picture);
            break;
        case PictureLoad::NoDecoder:
            m_image.HidePicture();
            break;
        }
        // The path is kept only once the file was accepted; the box shows the safe name that is
        // stored in CAR_PICTURE.
        m_pickedFile = file;
        ComboEdit1->setText(name);
    });
}

void TEditPictureForm::ButtonSaveClick()
{
    RecordCommands::Run(this, [this] { save(); });
}

void TEditPictureForm::save()
{
    const struct
    {
        QLineEdit *box;
        const char *message;
    } required[] = {{Edit1, "必须输入房源图片序号"}, {Edit2, "必须输入房源图片名称"}, {ComboEdit1, "必须选择房源图片"}};
    for (const auto &entry : required) {
        if (entry.box->text().trimmed().isEmpty()) {
            ShowWarningFor(this, QString::fromUtf8(entry.message));
            entry.box->setFocus();
            return;
        }
    }
    // With the record not in insert or edit there is nothing to write, and the dialog stays open.
    if (!m_pictures.isEditing())
        return;
    // The picked file is copied before anything is written: a file that vanished or a
    // full disk refuses the save and leaves the record being edited.
    if (!m_pickedFile.isEmpty() && m_store.Stage(m_pickedFile) != AttachmentStore::Outcome::Done) {
        ShowErrorFor(this, QStringLiteral("图片保存过程发生错误"));
        return;
    }
    m_pictures.fieldByName(QStringLiteral("ORDER_ID")).setAsText(Edit1->text().trimmed());
    m_pictures.fieldByName(QStringLiteral("CAR_PICTURE_NAME")).setAsText(Edit2->text().trimmed());
    m_pictures.fieldByName(QStringLiteral("CAR_PICTURE")).setAsText(ComboEdit1->text().trimmed());
    try {
        m_pictures.SaveRecord();
    } catch (const AbortError &) {
        // A refused check: the record stays being edited, the dialog open.
        m_store.Discard();
        throw;
    } catch (...) {
        // The write failed: the edit is given up and the dialog closes.
        m_store.Discard();
        HandleCurrentException(this);
        if (m_pictures.isEditing())
            m_pictures.CancelRecord();
        QDialog::reject();
        return;
    }
    // The save did not take (still editing or not OK): the staged copy is dropped and the dialog
    // stays open for another try.
    if (m_pictures.isEditing() || !m_pictures.SaveOK()) {
        m_store.Discard();
        return;
    }
    // The key as stored: a number taken meanwhile was drawn again during the save.
    if (m_store.HasStaged() && !m_store.Commit(m_pictures.fieldByName(QStringLiteral("CAR_PICTURE_ID")).asText())) {
        m_store.Discard();
        ShowErrorFor(this, QStringLiteral("图片保存过程发生错误"));
    }
    // Also reached after a failed commit: the record is already saved, so the dialog closes with
    // the error shown.
    accept();
}

void TEditPictureForm::ButtonCloseClick()
{
    RecordCommands::Run(this, [this] {
        if (m_pictures.isEditing())
            m_pictures.CancelRecord();
    });
    // The base reject is called directly, because this class's reject() calls back into this
    // method.
    QDialog::reject();
}
