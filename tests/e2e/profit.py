#!/usr/bin/python3
"""The profit statistics, driven through the real program on a virtual display: a generated
fleet (three departments, three vehicle categories, 40 vehicles, two years of tasks, repairs
and money entries) written beside the running program; the screen opened with all data, the
range typed below the grids, by department, then a half year; the chart's trend page, the
print preview with the charts and the spreadsheet export. The totals shown are checked against
the data file. Screenshots go to the folder given as the fourth argument.
Run: tests/e2e/run-walkthrough.sh <ruvelo> <ruvelo-install> profit.py <screenshot folder>"""
import os
import random
import re
import sqlite3
import subprocess
import sys
import time
import urllib.parse
import zipfile

import walkthrough as w

SHOTS = sys.argv[4] if len(sys.argv) > 4 else os.getcwd()
CAPTION = "车辆收益统计报表窗口"


def shot(name):
    path = os.path.join(SHOTS, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=False)
    w.log("screenshot " + path)


def database():
    return sqlite3.connect(os.path.join(w.DATA, "RuveloDataBase.sqlite"), timeout=10)


def prepare():
    """A small fleet with two years of entries, the same on every run."""
    rng = random.Random(28)
    with database() as db:
        root = db.execute("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE ORDER BY COMPANY_ID LIMIT 1").fetchone()[0]
        for key, prior, name in [("D1", root, "运输部"), ("D11", "D1", "一车队"), ("D2", root, "工程部")]:
            db.execute("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES(?,?,?,1)", (key, prior, name))
        for key, prior, name in [("T1", "G001", "客车"), ("T11", "T1", "大客车"), ("T2", "G001", "货车")]:
            db.execute("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES(?,?,?,1)", (key, prior, name))
        vehicles = []
        for i in range(40):
            key = "V%03d" % i
            vehicles.append(key)
            db.execute("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID) "
                       "VALUES(?,?,?,'解放',?,?)", (key, "%05d" % i, "京A%05d" % (10000 + i * 37),
                                                  ["T1", "T11", "T2"][i % 3], ["D1", "D11", "D2"][i % 4 % 3]))
        day0 = time.mktime((2005, 1, 1, 12, 0, 0, 0, 0, -1))

        def date(offset):
            return time.strftime("%Y-%m-%d", time.localtime(day0 + offset * 86400))

        for i in range(8000):
            start = rng.randrange(730)
            money = round(rng.uniform(80, 2400), 2)
            paid = round(money * rng.choice([0, 0.5, 1]), 2)
            db.execute("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_START_DATE,WORK_END_DATE,"
                       "WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY,STATUS) VALUES(?,?,?,?,?,?,?,?,'已完工')",
                       ("W%06d" % i, "W%06d" % i, rng.choice(vehicles), date(start), date(start + rng.randrange(4)),
                        money, paid, round(money - paid, 2)))
        for i in range(1500):
            hardware = round(rng.uniform(0, 3000), 2)
            server = round(rng.uniform(0, 800), 2)
            db.execute("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,CAR_REPAIR_DATE,CAR_HARDWARE_MONEY,"
                       "CAR_SERVER_MONEY,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY,STATUS) "
                       "VALUES(?,?,?,?,?,?,?,?,0,'已审核')",
                       ("R%06d" % i, "R%06d" % i, rng.choice(vehicles), date(rng.randrange(730)), hardware, server,
                        round(hardware + server, 2), round(hardware + server, 2)))
        for i in range(3000):
            db.execute("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,CAR_RECORD_ID,MONEY_DATE,MONEY_TYPE,MONEY_OUT_NUMBER,"
                       "MONEY_NAME) VALUES(?,?,?,'支出',?,'路桥费')",
                       ("M%06d" % i, rng.choice(vehicles), date(rng.randrange(730)), round(rng.uniform(10, 500), 2)))


def expected_profit(first, last):
    """Charged minus repair cost minus other expenditure over every vehicle, from the file."""
    with database() as db:
        charged = db.execute("SELECT COALESCE(SUM(WORK_MONEY),0) FROM QX_CAR_WORK_TABLE WHERE WORK_START_DATE BETWEEN ? AND ?",
                             (first, last)).fetchone()[0]
        cost = db.execute("SELECT COALESCE(SUM(CAR_REPAIR_MONEY),0) FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_DATE BETWEEN ? AND ?",
                          (first, last)).fetchone()[0]
        other = db.execute("SELECT COALESCE(SUM(MONEY_OUT_NUMBER),0) FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_DATE BETWEEN ? AND ? "
                           "AND (CAR_WORK_ID IS NULL OR CAR_WORK_ID = '')", (first, last)).fetchone()[0]
    return round(charged - cost - other, 2)


