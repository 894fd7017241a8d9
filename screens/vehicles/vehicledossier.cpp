/*
 * Builds the printed dossier of one vehicle as a TQXReport. A Reader runs the queries and appends
 * rows to a VehicleDossierLines dataset. Each row has a kind and cells C0, C1, and so on. Build
 * appends each section title and then calls the matching Reader step, so the order of calls is the
 * printed order. Build then makes one detail band per row kind with layOutTable, whose cell names
 * must match the order of each row's cells. Finally it gives the report two lookups: the band that
 * prints a row, and the heading band repeated when a table continues on a new page. FirstPicture
 * supplies the picture section.
 */
#include "vehicledossier.h"

#include "appvalues.h"
#include "attachmentstore.h"
#include "cjkfont.h"
#include "databaseengine.h"
#include "dataset.h"
#include "dbhelpers.h"
#include "picturefile.h"
#include "sqldialect.h"
#include "texthelpers.h"
#include "tqxreport.h"
#include "vehicledossierlines.h"
#include "vehicledossiertotals.h"

#include <QHash>
#include <array>
#include <vector>

namespace {

using Lines = VehicleDossierLines;

// Band heights are in the same millimetre units as the column widths.
constexpr qreal RowHeight = 6;
constexpr qreal HeadHeight = 7;
constexpr qreal PictureHeight = 80;
// The longest side a decoded picture keeps, and the resolution it is printed at: enough for
// paper, and the PDF carries no more of it than that.
constexpr int PictureSide = 1900;
constexpr qreal PictureDpi = 200;

// A null amount prints as blank, whereas cents() always prints a number.
QString money(const QVariant &value)
{
    return value.isNull() ? QString() : FormatMoney(2, false, value.toDouble());
}

// Converts whole cents to a money text, for example 123456 cents to 1234.56.
QString cents(MoneyCents amount)
{
    return FormatMoney(2, false, double(amount.cents()) / 100);
}

// ---- Reading ---------------------------------------------------------------------------------

struct Reader
{
    QString key;      // the vehicle's key as an SQL text
    QString vehicle;  // " WHERE CAR_RECORD_ID = " the key
    // The Reader holds references, so the dialect, range and lines must outlive it. Build keeps
    // all three alive.
    const SqlDialect &dialect;
    const VehicleDossierRange &range;
    Lines &lines;

    // The message depends on the range. With every date it reads "没有" plus the records; with a
    // range it reads "该日期范围内没有" plus the records.
    QString nothingIn(const QString &records) const
    {
        return (range.coversAll() ? QStringLiteral("没有") : QStringLiteral("该日期范围内没有")) + records;
    }

    // Every row is appended even when the vehicle has no record. In that case all values are
    // empty, so the section keeps its shape. The rows are six four-cell pairs, then a status row
    // with two empty cells, then three wide rows.
    void fieldRows(const Dataset &car)
    {
        const auto text = [&car](const char *name) { return car.eof() ? QString() : car.text(QLatin1String(name)); };
        const std::array<std::array<const char *, 4>, 6> pairs{{
            {"车辆编号", "CAR_ORDER_ID", "车辆牌号", "CAR_ID"},
            {"型号规格", "CAR_NAME", "车辆类别", "CAR_TYPE_NAME"},
            {"所属部门", "COMPANY_NAME", "驾驶员", "CAR_DRIVER_EMPLOYEE"},
            {"购置日期", "CAR_BUY_DATE", "购置金额", "CAR_BUY_MONEY"},
            {"发动机号", "ENGINE_NUMBER", "车架号", "BATHOLITH_NUMBER"},
            {"载重吨位", "CAR_LOAD_NUMBER", "座位数量", "CAR_PEW_NUMBER"},
        }};
        for (const auto &pair : pairs) {
            QString second = text(pair[3]);
            // Only the purchase amount is formatted as money. The eof check keeps value() from
            // being read when there is no row.
            if (QLatin1String(pair[3]) == QLatin1String("CAR_BUY_MONEY") && !car.eof())
                second = money(car.value(QStringLiteral("CAR_BUY_MONEY")));
            lines.append(Lines::Fields, {QString::fromUtf8(pair[0]), text(pair[1]), QString::fromUtf8(pair[2]), second});
        }
        lines.append(Lines::Fields, {QStringLiteral("车辆状态"), text("CAR_STATUS"), QString(), QString()});
        lines.append(Lines::WideField, {QStringLiteral("年检情况"), text("CAR_VERIFY_CIRCS")});
        lines.append(Lines::WideField, {QStringLiteral("保险情况"), text("CAR_INSURE_CIRCS")});
        lines.append(Lines::WideField, {QStringLiteral("备注"), text("NOTE")});
    }

