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
        db.execute("INSERT INTO QX_REPAIR_MONEY_NAME_TABLE(MONEY_NAME) VALUES('预付修理费')")
        db.execute("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,CAR_DRIVER_EMPLOYEE) "
                   "VALUES('A1','00001','京A12345','解放','T1','D1','李四')")


def open_screen(menu, item, caption):
    title = [c for c in w.menu_bar() if c.name == menu][0]
    w.click(title)
    if os.environ.get("E2E_STEP") == "explore":
        time.sleep(1)
        w.log("menus: %r" % [c.name for c in w.menu_bar()])
        w.log("items: %r" % [(c.name, w.showing(c)) for c in w.descendants(title, "menu item")])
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


def pick_with_button(window, caption, item):
    """Presses the picker button at the right end of a box, takes `item` in the picker."""
    before = {(x.getRoleName(), x.name) for x in w.windows()}
    extents = box(window, caption).queryComponent().getExtents(w.pyatspi.DESKTOP_COORDS)
    w.xdo("mousemove", "--sync", str(extents.x + extents.width - 6), str(extents.y + extents.height // 2))
    w.xdo("click", "1")
    picker = w.wait_for(lambda: next((x for x in w.windows() if (x.getRoleName(), x.name) not in before), None),
                        what="the picker of " + caption)
    time.sleep(0.8)
    node = w.wait_for(lambda: next((n for n in w.descendants(picker) if n.name == item and w.showing(n)), None),
                      what=item + " in " + picker.name)
    w.click(node)
    ok = next((b for b in w.descendants(picker, "push button") if b.name.startswith(("确定", "确认")) and w.showing(b)), None)
    if ok is not None:
        w.click(ok)
    else:
        w.key("F3")
    time.sleep(0.8)
    if find_window(picker.name) is not None:
        w.fail("the picker %s stayed open after F3" % picker.name)
        w.close_window(picker)


def first_button(window, name):
    return next(b for b in w.descendants(window, "push button") if b.name == name and w.showing(b))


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


def vehicle_page(step):
    """The vehicle screen's repair page: a second repair, part of it paid, then verified."""
    screen = open_screen("车辆管理", "车辆资料录入编辑", "车辆资料录入编辑窗口")
    time.sleep(1.5)
    shot("05-vehicle-screen")
    for _ in range(3):
        extra = [x for x in w.windows() if x.getRoleName() not in ("frame", "filler")]
        if not extra:
            break
        w.log("on opening: %s %r" % (extra[-1].getRoleName(), extra[-1].name))
        w.key("Return")
        time.sleep(1)
    all_data = next((b for b in w.descendants(w.application(), "push button") if b.name == "全部数据" and w.showing(b)), None)
    if all_data is not None:
        w.click(all_data)
        time.sleep(1)
    shot("06-vehicle-list")
    w.key("ctrl+f")
    time.sleep(1.5)
    for _ in range(3):
        extra = [x for x in w.windows() if x.getRoleName() not in ("frame", "filler")]
        if not extra:
            break
        w.log("on the page: %s %r" % (extra[-1].getRoleName(), extra[-1].name))
        w.key("Return")
        time.sleep(1)
    shot("07-repair-page")
    w.click(first_button(screen, "付款资料"))
    dialog = w.wait_for(lambda: find_window("车辆维修保养收付款数据录入编辑窗口"), what="the payments dialog")
    time.sleep(1)
    shot("08-payments")
    # A payment of 100.2 against the repair of 350.5.
    w.key("F5")
    time.sleep(0.8)
    # The type's drop-down list: opened by its arrow, the second item taken.
    extents = box(dialog, "收支类别").queryComponent().getExtents(w.pyatspi.DESKTOP_COORDS)
    w.xdo("mousemove", "--sync", str(extents.x + extents.width - 8), str(extents.y + extents.height // 2))
    w.xdo("click", "1")
    time.sleep(0.8)
    w.key("Down")
    w.key("Return")
    time.sleep(0.3)
    shot("08b-type-chosen")
    pick_with_button(dialog, "帐款名称", "预付修理费")
    pick_with_button(dialog, "帐款类别", "维修支出")
    w.type_into(box(dialog, "帐款金额"), "100.2")
    pick_with_button(dialog, "部门名称", "运输部")
    shot("09-payment-typed")
    w.key("F8")
    answer_alerts()
    shot("10-payment-saved")
    if step == "explore2":
        dump(dialog)
        return
    w.key("F12")
    time.sleep(1)
    with database() as db:
        row = db.execute("SELECT CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY FROM QX_CAR_REPAIR_TABLE").fetchone()
    w.log("after the payment: paid %r, unpaid %r" % row)
    if tuple(row) != (100.2, 250.3):
        w.fail("after paying 100.2 of 350.5 the repair shows %r" % (row,))
    shot("11-after-payment")
    # Verify on the page: the entry books what is left, the amounts follow.
    w.click(first_button(screen, "审核"))
    answer_alerts()
    time.sleep(1)
    shot("12-verified")
    with database() as db:
        entries = db.execute("SELECT MONEY_RECORD_ID,MONEY_NAME,MONEY_OUT_NUMBER,STATUS FROM QX_INTO_OUT_MONEY_TABLE "
                             "ORDER BY MONEY_OUT_NUMBER").fetchall()
        repair = db.execute("SELECT CAR_REPAIR_ID,STATUS,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY FROM QX_CAR_REPAIR_TABLE").fetchone()
    w.log("entries after verify: %r; repair %r" % (entries, repair))
    if [e[2] for e in entries] != [100.2, 250.3] or entries[1][0] != repair[0] or repair[1:] != ("已审核", 350.5, 0):
        w.fail("after verify: entries %r, repair %r" % (entries, repair))
    boxes = {name: box(screen, name).queryText().getText(0, -1) for name in ("已付金额", "未付金额", "合计费用")}
    w.log("the page shows %r" % boxes)
    if boxes != {"已付金额": "350.5", "未付金额": "0", "合计费用": "350.5"}:
        w.fail("the page shows %r after verify" % boxes)
    w.key("F12")
    time.sleep(1)
    # The repair screen shows the same totals.
    repairs = open_screen("车辆管理", "车辆维修资料管理", "车辆维修资料管理窗口")
    time.sleep(1)
    w.key("Return")
    all_data = w.wait_for(lambda: next((b for b in w.descendants(w.application(), "push button")
                                        if b.name == "全部数据" and w.showing(b)), None), what="the find dialog")
    w.click(all_data)
    time.sleep(1.5)
    shot("13-repair-screen-after")
    shown = {name: box(repairs, name).queryText().getText(0, -1) for name in ("已付金额", "未付金额")}
    w.log("the repair screen shows %r" % shown)
    if shown != {"已付金额": "350.5", "未付金额": "0"}:
        w.fail("the repair screen shows %r after verify" % shown)


def main():
    try:
        w.start_program()
        prepare()
        step = os.environ.get("E2E_STEP", "all")
        screen = open_screen("车辆管理", "车辆维修资料管理", "车辆维修资料管理窗口")
        time.sleep(1.5)
        shot("01-repair-screen")
        # The sort order is asked as the screen opens (by repair date), then the find
        # dialog offers a search: all data.
        w.key("Return")
        all_data = w.wait_for(lambda: next((b for b in w.descendants(w.application(), "push button")
                                            if b.name == "全部数据" and w.showing(b)), None), what="the find dialog")
        w.click(all_data)
        time.sleep(1)
        answer_alerts()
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
        # The picker lists the matching vehicle; F3 takes it (its default button closes).
        w.key("F3")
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
        vehicle_page(os.environ.get("E2E_STEP", "all"))
    finally:
        w.stop_program()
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
