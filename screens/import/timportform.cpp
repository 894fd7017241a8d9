/*
 * Runs the spreadsheet import screen: the user picks a target kind, a .xlsx or .csv file, its text
 * encoding, a sheet and the header row, then maps each target field to a file column or a fixed
 * text. Every change rebuilds the preview of the first rows and the mapping guessed from the
 * header captions, and invalidate() throws away any earlier check. Check builds a TableImporter
 * from the target rules and mapping and lists the rejected rows; Import is only enabled after a
 * check that accepted rows, and each import invalidates the check again. m_filling stops combo
 * changes made by the code itself from reopening or reloading the file.
 */
#include "timportform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "messageservice.h"
#include "programrights.h"
#include "recordcommands.h"
#include "spreadsheetfile.h"
#include "tqxchild.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The first entry of each column combo, with data -1 so currentMapping() reads it as unmapped.
const QString NotMapped = QStringLiteral("（不导入）");

// The letters of a column (0: "A").
QString columnLetters(int column)
{
    // Bijective base 26: column 0 gives "A", 25 gives "Z", 26 gives "AA", and 27 runs c=28 to 'B',
    // then c=1 to 'A', giving "AB".
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// Runs a button's command: a refusal ends it silently, any other failure is reported once.
void run(QObject *window, const std::function<void()> &command)
{
    // The wait cursor covers the whole command and is restored when Run returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecordCommands::Run(window, command);
    QApplication::restoreOverrideCursor();
}

} // namespace