def open_screen(menu, item, caption):
    title = [c for c in w.menu_bar() if c.name == menu][0]
    w.click(title)
    entry = w.wait_for(lambda: next((c for c in w.descendants(title, "menu item")
                                     if c.name.startswith(item) and w.showing(c)), None), what="menu item " + item)
    w.click(entry)
    return w.wait_for(lambda: next((x for x in w.windows() if x.name == caption), None), what=caption)


def find_window(caption):
    return next((x for x in w.windows() if x.name == caption), None)


def named(window, name, role=None):
    return w.wait_for(lambda: next((n for n in w.descendants(window, role) if n.name == name and w.showing(n)), None),
                      what=name)


def answer_sort():
    """The sort chooser: its first option."""
    w.wait_for(lambda: find_window("排序选择窗口"), what="the sort chooser")
    time.sleep(0.3)
    w.key("Return")
    w.wait_for(lambda: find_window("排序选择窗口") is None, what="the sort chooser to close")


def type_date(screen, caption, text):
    edit = named(screen, caption)
    w.click(edit)
    # The year section selected, then the digits alone: a full section moves on to the next.
    w.key("Home")
    for _ in range(4):
        w.key("shift+Right")
    w.type_text(text.replace("-", ""))
    w.key("Return")
    time.sleep(1.5)
    shown = edit.queryText().getText(0, -1)
    if shown != text:
        w.fail("%s shows %r after typing %r" % (caption, shown, text))


def main():
    try:
        w.start_program()
        prepare()
        screen = open_screen("数据统计报表", "车辆收益统计报表", CAPTION)
        # The find dialog first (all data), then the sort order of the first grouping.
        all_data = w.wait_for(lambda: next((b for b in w.descendants(w.application(), "push button")
                                            if b.name == "全部数据" and w.showing(b)), None), what="the find dialog")
        w.click(all_data)
        answer_sort()
        time.sleep(1)
        shot("profit-01-opened")
        type_date(screen, "起始日期", "2005-01-01")
        type_date(screen, "截止日期", "2006-12-31")
        shot("profit-02-two-years-by-category")
        w.click(named(screen, "按部门名称统计", "radio button"))
        answer_sort()
        time.sleep(1)
        shot("profit-03-by-department")
        type_date(screen, "起始日期", "2006-01-01")
        type_date(screen, "截止日期", "2006-06-30")
        shot("profit-04-half-year-by-department")
        w.click(named(screen, "月度趋势", "page tab"))
        time.sleep(1.5)
        shot("profit-05-trend")
        w.click(named(screen, "连图打印", "check box"))
        w.click_inside(screen)
        w.key("F11")
        preview = w.wait_for(lambda: find_window("打印预览窗口"), timeout=30, what="the preview")
        time.sleep(2)
        shot("profit-06-preview")
        w.click(named(preview, "整页显示"))
        w.click(named(preview, "末一页"))
        time.sleep(1.5)
        shot("profit-07-preview-charts")
        w.click(named(preview, "导到Excel"))
        opened = w.wait_for(lambda: w.help_requests() or None, timeout=30, what="the exported workbook")
        workbook = urllib.parse.unquote(urllib.parse.urlparse(opened[-1]).path) if opened[-1].startswith("file:") else opened[-1]
        w.log("exported: " + workbook)
        with zipfile.ZipFile(workbook) as book:
            sheet = book.read("xl/worksheets/sheet1.xml").decode("utf-8")
            strings = book.read("xl/sharedStrings.xml").decode("utf-8") if "xl/sharedStrings.xml" in book.namelist() else ""
        w.log("sheet: %d characters, 收益金额 in the headings: %s" % (len(sheet), "收益金额" in sheet + strings))
        # The totals row closes the sheet; "收益金额" is its column L.
        cells = re.findall(r'<c r="L(\d+)"[^>]*>(.*?)</c>', sheet)
        total = re.sub(r"<[^>]+>", "", max(cells, key=lambda cell: int(cell[0]))[1]) if cells else ""
        want = expected_profit("2006-01-01", "2006-06-30")
        w.log("exported profit total %s, from the file %.2f" % (total, want))
        if not total or abs(float(total.replace(",", "")) - want) > 0.005:
            w.fail("the exported profit total %r is not %.2f" % (total, want))
        shot("profit-08-exported")
        w.close_window(preview)
        time.sleep(1)
        w.click_inside(screen)
        w.key("F12")
        w.wait_for(lambda: find_window(CAPTION) is None, what="the screen to close")
        w.leave()
    finally:
        w.stop_program()
    if w.failures:
        for failure in w.failures:
            print("FAILED: " + failure)
        sys.exit(1)
    print("profit walkthrough passed")


if __name__ == "__main__":
    main()
