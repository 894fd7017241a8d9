#pragma once

#include "importtargets.h"
#include "tableimporter.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class SpreadsheetFile;
class TQXChild;

// The spreadsheet import window ("表格数据导入"): the kind of record, an .xlsx or .csv file
// (its encoding detected or chosen), the sheet and the row of captions; each field of the
// kind mapped to a column of the file (filled in by matching captions) or given one text for
// every row; a preview of the first rows. "检查" checks every row and lists the refused ones
// with the reason per cell; "导入" asks, then writes the accepted rows in one transaction.
// "保存模板" writes an .xlsx file with the captions of the kind.
class TImportForm final : public QWidget
{
    Q_OBJECT

public:
    explicit TImportForm(QWidget *owner = nullptr);
    ~TImportForm() override;

    static constexpr int PreviewRows = 20;

    QComboBox *targetBox() const { return m_target; }
    QComboBox *encodingBox() const { return m_encoding; }
    QComboBox *sheetBox() const { return m_sheet; }
    QSpinBox *headerRowBox() const { return m_headerRow; }
    QTableWidget *mappingTable() const { return m_mapping; }
    QTableWidget *previewTable() const { return m_preview; }
    QTableWidget *rejectionTable() const { return m_rejected; }
    QLabel *summaryLabel() const { return m_summary; }
    QPushButton *checkButton() const { return m_check; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *templateButton() const { return m_template; }

    // Opens `fileName` as if it had been chosen.
    void OpenFile(const QString &fileName);
    // The buttons' commands.
    void ChooseFileClick();
    void CheckClick();
    void ImportClick();
    void TemplateClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ImportTargets::Kind kind() const;
    ImportMapping currentMapping() const;
    void reopen();
    void loadPreview();
    void fillMapping(const SheetRow &header);
    void showRejections();
    void invalidate();

    TQXChild *m_child = nullptr;
    QComboBox *m_target = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_choose = nullptr;
    QComboBox *m_encoding = nullptr;
    QComboBox *m_sheet = nullptr;
    QSpinBox *m_headerRow = nullptr;
    QTableWidget *m_mapping = nullptr;
    QTableWidget *m_preview = nullptr;
    QTableWidget *m_rejected = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_template = nullptr;
    QPushButton *m_close = nullptr;

    ImportTarget m_targetRules;
    QStringList m_columnCaptions;
    std::unique_ptr<SpreadsheetFile> m_file;
    std::unique_ptr<TableImporter> m_importer;
    bool m_filling = false;
    bool m_mayImport = false;  // the add right of the program
};
