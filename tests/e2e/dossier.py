#!/usr/bin/python3
"""The vehicle dossier through the real program on a virtual display: a generated vehicle
with tasks, receipts, repairs, payments, a picture, a document and reminders; "车辆档案"
(F2) on the vehicle screen shows the preview, then saves the PDF, whose pages are turned into
PNG files (pdftoppm) beside the screenshots in the folder given as the fourth argument."""
import glob
import os
import sqlite3
import subprocess
import sys
import time

import walkthrough as w
from repairs import answer_alerts, first_button, open_screen, shot, find_window

SHOTS = sys.argv[4] if len(sys.argv) > 4 else os.getcwd()


def database():
    return sqlite3.connect(os.path.join(w.DATA, "RuveloDataBase.sqlite"), timeout=10)


def picture(path):
    """A 1200 x 900 test picture (a colour gradient with a frame), written with ImageMagick."""
    subprocess.run(["convert", "-size", "1200x900", "gradient:#2060c0-#f0c040", "-bordercolor", "#803020",
                    "-border", "30", "jpg:" + path], check=True)


def prepare():
    picture(os.path.join(w.DATA, "P0001"))
    with database() as db:
        root = db.execute("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE ORDER BY COMPANY_ID LIMIT 1").fetchone()[0]
        db.execute("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('D1',?,'运输部',1)", (root,))
        db.execute("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T1','G001','货车',1)")
        db.execute("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('W1','运输','G001',1)")
        db.execute("INSERT INTO QX_REPAIR_TYPE_TABLE(REPAIR_TYPE_ID,REPAIR_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('R1','发动机','G001',1)")
        for vehicle, plate in (("A1", "京A12345"), ("A2", "京B67890")):
            db.execute("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,"
                       "CAR_DRIVER_EMPLOYEE,CAR_BUY_DATE,CAR_BUY_MONEY,ENGINE_NUMBER,CAR_STATUS,CAR_INSURE_CIRCS,NOTE) "
                       "VALUES(?,?,?,'解放J6P重型载货汽车','T1','D1','李四','2005-03-18',356000,'CA6DM2-42E3','正常',"
                       "'交强险及商业险至2007年3月，第三者责任险五十万元','驾驶室更换过前挡风玻璃；每五千公里保养一次，"
                       "保养记录见相关文档')", (vehicle, vehicle.replace("A", "0000"), plate))
        db.execute("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,ORDER_ID) "
                   "VALUES('A1','P0001','车头正面','front.jpg',1)")
        db.execute("INSERT INTO QX_CAR_FILE_TABLE(FILE_RECORD_ID,CAR_RECORD_ID,FILE_TITLE_NAME,FILE_SAVE_NAME,SAVE_DATE,NOTE) "
                   "VALUES('F0001','A1','车辆购置合同','购置合同.pdf','2005-03-18','原件存档于财务室')")
        for task in range(1, 61):
            key = "C%05d" % task
            money = 150.5 * (task % 5 + 1)
            paid = money if task % 3 else 0
            db.execute("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,STATUS,"
                       "WORK_START_DATE,WORK_END_DATE,WORK_CONTENT,WORK_PLACE,WORK_COMPANY,WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY) "
                       "VALUES(?,?,'A1','W1','D1','已完工',?,?,?,'朝阳区',?,?,?,?)",
                       (key, "GZ%04d" % task, "2006-%02d-%02d" % (task % 12 + 1, task % 28 + 1),
                        "2006-%02d-%02d" % (task % 12 + 1, task % 28 + 1),
                        "运送钢材" if task % 4 else "运送建筑材料至开发区三号工地并协助卸货",
                        "城建集团第三工程公司", money, paid, money - paid))
            if paid:
                db.execute("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,CAR_WORK_ID,"
                           "MONEY_TYPE,MONEY_DATE,MONEY_NAME,MONEY_ID,MONEY_INTO_NUMBER,EMPLOYEE_NAME,STATUS) "
                           "VALUES(?,'M1','D1','A1',?,'收入','2006-12-20','运费收入',?,?,'王五','已审核')",
                           (key, key, "PJ%04d" % task, paid))
        for repair in range(1, 11):
            key = "B%05d" % repair
            db.execute("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,STATUS,"
                       "CAR_REPAIR_DATE,CAR_REPAIR_PLACE,CAR_REPAIR_PART,CAR_REPAIR_HARDWARE,CAR_HARDWARE_MONEY,CAR_SERVER_MONEY,"
                       "CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY) VALUES(?,?,'A1','R1','D1','已审核',?,"
                       "'第一汽车修理厂','发动机','活塞环、机油滤清器',300,200.5,500.5,300,200.5)",
                       (key, "WX%04d" % repair, "2006-%02d-15" % repair))
            db.execute("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,CAR_WORK_ID,"
                       "MONEY_TYPE,MONEY_DATE,MONEY_NAME,MONEY_OUT_NUMBER,STATUS) "
                       "VALUES(?,'M2','D1','A1',?,'支出','2006-12-21','维修费用',300,'已审核')", (key, key))
        db.execute("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,MONEY_TYPE,"
                   "MONEY_DATE,MONEY_NAME,MONEY_OUT_NUMBER,STATUS) VALUES('X1','M3','D1','A1','支出','2006-06-01','燃油费',1234.5,'已审核')")
        db.execute("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE,AWAKE_NAME,AWAKE_RESULT,AWAKE_EMPLOYEE_NAME) "
                   "VALUES('TX0001','A1','有效提醒','2006-03-01','车辆年检','已按期年检，合格','李四')")


