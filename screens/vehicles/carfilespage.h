#pragma once

#include "carpage.h"

#include <QString>
#include <memory>

class AttachmentStore;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXDBMemo;
class TQXNDBGrid;

// The documents page of the vehicle screen ("该车辆相关文档[D]"): the vehicle header, the
// title, file name, save date and note of the current document, and the grid of the
// vehicle's documents. The file-name box's button (the document file button) attaches a
// file while a document is added or edited, and otherwise exports or views the stored
// copy; a double-click on the grid views it.
//
// An attached file is staged in the data directory and moved over
// <data directory>/<FILE_RECORD_ID> only after the document was saved (the key read then);
// cancel discards it, so cancel stays available until the save. A document's file is
// removed after its row was deleted.
class CarFilesPage final : public CarPage
{
public:
    explicit CarFilesPage(TCarForm &screen);
    ~CarFilesPage() override;

    QString Caption() const override { return QStringLiteral("该车辆相关文档[D]"); }
    int Key() const override;
    QWidget *Widget() const override { return m_widget; }
    TQXQuery *PageQuery() const override { return m_query; }
    TQXDataSource *PageSource() const override { return m_source; }

    bool Findable() const override { return true; }
    void FindSetup(TFindFormDialog &dialog) override;
    void ApplyFind(const QString &condition) override;

    void ShowVehicle(TQXQuery &vehicles) override;

    TQXDBEdit *DBEditTitle = nullptr;           // 文档题目
    TQXDBComboEdit *DBComboEditFile = nullptr;  // 文档名称; its button is the document file button
    TQXDBComboEdit *DBComboEditDate = nullptr;  // 保存日期
    TQXDBMemo *DBMemoNote = nullptr;            // 备注
    TQXNDBGrid *DBGrid2 = nullptr;

    // The document file button: attach while editing, else export or view.
    void FileButtonClick();
    // A double-click on the grid: view the current document.
    void DBGrid2DblClick();

private:
    void layOut();
    void setUpRecords();
    void loadList(const QString &vehicle);
    void enableFileButton();
    void attach();
    void exportFile();
    void viewFile();
    bool pickSaveDate();
    QString storedName() const;
    QString missingMessage() const;

    TCarForm &m_screen;
    QWidget *m_widget = nullptr;
    TQXQuery *m_query = nullptr;
    TQXDataSource *m_source = nullptr;
    std::unique_ptr<AttachmentStore> m_store;
    QString m_findCondition;
    QString m_vehicle;
    QString m_deletedKey;  // the document being deleted, when it had a file
};
