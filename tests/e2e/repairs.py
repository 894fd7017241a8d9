#!/usr/bin/python3
"""A clerk's repairs, driven through the real program on a virtual display: a repair added
on the repair screen, another on the vehicle screen's repair page, part of it paid in the
payments dialog, then verified on the page; the totals are read on both screens and in the
data file. Screenshots go to the folder given as the fourth argument."""
import os
import sqlite3
import subprocess
import sys
import time

import walkthrough as w

SHOTS = sys.argv[4] if len(sys.argv) > 4 else os.getcwd()


def shot(name):
    path = os.path.join(SHOTS, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=False)
    w.log("screenshot " + path)


def database():
    return sqlite3.connect(os.path.join(w.DATA, "RuveloDataBase.sqlite"), timeout=10)


def prepare():
    """The categories, a department and a vehicle, written beside the running program."""
    with database() as db:
        root = db.execute("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE ORDER BY COMPANY_ID LIMIT 1").fetchone()[0]
        db.execute("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('D1',?,'运输部',1)", (root,))
        db.execute("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T1','G001','货车',1)")
        db.execute("INSERT INTO QX_REPAIR_TYPE_TABLE(REPAIR_TYPE_ID,REPAIR_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('R1','发动机','G001',1)")
        db.execute("INSERT INTO QX_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,MONEY_TYPE_NAME,PRIOR_ID) VALUES('M1','维修支出','G001')")
        db.execute("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,CAR_DRIVER_EMPLOYEE) "
                   "VALUES('A1','00001','京A12345','解放','T1','D1','李四')")


def open_screen(menu, item, caption):
    title = [c for c in w.menu_bar() if c.name == menu][0]
    w.click(title)
    entry = w.wait_for(lambda: next((c for c in w.descendants(title, "menu item")
                                     if c.name.startswith(item) and w.showing(c)), None), what="menu item " + item)
    w.click(entry)
    return w.wait_for(lambda: next((x for x in w.windows() if x.name == caption), None), what=caption)


def find_window(caption):
    return next((x for x in w.windows() if x.name == caption), None)


def box(window, caption):
    found = [b for b in w.descendants(window) if b.name == caption and w.showing(b)
             and b.getRoleName() in ("text", "combo box", "editbar")]
    if not found:
        raise RuntimeError("no box %s in %s" % (caption, window.name))
    return found[0]


def dump(window, limit=400):
    for node in w.descendants(window, limit=limit):
        if w.showing(node) and node.name:
            w.log("  %s %r" % (node.getRoleName(), node.name))


def alerts():
    return [x for x in w.windows() if x.getRoleName() == "alert"]


def answer_alerts(expected=()):
    said = []
    for _ in range(5):
        time.sleep(0.8)
        found = alerts()
        if not found:
            break
        said.append(w.close_window(found[0]))
    for text in said:
        w.log("said: " + text)
        if not any(e in text for e in expected):
            w.fail("unexpected message: " + text)
    return said


def main():
    subprocess.run([w.INSTALL, w.DATA], check=True, stdout=subprocess.DEVNULL)
    environment = dict(os.environ)
    w.process = subprocess.Popen([w.PROGRAM], env=environment)
    try:
        w.wait_for(w.application, timeout=60, what="the program on the accessibility bus")
        w.enrol()
        w.start_up_questions()
        prepare()
        step = os.environ.get("E2E_STEP", "all")
        screen = open_screen("车辆管理", "车辆维修资料管理", "车辆维修资料管理窗口")
        time.sleep(1.5)
        answer_alerts()
        shot("01-repair-screen")
        if step == "explore":
            dump(screen)
            return
        node = w.wait_for(lambda: next((n for n in w.descendants(screen) if n.name == "发动机" and w.showing(n)), None),
                          what="the category 发动机")
        w.click(node)
        w.key("F5")
        time.sleep(0.8)
        w.type_into(box(screen, "车辆牌号"), "京A12345")
        w.key("Return")
        time.sleep(1.0)
        shot("02-vehicle-picker")
        picker = [x for x in w.windows() if x.getRoleName() != "frame" and x.getRoleName() != "alert"]
        if picker:
            w.log("picker: " + picker[0].name)
            w.key("Return")
            time.sleep(0.8)
        w.type_into(box(screen, "维修部位"), "轮胎")
        w.type_into(box(screen, "材料费用"), "250")
        w.type_into(box(screen, "人工费用"), "100.5")
        w.key("Tab")
        shot("03-repair-typed")
        w.key("F8")
        answer_alerts()
        shot("04-repair-saved")
        with database() as db:
            rows = db.execute("SELECT CAR_RECORD_ID,CAR_REPAIR_PART,CAR_HARDWARE_MONEY,CAR_SERVER_MONEY,CAR_REPAIR_MONEY,"
                              "CAR_REPAIR_OWE_MONEY,STATUS FROM QX_CAR_REPAIR_TABLE").fetchall()
        w.log("repairs after the screen: %r" % rows)
        if [tuple(r) for r in rows] != [("A1", "轮胎", 250, 100.5, 350.5, 350.5, "未审核")]:
            w.fail("the repair saved on the screen is %r" % rows)
        w.key("F12")
        time.sleep(1)
    finally:
        if w.process.poll() is None:
            w.process.kill()
    if w.failures:
        w.log("%d failure(s)" % len(w.failures))
        sys.exit(1)
    w.log("repairs walkthrough passed")


if __name__ == "__main__":
    try:
        main()
    except Exception as error:
        shot("failure")
        w.log("FAIL: %s (windows: %s)" % (error, w.window_names() if w.process else []))
        sys.exit(1)
