#!/usr/bin/python3
"""A clerk imports the fleet from a workbook, driven through the real program on a virtual
display: a generated vehicle sheet with a few bad rows is chosen in the import window, the
rows are checked, the refused ones read, the import confirmed, and the new vehicles are
looked at on the vehicle screen. Screenshots go to the folder given as the fourth argument."""
import os
import subprocess
import sys
import time
import zipfile
from xml.sax.saxutils import escape

import repairs as r
import walkthrough as w

SHEET_ROWS = [
    ["车辆牌号", "车辆型号", "车辆类别", "所属部门", "购置日期", "购置金额", "备注"],
    ["京B10001", "解放 J6", "货车", "运输部", "2024-03-05", "250000.5", "新车"],
    ["京B10002", "东风天龙", "货车", "运输部", 45500, "1,200", "说\"好\""],
    ["京A12345", "重复牌号", "货车", "运输部", "", "", ""],          # the plate is stored already
    ["京B10003", "", "货车", "运输部", "", "", ""],                  # no model
    ["京B10004", "宇通", "卡车", "运输部", "", "", ""],              # no such category
    ["京B10005", "金龙", "货车", "运输部", "2024-13-01", "12.345", ""],  # bad date and amount
    ["京B10001", "再次出现", "货车", "运输部", "", "", ""],          # repeated in the sheet
    ["京B10006", "福田欧曼", "货车", "运输部", "2023年12月1日", "98000", "分期"],
]


def write_sheet(path):
    """A one-sheet workbook with inline strings and plain numbers; 45500 is a date serial."""
    rows = []
    for index, values in enumerate(SHEET_ROWS, start=1):
        cells = []
        for column, value in enumerate(values):
            ref = "%s%d" % ("ABCDEFG"[column], index)
            if isinstance(value, int):
                cells.append('<c r="%s" s="1"><v>%d</v></c>' % (ref, value))
            elif value != "":
                cells.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(value)))
        rows.append('<row r="%d">%s</row>' % (index, "".join(cells)))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>' % "".join(rows))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
        book.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
        book.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook xmlns:r="http://schemas.openxmlformats.org/'
                      'officeDocument/2006/relationships"><sheets><sheet name="车辆" sheetId="1" r:id="rId1"/>'
                      '</sheets></workbook>')
        book.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships><Relationship Id="rId1" '
                      'Target="worksheets/sheet1.xml"/></Relationships>')
        book.writestr("xl/styles.xml", '<?xml version="1.0"?><styleSheet><cellXfs count="2"><xf numFmtId="0"/>'
                      '<xf numFmtId="14"/></cellXfs></styleSheet>')
        book.writestr("xl/worksheets/sheet1.xml", sheet)


def main():
    try:
        w.start_program()
        r.prepare()
        window = r.open_screen("基本数据录入编辑", "表格数据导入", "表格数据导入")
        time.sleep(1.0)
        r.shot("import-01-window")
        before = {(x.getRoleName(), x.name) for x in w.windows()}
        w.click(r.first_button(window, "选择文件..."))
        dialog = w.wait_for(lambda: next((x for x in w.windows() if (x.getRoleName(), x.name) not in before), None),
                            what="the file dialog")
        time.sleep(1.0)
        w.type_text(sheet)
        w.key("Return")
        time.sleep(1.5)
        r.shot("import-02-file-chosen")
        w.click_inside(window)
        w.key("F5")
        time.sleep(1.5)
        r.shot("import-03-rejections")
        rejected = [n.name for n in w.descendants(window, "table cell") if n.name and w.showing(n)]
        w.log("cells shown: %r" % rejected)
        summary = [n.name for n in w.descendants(window, "label") if n.name.startswith("可导入")]
        w.log("summary: %r" % summary)
        if summary != ["可导入 3 行，不能导入 5 行"]:
            w.fail("the check says %r" % summary)
        w.key("F6")
        question = w.wait_for(lambda: next(iter(r.alerts()), None), what="the confirmation")
        text = " ".join(l.name for l in w.descendants(question, "label") if l.name)
        w.log("asked: " + text)
        r.shot("import-04-confirm")
        w.click(w.button(question, "是", "Yes"))
        said = r.answer_alerts(expected=("已导入 3 行",))
        if not said:
            w.fail("no message after the import")
        with r.database() as db:
            rows = db.execute("SELECT CAR_ID, CAR_NAME, CAR_TYPE_ID, COMPANY_ID, CAR_BUY_DATE, CAR_BUY_MONEY, NOTE "
                              "FROM QX_CAR_TABLE ORDER BY CAR_ID").fetchall()
        w.log("vehicles: %r" % rows)
        if [row[0] for row in rows] != ["京A12345", "京B10001", "京B10002", "京B10006"]:
            w.fail("the vehicles stored are %r" % rows)
        w.key("F12")
        time.sleep(1.0)
        cars = r.open_screen("车辆管理", "车辆资料录入编辑", "车辆资料录入编辑窗口")
        time.sleep(1.5)
        # The sort order is asked as the screen opens (by vehicle number); a find dialog
        # may follow: all data.
        w.key("Return")
        time.sleep(1.5)
        all_data = next((b for b in w.descendants(w.application(), "push button")
                         if b.name == "全部数据" and w.showing(b)), None)
        if all_data is not None:
            w.click(all_data)
            time.sleep(1.0)
        r.answer_alerts(expected=("",))
        r.shot("import-05-vehicle-screen")
        shown = [n.name for n in w.descendants(cars) if n.name and "京B1000" in n.name and w.showing(n)]
        w.log("vehicle screen shows: %r" % shown)
        if not any("京B10006" in name for name in shown):
            w.fail("the imported vehicles are not on the vehicle screen")
    finally:
        w.stop_program()
    if w.failures:
        w.log("%d failure(s)" % len(w.failures))
        sys.exit(1)
    w.log("import walkthrough passed")


if __name__ == "__main__":
    try:
        main()
    except Exception as error:
        r.shot("import-failure")
        w.log("FAIL: %s (windows: %s)" % (error, w.window_names() if w.process else []))
        sys.exit(1)