    // Entries of the account book settling the records of `keys` (a sub-select), by record.
    QHash<QString, std::vector<QStringList>> entries(const QString &keys)
    {
        QHash<QString, std::vector<QStringList>> byRecord;
        // A single query fetches the entries of all records named by the sub-select. Ordering by
        // record, date and entry key puts each record's entries in date order within its vector.
        std::unique_ptr<Dataset> rows = OpenSQL(
            MainDatabaseName, QStringLiteral("SELECT CAR_WORK_ID,MONEY_DATE,MONEY_TYPE,MONEY_NAME,MONEY_ID,EMPLOYEE_NAME,STATUS,"
                                             "MONEY_INTO_NUMBER,MONEY_OUT_NUMBER FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID IN (")
                                  + keys + QStringLiteral(") ORDER BY CAR_WORK_ID,MONEY_DATE,MONEY_RECORD_ID"));
        for (; !rows->eof(); rows->next()) {
            // An entry typed "支出" shows the out column; any other type shows the into column. Cell
            // 0 is left empty here, and tasks() or repairs() fills it with the receipt or payment
            // label.
            const bool out = rows->text(2) == QStringLiteral("支出");
            byRecord[rows->text(0)].push_back({QString(), rows->text(1), rows->text(2), rows->text(3), rows->text(4),
                                               rows->text(5), rows->text(6), money(rows->value(out ? 8 : 7))});
        }
        return byRecord;
    }

    void tasks()
    {
        // The sub-select uses the same vehicle and date condition as the task query below. This
        // means receipts are fetched only for the tasks that will be printed.
        QHash<QString, std::vector<QStringList>> receipts = entries(
            QStringLiteral("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE") + vehicle + range.condition(QStringLiteral("WORK_START_DATE"), dialect));
        std::unique_ptr<Dataset> rows = OpenSQL(
            MainDatabaseName,
            QStringLiteral("SELECT A.CAR_WORK_ID,A.WORK_ID,A.WORK_START_DATE,A.WORK_END_DATE,T.WORK_TYPE_NAME,A.WORK_CONTENT,"
                           "A.WORK_PLACE,A.WORK_COMPANY,A.WORK_MONEY,A.WORK_PAY_MONEY,A.WORK_OWE_MONEY,A.STATUS "
                           "FROM QX_CAR_WORK_TABLE A LEFT JOIN QX_WORK_TYPE_TABLE T ON T.WORK_TYPE_ID = A.WORK_TYPE_ID")
                + QStringLiteral(" WHERE A.CAR_RECORD_ID = ") + key + range.condition(QStringLiteral("A.WORK_START_DATE"), dialect)
                + QStringLiteral(" ORDER BY A.WORK_START_DATE,A.WORK_ID"));
        if (rows->eof()) {
            lines.append(Lines::Empty, {nothingIn(QStringLiteral("工作任务"))});
            return;
        }
        lines.append(Lines::TaskHead, {});
        for (int number = 1; !rows->eof(); rows->next(), ++number) {
            // The place goes in brackets after the task content. When there is no content, the
            // place stands alone without brackets.
            QString content = rows->text(5);
            if (!rows->text(6).isEmpty())
                content += (content.isEmpty() ? QString() : QStringLiteral("（")) + rows->text(6)
                           + (content.isEmpty() ? QString() : QStringLiteral("）"));
            lines.append(Lines::TaskRow, {QString::number(number), rows->text(1), rows->text(2), rows->text(3), rows->text(4),
                                          content, rows->text(7), money(rows->value(8)), money(rows->value(9)),
                                          money(rows->value(10)), rows->text(11)});
            // operator[] adds an empty list for a task with no entries, so nothing is printed
            // under it. Each receipt row goes directly under its task.
            for (QStringList &receipt : receipts[rows->text(0)]) {
                receipt[0] = QStringLiteral("收款");
                lines.append(Lines::ReceiptRow, receipt);
            }
        }
    }