def dossier_dialog(screen):
    w.click_inside(screen)
    w.key("F2")
    return w.wait_for(lambda: find_window("车辆档案"), what="the dossier dialog")


def main():
    try:
        w.start_program()
        prepare()
        screen = open_screen("车辆管理", "车辆资料录入编辑", "车辆资料录入编辑窗口")
        time.sleep(1.5)
        for _ in range(3):
            extra = [x for x in w.windows() if x.getRoleName() not in ("frame", "filler")]
            if not extra:
                break
            w.key("Return")
            time.sleep(1)
        all_data = next((b for b in w.descendants(w.application(), "push button") if b.name == "全部数据" and w.showing(b)), None)
        if all_data is not None:
            w.click(all_data)
            time.sleep(1)
        shot("d01-vehicle-screen")
        # The preview of the current vehicle.
        dialog = dossier_dialog(screen)
        time.sleep(0.8)
        shot("d02-dossier-dialog")
        w.key("F3")
        preview = w.wait_for(lambda: find_window("打印预览窗口"), timeout=30, what="the preview")
        time.sleep(2)
        shot("d03-preview")
        w.key("F4")
        time.sleep(1)
        if find_window("打印预览窗口") is not None:
            w.log("F4 left the preview open; closing it by its button")
            w.click(next(b for b in w.descendants(preview) if b.name == "F4 关闭" and w.showing(b)))
            time.sleep(1)
        if find_window("打印预览窗口") is not None:
            w.fail("the preview did not close")
        w.log("windows after the preview: %r" % w.window_names())
        # The PDF, saved directly.
        dialog = dossier_dialog(screen)
        w.click(first_button(dialog, "保存PDF"))
        time.sleep(2)
        target = os.path.join(w.WORK, "dossier.pdf")
        w.type_text(target)
        time.sleep(0.5)
        shot("d04-save-choice")
        w.key("Return")
        w.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, timeout=60, what="the PDF")
        time.sleep(1)
        answer_alerts()
        info = subprocess.run(["pdfinfo", target], capture_output=True, text=True).stdout
        fonts = subprocess.run(["pdffonts", target], capture_output=True, text=True).stdout
        w.log(info)
        w.log(fonts)
        subprocess.run(["pdftoppm", "-r", "80", "-png", target, os.path.join(SHOTS, "d05-page")], check=True)
        w.log("pages: %r" % sorted(glob.glob(os.path.join(SHOTS, "d05-page*.png"))))
        # Every vehicle of the category into one file.
        dialog = dossier_dialog(screen)
        whole = next(b for b in w.descendants(dialog, "radio button") if b.name.startswith("“") and w.showing(b))
        w.click(whole)
        time.sleep(0.3)
        shot("d06-whole-category")
        w.click(first_button(dialog, "保存PDF"))
        time.sleep(2)
        category = os.path.join(w.WORK, "category.pdf")
        w.type_text(category)
        w.key("Return")
        w.wait_for(lambda: os.path.exists(category) and os.path.getsize(category) > 0, timeout=60, what="the category PDF")
        time.sleep(1)
        w.log(subprocess.run(["pdfinfo", category], capture_output=True, text=True).stdout)
    finally:
        w.stop_program()
    if w.failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