TImportForm::TImportForm(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("表格数据导入"));
    // Closed, the screen goes, as the other screens do: the main window counts it open
    // while it exists.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 660);
    m_child = new TQXChild(this);

    auto *settings = new QGroupBox(QStringLiteral("导入文件"), this);
    auto *grid = new QGridLayout(settings);
    m_target = new QComboBox(settings);
    m_target->setObjectName(QStringLiteral("ComboBoxTarget"));
    for (ImportTargets::Kind target : ImportTargets::All())
        m_target->addItem(ImportTargets::Caption(target), int(target));
    m_fileName = new QLineEdit(settings);
    m_fileName->setObjectName(QStringLiteral("EditFileName"));
    m_fileName->setReadOnly(true);
    m_choose = new QPushButton(QStringLiteral("选择文件..."), settings);
    m_choose->setObjectName(QStringLiteral("ButtonChoose"));
    m_encoding = new QComboBox(settings);
    m_encoding->setObjectName(QStringLiteral("ComboBoxEncoding"));
    m_encoding->addItem(QStringLiteral("自动识别"), int(TextEncoding::Detect));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    m_encoding->addItem(QStringLiteral("GBK"), int(TextEncoding::Gbk));
    m_sheet = new QComboBox(settings);
    m_sheet->setObjectName(QStringLiteral("ComboBoxSheet"));
    m_headerRow = new QSpinBox(settings);
    m_headerRow->setObjectName(QStringLiteral("SpinHeaderRow"));
    // Row 0 is allowed as well as the usual first row, which is the default.
    m_headerRow->setRange(0, 1000);
    m_headerRow->setValue(1);
    grid->addWidget(new QLabel(QStringLiteral("导入到："), settings), 0, 0);
    grid->addWidget(m_target, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("文件："), settings), 0, 2);
    grid->addWidget(m_fileName, 0, 3, 1, 3);
    grid->addWidget(m_choose, 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("文字编码："), settings), 1, 0);
    grid->addWidget(m_encoding, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("工作表："), settings), 1, 2);
    grid->addWidget(m_sheet, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("标题所在行："), settings), 1, 4);
    grid->addWidget(m_headerRow, 1, 5);
    grid->setColumnStretch(3, 1);

    m_mapping = new QTableWidget(0, 4, this);
    m_mapping->setObjectName(QStringLiteral("GridMapping"));
    m_mapping->setHorizontalHeaderLabels(
        {QStringLiteral("字段"), QStringLiteral("必填"), QStringLiteral("文件中的列"), QStringLiteral("固定值")});
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->verticalHeader()->hide();
    m_preview = new QTableWidget(0, 0, this);
    m_preview->setObjectName(QStringLiteral("GridPreview"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rejected = new QTableWidget(0, 4, this);
    m_rejected->setObjectName(QStringLiteral("GridRejected"));
    m_rejected->setHorizontalHeaderLabels(
        {QStringLiteral("行号"), QStringLiteral("字段"), QStringLiteral("内容"), QStringLiteral("原因")});
    m_rejected->horizontalHeader()->setStretchLastSection(true);
    m_rejected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rejected->verticalHeader()->hide();

    const auto titled = [this](const QString &title, QWidget *content) {
        auto *box = new QGroupBox(title, this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(content);
        return box;
    };
    auto *upper = new QSplitter(Qt::Horizontal, this);
    upper->addWidget(titled(QStringLiteral("字段对应"), m_mapping));
    upper->addWidget(titled(QStringLiteral("预览（前20行）"), m_preview));
    upper->setStretchFactor(1, 1);
    upper->setSizes({440, 500});
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(titled(QStringLiteral("不能导入的行"), m_rejected));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LabelSummary"));
    m_check = new QPushButton(QStringLiteral("检查[F5]"), this);
    m_check->setObjectName(QStringLiteral("ButtonCheck"));
    m_import = new QPushButton(QStringLiteral("导入[F6]"), this);
    m_import->setObjectName(QStringLiteral("ButtonImport"));
    m_template = new QPushButton(QStringLiteral("保存模板"), this);
    m_template->setObjectName(QStringLiteral("ButtonTemplate"));
    m_close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    m_close->setObjectName(QStringLiteral("ButtonClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    for (QPushButton *button : {m_check, m_import, m_template, m_close})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    const TRights rights = LoadRights(MainDatabaseName, QStringLiteral("基本数据录入编辑"), QStringLiteral("表格数据导入"),
                                      App().UserID);
    // Only the add right is kept, and showRejections() uses it to decide whether the import button
    // can be enabled.
    m_mayImport = rights.add;

    connect(m_choose, &QPushButton::clicked, this, [this] { run(this, [this] { ChooseFileClick(); }); });
    connect(m_check, &QPushButton::clicked, this, [this] { run(this, [this] { CheckClick(); }); });
    connect(m_import, &QPushButton::clicked, this, [this] { run(this, [this] { ImportClick(); }); });
    connect(m_template, &QPushButton::clicked, this, [this] { run(this, [this] { TemplateClick(); }); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // A new target needs its own rules and mapping, so the preview and mapping are rebuilt.
    connect(m_target, &QComboBox::currentIndexChanged, this, [this] { run(this, [this] { loadPreview(); }); });
    // An encoding change rereads the file from the start, because the text of a .csv depends on
    // it.
    connect(m_encoding, &QComboBox::currentIndexChanged, this, [this] { run(this, [this] { reopen(); }); });
    // reopen() clears and refills the sheet combo with m_filling set, so those changes do not each
    // reload the preview; reopen() loads it once itself.
    connect(m_sheet, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            run(this, [this] { loadPreview(); });
    });
    connect(m_headerRow, &QSpinBox::valueChanged, this, [this] { run(this, [this] { loadPreview(); }); });
    // With no file yet this still fills the mapping grid with the target's fields and an empty
    // header.
    loadPreview();
}

TImportForm::~TImportForm() = default;

void TImportForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The child-screen controller gives every grid the look of a record grid as the screen is
    // first shown; these three are tables of their own: the mapping's fixed texts are typed.
    const auto look = [this] {
        for (QTableWidget *table : {m_mapping, m_rejected}) {
            table->verticalHeader()->hide();
            table->horizontalHeader()->setStretchLastSection(true);
        }
        m_mapping->setEditTriggers(QAbstractItemView::AllEditTriggers);
    };
    // Applied now and once more after the pending events have run, so the tables keep this look
    // even if something restyles them later in the same show.
    look();
    QTimer::singleShot(0, this, look);
}

void TImportForm::keyPressEvent(QKeyEvent *event)
{
    // The function keys press their buttons wherever the focus is in the window.
    QPushButton *button = event->key() == Qt::Key_F5    ? m_check
                        : event->key() == Qt::Key_F6    ? m_import
                        : event->key() == Qt::Key_F12   ? m_close
                                                         : nullptr;
    // Only unmodified F5, F6 and F12 are taken; a disabled button still swallows its key without
    // doing anything.
    if (button && event->modifiers() == Qt::NoModifier) {
        if (button->isEnabled())
            button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

ImportTargets::Kind TImportForm::kind() const
{
    // The combo stores each kind's enumeration value as its item data.
    return ImportTargets::Kind(m_target->currentData().toInt());
}

void TImportForm::ChooseFileClick()
{
    const QString fileName = MessageService::current().openFileName(
        QStringLiteral("选择要导入的文件"), QStringLiteral("表格文件 (*.xlsx *.csv);;所有文件 (*)"), this);
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

void TImportForm::OpenFile(const QString &fileName)
{
    // A newly chosen file always starts at automatic detection; m_filling makes the index change
    // leave reopen() at once, and the explicit call below then opens the file one time.
    m_fileName->setText(QDir::toNativeSeparators(fileName));
    m_filling = true;
    m_encoding->setCurrentIndex(0);
    m_filling = false;
    reopen();
}

void TImportForm::reopen()
{
    // Encoding changes made by the code while m_filling is set must not reopen the file halfway.
    if (m_filling)
        return;
    // The old file is dropped first, so a failed open leaves the screen with no file and an empty
    // preview rather than the previous one.
    m_file.reset();
    m_sheet->clear();
    const QString fileName = m_fileName->text();
    if (!fileName.isEmpty()) {
        auto file = std::make_unique<SpreadsheetFile>(QDir::fromNativeSeparators(fileName),
                                                      TextEncoding(m_encoding->currentData().toInt()));
        if (!file->open()) {
            // The preview is cleared before the warning so the screen does not show the old file
            // behind the message.
            loadPreview();
            ShowWarning(QStringLiteral("文件无法导入：") + file->errorText());
            return;
        }
        m_filling = true;
        for (const QString &name : file->sheetNames())
            m_sheet->addItem(name.isEmpty() ? QFileInfo(fileName).fileName() : name);
        m_sheet->setEnabled(file->isWorkbook());
        m_encoding->setEnabled(!file->isWorkbook());
        // For a .csv left on automatic detection, the first entry shows which encoding was found;
        // only the item text changes, so no reopen follows.
        if (!file->isWorkbook() && m_encoding->currentIndex() == 0)
            m_encoding->setItemText(0, QStringLiteral("自动识别（%1）")
                                           .arg(file->encoding() == TextEncoding::Gbk ? QStringLiteral("GBK")
                                                                                      : QStringLiteral("UTF-8")));
        m_filling = false;
        // Stored only once the file opened and the combos are filled.
        m_file = std::move(file);
    }
    loadPreview();
}

void TImportForm::loadPreview()
{
    // Any earlier check is dropped, since the target, file, sheet or header row it was made with
    // may have changed.
    invalidate();
    // Rebuilt on each preview, so the rules take the numbering switches as they are now.
    m_targetRules = ImportTargets::Target(kind());
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    SheetRow header;
    QList<QPair<int, SheetRow>> rows;
    int columns = 0;
    const int headerRow = m_headerRow->value();
    if (m_file) {
        // Rows before the header row are skipped but still widen the column count.
        const bool read = m_file->read(m_sheet->currentIndex(), [&](int rowNumber, const SheetRow &cells) {
            if (rowNumber == headerRow)
                header = cells;
            else if (rowNumber > headerRow)
                rows.append({rowNumber, cells});
            columns = qMax(columns, int(cells.size()));
            // Reading continues while fewer than PreviewRows data rows are collected, so the
            // header and at most PreviewRows rows are taken.
            return rows.size() < PreviewRows;
        });
        // A file that stops reading is dropped, so Check then asks for a file again.
        if (!read) {
            ShowWarning(QStringLiteral("文件无法导入：") + m_file->errorText());
            m_file.reset();
        }
    }
    m_columnCaptions.clear();
    for (int c = 0; c < columns; ++c) {
        const QString caption = c < header.size() ? header.at(c).text.simplified() : QString();
        // A blank or missing header cell leaves only the letters, so the second column headed
        // "Plate" shows as "B：Plate" and an unheaded one as "B".
        m_columnCaptions.append(caption.isEmpty() ? columnLetters(c) : columnLetters(c) + QStringLiteral("：") + caption);
    }
    m_preview->setColumnCount(columns);
    m_preview->setHorizontalHeaderLabels(m_columnCaptions);
    m_preview->setRowCount(int(rows.size()));
    QStringList rowNumbers;
    for (int r = 0; r < rows.size(); ++r) {
        // The preview's row labels are the sheet's own row numbers, not positions in the preview.
        rowNumbers.append(QString::number(rows.at(r).first));
        for (int c = 0; c < rows.at(r).second.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(rows.at(r).second.at(c).text));
    }
    m_preview->setVerticalHeaderLabels(rowNumbers);
    fillMapping(header);
}

void TImportForm::fillMapping(const SheetRow &header)
{
    // The guess matches the target's captions against the header texts, giving a column per field
    // or none.
    const ImportMapping guessed = ImportMapping::byCaptions(m_targetRules, header, m_headerRow->value());
    m_mapping->setRowCount(int(m_targetRules.Fields.size()));
    for (int f = 0; f < m_targetRules.Fields.size(); ++f) {
        const ImportField &field = m_targetRules.Fields.at(f);
        auto *caption = new QTableWidgetItem(field.Caption);
        caption->setFlags(Qt::ItemIsEnabled);
        m_mapping->setItem(f, 0, caption);
        auto *required = new QTableWidgetItem(field.Required ? QStringLiteral("是") : QString());
        required->setFlags(Qt::ItemIsEnabled);
        m_mapping->setItem(f, 1, required);
        auto *column = new QComboBox(m_mapping);
        column->addItem(NotMapped, -1);
        for (int c = 0; c < m_columnCaptions.size(); ++c)
            column->addItem(m_columnCaptions.at(c), c);
        // A field with no guessed column gets -1, which selects the first, unmapped entry.
        column->setCurrentIndex(column->findData(guessed.Columns.value(f, -1)));
        // Changing a field's column makes any earlier check out of date.
        connect(column, &QComboBox::currentIndexChanged, this, &TImportForm::invalidate);
        m_mapping->setCellWidget(f, 2, column);
        m_mapping->setItem(f, 3, new QTableWidgetItem());
    }
    m_mapping->resizeColumnToContents(0);
    // fillMapping runs on every preview, so the unique connection keeps a single invalidate per
    // item change.
    connect(m_mapping, &QTableWidget::itemChanged, this, &TImportForm::invalidate, Qt::UniqueConnection);
}

ImportMapping TImportForm::currentMapping() const
{
    ImportMapping mapping;
    mapping.HeaderRow = m_headerRow->value();
    for (int f = 0; f < m_mapping->rowCount(); ++f) {
        const auto *column = qobject_cast<QComboBox *>(m_mapping->cellWidget(f, 2));
        // Columns holds one entry per field in grid order, -1 meaning unmapped.
        mapping.Columns.append(column ? column->currentData().toInt() : -1);
        const QTableWidgetItem *fixed = m_mapping->item(f, 3);
        // A fixed text is used only for an unmapped field, trimmed, and blank text counts as none.
        if (mapping.Columns.last() < 0 && fixed && !fixed->text().trimmed().isEmpty())
            mapping.Fixed.insert(f, fixed->text().trimmed());
    }
    return mapping;
}

void TImportForm::invalidate()
{
    m_importer.reset();
    m_rejected->setRowCount(0);
    m_summary->clear();
    // With the importer gone, Import stays disabled until a new check succeeds.
    m_import->setEnabled(false);
}

void TImportForm::CheckClick()
{
    invalidate();
    if (!m_file) {
        ShowWarning(QStringLiteral("请先选择要导入的文件"));
        return;
    }
    auto importer = std::make_unique<TableImporter>(DatabaseEngine::byName(MainDatabaseName), m_targetRules,
                                                    currentMapping());
    if (!importer->check(*m_file, m_sheet->currentIndex())) {
        ShowWarning(QStringLiteral("文件无法导入：") + importer->errorText());
        return;
    }
    // Kept only when the check itself ran; a failed check leaves no importer.
    m_importer = std::move(importer);
    showRejections();
}

void TImportForm::showRejections()
{
    const QList<ImportRejection> &rejections = m_importer->rejections();
    m_rejected->setRowCount(int(rejections.size()));
    for (int r = 0; r < rejections.size(); ++r) {
        const ImportRejection &rejection = rejections.at(r);
        const QStringList texts{QString::number(rejection.Row), rejection.Caption, rejection.Value, rejection.Reason};
        for (int c = 0; c < texts.size(); ++c)
            m_rejected->setItem(r, c, new QTableWidgetItem(texts.at(c)));
    }
    // The reason takes the rest of the width.
    for (int c = 0; c < 3; ++c)
        m_rejected->resizeColumnToContents(c);
    m_rejected->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_summary->setText(QStringLiteral("可导入 %1 行，不能导入 %2 行").arg(m_importer->acceptedRows()).arg(m_importer->rejectedRows()));
    // Enabled only for a user with the add right and when at least one row passed the check.
    m_import->setEnabled(m_mayImport && m_importer->acceptedRows() > 0);
}

void TImportForm::ImportClick()
{
    // The import button may still be reached without a fresh check, so the checked importer, the
    // file and accepted rows are all required.
    if (!m_importer || !m_file || m_importer->acceptedRows() == 0)
        return;
    QString question = QStringLiteral("将%1 %2 行导入到“%3”")
                           .arg(m_importer->rejectedRows() > 0 ? QStringLiteral("可导入的") : QString())
                           .arg(m_importer->acceptedRows())
                           .arg(m_targetRules.Caption);
    if (m_importer->rejectedRows() > 0)
        question += QStringLiteral("，不能导入的 %1 行不导入").arg(m_importer->rejectedRows());
    if (!AskYesNo(question))
        return;
    TableImporter &importer = *m_importer;
    bool imported = false;
    // Any exception still drops the importer before it goes on to run(), so a failed import can
    // never be repeated without a new check.
    try {
        imported = importer.import(*m_file, m_sheet->currentIndex());
    } catch (...) {
        invalidate();
        throw;
    }
    if (!imported) {
        // The text is copied before invalidate(), which destroys the importer that `importer`
        // refers to.
        const QString text = importer.errorText();
        invalidate();
        ShowWarning(QStringLiteral("没有导入任何数据：") + text);
        return;
    }
    // Read before invalidate() for the same reason; after an import the check is dropped, so the
    // same rows cannot be imported twice.
    const int count = importer.importedRows();
    invalidate();
    m_summary->setText(QStringLiteral("已导入 %1 行").arg(count));
    ShowWarning(QStringLiteral("已导入 %1 行到“%2”").arg(count).arg(m_targetRules.Caption));
}

void TImportForm::TemplateClick()
{
    const QString caption = ImportTargets::Caption(kind());
    // The suggested name is the target's caption followed by the template suffix.
    const QString fileName = MessageService::current().saveFileName(
        QStringLiteral("保存导入模板"), QStringLiteral("Excel 工作簿 (*.xlsx)"), this, caption + QStringLiteral("导入模板.xlsx"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!ImportTargets::SaveTemplate(kind(), fileName, &error))
        ShowWarning(QStringLiteral("模板无法保存：") + error);
}