    void repairs()
    {
        // The payments are limited to the repairs the main query returns, through the same vehicle
        // and date condition.
        QHash<QString, std::vector<QStringList>> payments =
            entries(QStringLiteral("SELECT CAR_REPAIR_ID FROM QX_CAR_REPAIR_TABLE") + vehicle
                    + range.condition(QStringLiteral("CAR_REPAIR_DATE"), dialect));
        std::unique_ptr<Dataset> rows = OpenSQL(
            MainDatabaseName,
            QStringLiteral("SELECT A.CAR_REPAIR_ID,A.REPAIR_ID,A.CAR_REPAIR_DATE,T.REPAIR_TYPE_NAME,A.CAR_REPAIR_PART,"
                           "A.CAR_REPAIR_HARDWARE,A.CAR_REPAIR_PLACE,A.CAR_HARDWARE_MONEY,A.CAR_SERVER_MONEY,A.CAR_REPAIR_MONEY,"
                           "A.CAR_REPAIR_PAY_MONEY,A.CAR_REPAIR_OWE_MONEY "
                           "FROM QX_CAR_REPAIR_TABLE A LEFT JOIN QX_REPAIR_TYPE_TABLE T ON T.REPAIR_TYPE_ID = A.REPAIR_TYPE_ID")
                + QStringLiteral(" WHERE A.CAR_RECORD_ID = ") + key + range.condition(QStringLiteral("A.CAR_REPAIR_DATE"), dialect)
                + QStringLiteral(" ORDER BY A.CAR_REPAIR_DATE,A.REPAIR_ID"));
        if (rows->eof()) {
            lines.append(Lines::Empty, {nothingIn(QStringLiteral("维修记录"))});
            return;
        }
        lines.append(Lines::RepairHead, {});
        for (int number = 1; !rows->eof(); rows->next(), ++number) {
            // Part and materials are joined with "：". When either one is empty, the other stands
            // alone.
            QString part = rows->text(4);
            if (!rows->text(5).isEmpty())
                part += (part.isEmpty() ? QString() : QStringLiteral("：")) + rows->text(5);
            lines.append(Lines::RepairRow, {QString::number(number), rows->text(1), rows->text(2), rows->text(3), part,
                                            rows->text(6), money(rows->value(7)), money(rows->value(8)), money(rows->value(9)),
                                            money(rows->value(10)), money(rows->value(11))});
            for (QStringList &payment : payments[rows->text(0)]) {
                payment[0] = QStringLiteral("付款");
                lines.append(Lines::PaymentRow, payment);
            }
        }
    }

    // Documents are filtered by vehicle only. All of them are listed whatever the range, which is
    // why the empty message has no date wording.
    void documents()
    {
        std::unique_ptr<Dataset> rows =
            OpenSQL(MainDatabaseName, QStringLiteral("SELECT FILE_TITLE_NAME,SAVE_DATE,FILE_SAVE_NAME,NOTE FROM QX_CAR_FILE_TABLE")
                                          + vehicle + QStringLiteral(" ORDER BY SAVE_DATE,FILE_RECORD_ID"));
        if (rows->eof()) {
            lines.append(Lines::Empty, {QStringLiteral("没有相关文档")});
            return;
        }
        lines.append(Lines::DocumentHead, {});
        for (int number = 1; !rows->eof(); rows->next(), ++number)
            lines.append(Lines::DocumentRow, {QString::number(number), rows->text(0), rows->text(1),
                                              AttachmentStore::SafeName(rows->text(2)), rows->text(3)});
    }

    void reminders()
    {
        std::unique_ptr<Dataset> rows = OpenSQL(
            MainDatabaseName, QStringLiteral("SELECT AWAKE_ID,AWAKE_DATE,AWAKE_NAME,AWAKE_RESULT,AWAKE_EMPLOYEE_NAME,STATUS,NOTE "
                                             "FROM QX_CAR_AWAKE_TABLE")
                                  + vehicle + range.condition(QStringLiteral("AWAKE_DATE"), dialect)
                                  + QStringLiteral(" ORDER BY AWAKE_DATE,AWAKE_ID"));
        if (rows->eof()) {
            lines.append(Lines::Empty, {nothingIn(QStringLiteral("事务提醒"))});
            return;
        }
        lines.append(Lines::ReminderHead, {});
        for (int number = 1; !rows->eof(); rows->next(), ++number) {
            QString what = rows->text(2);
            // A reminder's note is added in brackets after its content.
            if (!rows->text(6).isEmpty())
                what += QStringLiteral("（") + rows->text(6) + QStringLiteral("）");
            lines.append(Lines::ReminderRow, {QString::number(number), rows->text(0), rows->text(1), what, rows->text(3),
                                              rows->text(4), rows->text(5)});
        }
    }

    // There are four rows, each pairing a work-task figure with a repair figure. The profit comes
    // from VehicleDossierTotals::profit(). All amounts print from whole cents.
    void totals(const QString &carRecordId)
    {
        const VehicleDossierTotals sums = VehicleDossierTotals::Of(carRecordId, range);
        lines.append(Lines::Totals, {QStringLiteral("收费金额"), cents(sums.revenue), QStringLiteral("维修费用"), cents(sums.repairCost)});
        lines.append(Lines::Totals, {QStringLiteral("已收金额"), cents(sums.received), QStringLiteral("已付金额"), cents(sums.repairPaid)});
        lines.append(Lines::Totals,
                     {QStringLiteral("未收金额"), cents(sums.outstanding), QStringLiteral("未付金额"), cents(sums.repairUnpaid)});
        lines.append(Lines::Totals, {QStringLiteral("其他支出"), cents(sums.otherExpenditure), QStringLiteral("利润"), cents(sums.profit())});
    }
};

// ---- Layout ----------------------------------------------------------------------------------

struct Column
{
    const char *caption;
    qreal width;  // millimetres
    bool number = false;
    bool wrap = false;
};

// A ruled table: its heading band (kept with the first row) and its row band (stretching
// for the wrapped columns) from `left`, the cells reading C0, C1, ... in order.
void layOutTable(TQXReportBand *head, TQXReportBand &row, const std::vector<Column> &columns, qreal left,
                 const QFont &font)
{
    qreal x = left;
    row.height = RowHeight;
    row.stretches = true;
    row.font = font;
    if (head) {
        head->height = HeadHeight;
        // keepsWithNext keeps a heading from being printed at the bottom of a page without its
        // first row.
        head->keepsWithNext = true;
        head->font = CjkFont(QStringLiteral("黑体"), font.pointSizeF());
    }
    int cell = 0;
    for (const Column &column : columns) {
        if (head) {
            head->addShape(QRectF(x, 0, column.width, HeadHeight), TQXReportItem::ShapeKind::Rectangle);
            head->addLabel(QRectF(x, 0, column.width, HeadHeight), QString::fromUtf8(column.caption), Qt::AlignCenter)->wordWrap =
                true;
        }
        row.addShape(QRectF(x, 0, column.width, RowHeight), TQXReportItem::ShapeKind::Rectangle);
        TQXReportItem *text = row.addDataText(QRectF(x, 0, column.width, RowHeight), QStringLiteral("C") + QString::number(cell),
                                              (column.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        text->wordWrap = column.wrap;
        x += column.width;
        ++cell;
    }
}

// The page header is 17 units high. The report title is centred in the top 9. Below it, the
// vehicle line takes the left 70% and the company name the right 30%, with a rule at 16.5. The
// footer shows "共N页" on the left, "第N页" in the centre and the print date on the right.
void layOutPageParts(TQXReport &report, const QString &vehicleLine)
{
    const qreal width = report.bandArea().width();
    TQXReportBand &header = report.pageHeader();
    header.height = 17;
    header.font = CjkFont(QStringLiteral("宋体"), 9);
    header.addSystemData(QRectF(0, 0, width, 9), TQXReportItem::SystemKind::Title, QString(), Qt::AlignCenter)->font =
        CjkFont(QStringLiteral("宋体"), 16, true);
    header.addLabel(QRectF(0, 10, width * 0.7, 6), vehicleLine);
    header.addLabel(QRectF(width * 0.7, 10, width * 0.3, 6), App().CompanyName, Qt::AlignRight | Qt::AlignVCenter);
    header.addHorizontalLine(0, width, 16.5, 0.3);

    TQXReportBand &footer = report.pageFooter();
    footer.height = 9;
    footer.font = CjkFont(QStringLiteral("宋体"), 9);
    footer.addHorizontalLine(0, width, 1, 0.2);
    // OnPrint appends "页" after the page count. The prefix has already supplied "共", giving "共N页".
    footer.addSystemData(QRectF(0, 2, 40, 6), TQXReportItem::SystemKind::PageCount, QStringLiteral("共"))->OnPrint =
        [](QString &text, QFont &) { text += QStringLiteral("页"); };
    footer.addSystemData(QRectF(width / 2 - 20, 2, 40, 6), TQXReportItem::SystemKind::PageNumber, QStringLiteral("第"),
                         Qt::AlignCenter)
        ->OnPrint = [](QString &text, QFont &) { text += QStringLiteral("页"); };
    footer.addSystemData(QRectF(width - 60, 2, 60, 6), TQXReportItem::SystemKind::Date, QStringLiteral("打印日期:"),
                         Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// Returns the picture that sorts first by ORDER_ID and then by picture key. It returns an empty
// image when there is no row, the key is empty, the stored file is missing, or loading fails.
QImage VehicleDossier::FirstPicture(const QString &carRecordId)
{
    const QVariantList first = GetRowValues(MainDatabaseName, QStringLiteral("SELECT CAR_PICTURE_ID,CAR_PICTURE FROM QX_CAR_PICTURE_TABLE "
                                                                             "WHERE CAR_RECORD_ID = ")
                                                                  + sqlText(carRecordId)
                                                                  + QStringLiteral(" ORDER BY ORDER_ID,CAR_PICTURE_ID"))
                                   .toList();
    if (first.isEmpty() || first.value(0).toString().isEmpty())
        return QImage();
    const AttachmentStore store(App().DataDir);
    const QString key = first.value(0).toString();
    QImage picture;
    if (!store.Exists(key) || LoadPicture(store.StoredPath(key), first.value(1).toString(), picture) != PictureLoad::Loaded)
        return QImage();
    // Large pictures are shrunk to a longest side of 1900, keeping the aspect ratio. For example,
    // 3800 x 2000 becomes 1900 x 1000.
    if (picture.width() > PictureSide || picture.height() > PictureSide)
        picture = picture.scaled(PictureSide, PictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

std::unique_ptr<TQXReport> VehicleDossier::Build(const QString &carRecordId, const VehicleDossierRange &range)
{
    auto report = std::make_unique<TQXReport>(QStringLiteral("RepCarDossier"));
    report->setTitle(QStringLiteral("车辆档案"));
    // The dataset is created with the report as its parent. The band lookups set below store this
    // raw pointer.
    auto *lines = new Lines(report.get());
    const SqlDialect &dialect = DatabaseEngine::byName(MainDatabaseName).dialect();
    const QString key = sqlText(carRecordId);
    Reader reader{key, QStringLiteral(" WHERE CAR_RECORD_ID = ") + key, dialect, range, *lines};

    std::unique_ptr<Dataset> car = OpenSQL(
        MainDatabaseName,
        QStringLiteral("SELECT A.*,T.CAR_TYPE_NAME,C.COMPANY_NAME FROM QX_CAR_TABLE A "
                       "LEFT JOIN QX_CAR_TYPE_TABLE T ON T.CAR_TYPE_ID = A.CAR_TYPE_ID "
                       "LEFT JOIN SYS_COMPANY_TABLE C ON C.COMPANY_ID = A.COMPANY_ID WHERE A.CAR_RECORD_ID = ")
            + sqlText(carRecordId));
    // When there is no vehicle record, the plate and model are empty, and the page header still
    // prints its captions.
    const QString plate = car->eof() ? QString() : car->text(QStringLiteral("CAR_ID"));
    const QString model = car->eof() ? QString() : car->text(QStringLiteral("CAR_NAME"));

    lines->append(Lines::SectionTitle, {QStringLiteral("一、车辆资料")});
    reader.fieldRows(*car);
    // Counting the pictures separately lets the title give the total. It also separates "no
    // picture" from "picture could not be read", which happens when the count is above 0 but
    // FirstPicture returns nothing.
    const int pictures = int(GetNumberValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_PICTURE_TABLE") + reader.vehicle));
    const QImage picture = pictures > 0 ? FirstPicture(carRecordId) : QImage();
    lines->append(Lines::SectionTitle,
                  {QStringLiteral("二、车辆图片") + (pictures > 0 ? QStringLiteral("（共%1张，印第一张）").arg(pictures) : QString())});
    if (picture.isNull())
        lines->append(Lines::Empty, {pictures > 0 ? QStringLiteral("车辆图片不能读取") : QStringLiteral("没有车辆图片")});
    else
        lines->append(Lines::Picture, {});
    lines->append(Lines::SectionTitle, {QStringLiteral("三、相关文档")});
    reader.documents();
    lines->append(Lines::SectionTitle, {QStringLiteral("四、工作任务及收款")});
    reader.tasks();
    lines->append(Lines::SectionTitle, {QStringLiteral("五、维修记录及付款")});
    reader.repairs();
    lines->append(Lines::SectionTitle, {QStringLiteral("六、事务提醒")});
    reader.reminders();
    lines->append(Lines::SectionTitle, {QStringLiteral("七、收支合计")});
    reader.totals(carRecordId);
    // Every row is appended before the dataset is set, and bands are chosen later by each row's
    // kind.
    report->setDataSet(lines);

    layOutPageParts(*report, QStringLiteral("车辆牌号：") + plate + QStringLiteral("　型号规格：") + model
                                 + QStringLiteral("　日期范围：") + range.text());
    const qreal width = report->bandArea().width();
    const QFont font = CjkFont(QStringLiteral("宋体"), 9);
    const QFont tableFont = CjkFont(QStringLiteral("宋体"), 8);
    const QFont small = CjkFont(QStringLiteral("宋体"), 7.5);
    // The bands are indexed by row kind. A kind that gets no band stays null. The lambda adds a
    // detail band and records it under its kind.
    std::array<TQXReportBand *, Lines::KindCount> bands{};
    const auto band = [&report, &bands](Lines::Kind kind) -> TQXReportBand & {
        bands[kind] = &report->addDetailBand();
        return *bands[kind];
    };

    TQXReportBand &title = band(Lines::SectionTitle);
    title.height = 10;
    title.keepsWithNext = true;
    title.addDataText(QRectF(0, 2, width, 7), QStringLiteral("C0"))->font = CjkFont(QStringLiteral("黑体"), 12, true);
    title.addHorizontalLine(0, width, 9.5, 0.3);

    const qreal caption = 24;
    // A caption of 24 and a value of half the width minus 24 fill one line with two pairs. For
    // example, at a width of 180 the value is 66, since 24 + 66 + 24 + 66 = 180.
    const qreal value = width / 2 - caption;
    TQXReportBand &fields = band(Lines::Fields);
    layOutTable(nullptr, fields, {{"", caption}, {"", value, false, true}, {"", caption}, {"", value, false, true}}, 0, font);
    layOutTable(nullptr, band(Lines::Totals), {{"", caption}, {"", value, true}, {"", caption}, {"", value, true}}, 0, font);
    TQXReportBand &wide = band(Lines::WideField);
    layOutTable(nullptr, wide, {{"", caption}, {"", width - caption, false, true}}, 0, font);

    TQXReportBand &pictureBand = band(Lines::Picture);
    pictureBand.height = PictureHeight + 2;
    QImage printed = picture;
    if (!printed.isNull()) {
        // Fits the picture into width x 80 mm and turns millimetres into dots at 200 dpi. For
        // example, 1900 x 1000 fits as 152 x 80 mm, which is about 1197 x 630 dots. Only larger
        // images are scaled, and only down.
        const QSize dots = (QSizeF(printed.size()).scaled(QSizeF(width, PictureHeight), Qt::KeepAspectRatio) / 25.4 * PictureDpi).toSize();
        if (printed.width() > dots.width())
            printed = printed.scaled(dots, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // The picture item is added even when the image is null. The band prints only if a Picture row
    // was appended.
    pictureBand.addPicture(QRectF(0, 1, width, PictureHeight), printed);

    TQXReportBand &empty = band(Lines::Empty);
    empty.height = 7;
    empty.font = font;
    empty.addDataText(QRectF(4, 0, width - 4, 7), QStringLiteral("C0"));

    // The fixed columns take 140 (8 + 70 + 18 + 44), and the note column gets the rest of the
    // width.
    layOutTable(&band(Lines::DocumentHead), band(Lines::DocumentRow),
                {{"序号", 8, true}, {"文档标题", 70, false, true}, {"保存日期", 18}, {"文件名称", 44, false, true},
                 {"备注", width - 140, false, true}},
                0, tableFont);
    // The fixed columns total 172, and the status column gets the rest of the width.
    layOutTable(&band(Lines::TaskHead), band(Lines::TaskRow),
                {{"序号", 8, true},
                 {"工作编号", 17, false, true},
                 {"起始日期", 18},
                 {"结束日期", 18},
                 {"工作类别", 15, false, true},
                 {"工作任务（地点）", 28, false, true},
                 {"工作单位", 20, false, true},
                 {"收费金额", 16, true, true},
                 {"已收金额", 16, true, true},
                 {"未收金额", 16, true, true},
                 {"状态", width - 172, false, true}},
                0, tableFont);
    // A task's receipts and a repair's payments under it, indented past its number.
    const std::vector<Column> entry{{"", 10},       {"", 18},          {"", 10}, {"", 42, false, true}, {"", 28, false, true},
                                    {"", 20, false, true}, {"", 16}, {"", width - 152, true, true}};
    // Entry rows start 8 in, past the number column. Their fixed columns total 144, so the amount
    // column's width of width − 152 ends exactly at the right edge. The eight cells match the
    // lists built by entries().
    layOutTable(nullptr, band(Lines::ReceiptRow), entry, 8, small);
    layOutTable(nullptr, band(Lines::PaymentRow), entry, 8, small);
    // The fixed columns total 174, and the unpaid column gets the rest of the width.
    layOutTable(&band(Lines::RepairHead), band(Lines::RepairRow),
                {{"序号", 8, true},
                 {"维修编号", 17, false, true},
                 {"维修日期", 18},
                 {"维修类别", 15, false, true},
                 {"维修部位及材料", 36, false, true},
                 {"维修地点", 20, false, true},
                 {"材料费用", 14, true, true},
                 {"人工费用", 14, true, true},
                 {"合计费用", 16, true, true},
                 {"已付金额", 16, true, true},
                 {"未付金额", width - 174, true, true}},
                0, tableFont);
    // The fixed columns total 168, and the status column gets the rest of the width.
    layOutTable(&band(Lines::ReminderHead), band(Lines::ReminderRow),
                {{"序号", 8, true},
                 {"提醒编号", 18, false, true},
                 {"提醒日期", 18},
                 {"提醒内容", 52, false, true},
                 {"处理结果", 50, false, true},
                 {"提醒人员", 22, false, true},
                 {"状态", width - 168, false, true}},
                0, tableFont);
    // Each row prints with the band recorded for its kind. The lambda captures copies of the
    // pointers, so it stays valid after Build returns, for as long as the report and its dataset
    // exist.
    report->DetailBandOf = [lines, bands](const TQXReport &, int row) -> const TQXReportBand * { return bands[lines->kind(row)]; };
    // When a table carries on to a new page, its heading is printed again. Receipt and payment
    // rows bring back the heading of their task or repair table. Other kinds repeat nothing.
    report->ContinuationBandOf = [lines, bands](const TQXReport &, int row) -> const TQXReportBand * {
        switch (lines->kind(row)) {
        case Lines::DocumentRow: return bands[Lines::DocumentHead];
        case Lines::TaskRow:
        case Lines::ReceiptRow: return bands[Lines::TaskHead];
        case Lines::RepairRow:
        case Lines::PaymentRow: return bands[Lines::RepairHead];
        case Lines::ReminderRow: return bands[Lines::ReminderHead];
        default: return nullptr;
        }
    };
    return report;
}
