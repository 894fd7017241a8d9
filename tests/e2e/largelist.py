#!/usr/bin/python3
"""A clerk at the work-task list over a large data file, driven through the real program on a
virtual display: the data folder is installed, its data file replaced by a copy of a large one
(RUVELO_LARGE_DATA_FILE, by default the generated 1 000 000-task file), the work-task screen is
opened over every task, Ctrl+End goes to the last task, one task's amount is changed and
saved, and Home, PgDn and the scroll bar are tried. Each step's seconds are logged; the saved
amount is read back from the data file after the program ends. Not run by CTest: it needs the
large file. Screenshots go to the folder given as the fourth argument."""
import os
import shutil
import sqlite3
import subprocess
import sys
import time
from decimal import Decimal

import walkthrough as w

SHOTS = sys.argv[4] if len(sys.argv) > 4 else os.getcwd()
SOURCE = os.environ.get("RUVELO_LARGE_DATA_FILE",
                        "/tmp/ruvelo-fleet-200-1000000-200000-500000/RuveloDataBase.sqlite")
DATA_FILE = os.path.join(w.DATA, "RuveloDataBase.sqlite")
SCREEN = "车辆工作任务管理窗口"
# What a clerk takes for "no visible wait".
NO_WAIT = 1.0
timings = []
# Rows seen at a position of the list: (position, start date, plate), checked against the
# data file's order afterwards.
seen_rows = []


def shot(name, crop=None):
    path = os.path.join(SHOTS, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=False)
    w.log("screenshot " + path)
    if crop is not None:
        x, y, width, height = crop
        close_up = os.path.join(SHOTS, name + "-footer.png")
        subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                        "-scale", "200%", close_up], check=False)
        w.log("screenshot " + close_up)


def timed(what, seconds):
    timings.append((what, seconds))
    w.log("time %-40s %.2f s" % (what, seconds))
    if seconds > NO_WAIT:
        w.fail("%s took %.2f s" % (what, seconds))


def until(condition, timeout, what, since=None):
    """Polls `condition` as fast as the accessibility bus answers; the seconds since `since`
    (by default since the call) until it held."""
    started = time.time() if since is None else since
    deadline = time.time() + timeout
    error = None
    while time.time() < deadline:
        w.check_alive()
        try:
            if condition():
                return time.time() - started
        except Exception as read_error:  # an object that went away while it was read
            error = read_error
        time.sleep(0.02)
    raise TimeoutError("timed out after %d s waiting for %s (last error: %r)" % (timeout, what, error))


def nodes(root, role=None, name=None):
    """The descendants of `root`, not looking inside tables."""
    return w.descendants(root, role, name, limit=None, leaves=("table", "tree table", "tree"))


def showing_node(root, role=None, name=None):
    return next((n for n in nodes(root, role, name) if w.showing(n)), None)


def window_named(predicate):
    return next((x for x in w.windows() if predicate(x.name)), None)


def press(accessible):
    """A click on `accessible` that returns at once, for timing what it starts."""
    x, y, width, height = extents(accessible)
    w.xdo("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    w.xdo("click", "1")


def extents(accessible):
    box = accessible.queryComponent().getExtents(w.pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


class Grid:
    """The list of the screen read through the accessibility table interface."""

    def __init__(self, screen):
        self.node = showing_node(screen, "table")
        if self.node is None:
            raise RuntimeError("no list on " + screen.name)
        self.table = self.node.queryTable()
        self.columns = {}

    def read_columns(self):
        """The columns by caption; they exist once the list's statement is open."""
        self.columns = {}
        for column in range(self.table.nColumns):
            header = self.table.getColumnHeader(column)
            if header is not None and header.name:
                self.columns.setdefault(header.name, column)
        return "工作编号" in self.columns

    def rows(self):
        return self.table.nRows

    def cell(self, row, caption):
        return self.table.getAccessibleAt(row, self.columns[caption])

    def text(self, row, caption):
        return self.cell(row, caption).name

    def on_view(self, row, caption="工作编号", across=False):
        """Whether the row (`across`: the cell also sideways) lies wholly inside the list's
        rectangle: the cells of rows and columns scrolled away keep places outside it."""
        x, y, width, height = extents(self.cell(row, caption))
        left, top, grid_width, grid_height = extents(self.node)
        sideways = not across or (width > 0 and left <= x and x + width <= left + grid_width)
        return sideways and height > 0 and top <= y and y + height <= top + grid_height

    def selected_rows(self):
        return list(self.table.getSelectedRows())


    def footer_area(self):
        x, y, width, height = extents(self.node)
        return x, y + height - 56, width, 56

    def row_at(self, x, y):
        """The row of the cell under a point of the screen."""
        cell = self.node.queryComponent().getAccessibleAtPoint(x, y, w.pyatspi.DESKTOP_COORDS)
        return self.table.getRowAtIndex(cell.getIndexInParent())

    def row_text(self, row):
        return {caption: self.text(row, caption) for caption in ("工作编号", "起始日期", "车辆牌号", "收费金额")}


def memory(when):
    """Logs the program's resident memory."""
    with open("/proc/%d/status" % w.process.pid) as status:
        rss = next(line.split()[1] for line in status if line.startswith("VmRSS:"))
    w.log("memory %-40s %d MB" % (when, int(rss) // 1024))


def enabled(accessible):
    return accessible.getState().contains(w.pyatspi.STATE_SENSITIVE)


def database(uri=DATA_FILE):
    return sqlite3.connect("file:%s?mode=ro" % uri, uri=True, timeout=10)


def install_large_file():
    w.install_data()
    if not os.path.exists(SOURCE):
        raise RuntimeError("no large data file at " + SOURCE)
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(DATA_FILE + suffix):
            os.remove(DATA_FILE + suffix)
    started = time.time()
    shutil.copyfile(SOURCE, DATA_FILE)
    with database() as db:
        tasks = db.execute("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE").fetchone()[0]
        version = db.execute("PRAGMA user_version").fetchone()[0]
    w.log("copied %s (%d tasks, data layout %d) in %.1f s" % (SOURCE, tasks, version, time.time() - started))
    return tasks


def expected_totals():
    with database() as db:
        return db.execute("SELECT COUNT(*), TOTAL(A.WORK_MONEY), TOTAL(A.WORK_PAY_MONEY), TOTAL(A.WORK_OWE_MONEY) "
                          "FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID").fetchone()


def last_tasks():
    """The tasks that may come last in the screen's default order (ties on date and plate)."""
    with database() as db:
        date, plate = db.execute("SELECT A.WORK_START_DATE,B.CAR_ID FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B "
                                 "WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID "
                                 "ORDER BY A.WORK_START_DATE DESC,B.CAR_ID DESC LIMIT 1").fetchone()
        ids = db.execute("SELECT A.WORK_ID FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B "
                         "WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID AND A.WORK_START_DATE = ? AND B.CAR_ID = ?",
                         (date, plate)).fetchall()
    return date, plate, {row[0] for row in ids}


def positions(date, plate):
    """The rows the screen's default order gives the tasks of one start date and plate:
    from the first to one past the last."""
    before = ("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID "
              "AND (A.WORK_START_DATE < ? OR (A.WORK_START_DATE = ? AND B.CAR_ID %s ?))")
    with database() as db:
        return tuple(db.execute(before % relation, (date, date, plate)).fetchone()[0] for relation in ("<", "<="))


def open_screen():
    title = [c for c in w.menu_bar() if c.name == "车辆管理"][0]
    w.click(title)
    entry = w.wait_for(lambda: next((c for c in w.descendants(title, "menu item")
                                     if c.name == "车辆工作任务管理" and w.showing(c)), None),
                       what="menu item 车辆工作任务管理")
    started = time.time()
    press(entry)
    timed("menu command to the sort question",
          until(lambda: window_named(lambda name: name == "排序选择窗口"), 60, "the sort question", started))
    sort = window_named(lambda name: name == "排序选择窗口")
    shot("01-sort-question")
    w.log("sort choices: %r" % [n.name for n in nodes(sort) if n.name and w.showing(n)])
    # The first choice, by start date, is the one offered: Enter takes it.
    w.key("Return")
    find = w.wait_for(lambda: window_named(lambda name: name.endswith("查找窗口")), what="the find dialog")
    shot("02-find-dialog")
    all_data = w.wait_for(lambda: showing_node(find, "push button", "全部数据"), what="全部数据")
    screen = window_named(lambda name: name == SCREEN)
    grid = Grid(screen)
    started = time.time()
    press(all_data)
    timed("全部数据 to the first rows shown",
          until(lambda: grid.rows() > 0 and grid.read_columns() and grid.text(0, "工作编号") != "", 60,
                "the first rows", started))
    # The footer as the first rows come, before its totals may have arrived.
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "03-first-rows-at-once.png")], check=False)
    w.log("screenshot " + os.path.join(SHOTS, "03-first-rows-at-once.png"))
    first_rows = [grid.row_text(row) for row in range(3)]
    seen_rows.extend((row, shown["起始日期"], shown["车辆牌号"]) for row, shown in enumerate(first_rows))
    w.log("first rows: %r" % first_rows)
    shot("03-first-rows", grid.footer_area())
    return screen, grid, started


def show_money_columns(grid):
    """Moves the current cell right until the money column is on view, so the footer's sums
    show in the screenshots."""
    row = grid.selected_rows()[0] if grid.selected_rows() else 0
    x, y, width, height = extents(grid.cell(row, "工作编号"))
    w.xdo("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    w.xdo("click", "1")
    time.sleep(0.3)
    for _ in range(30):
        if grid.on_view(row, "未收金额", across=True):
            return
        w.xdo("key", "Right")
        time.sleep(0.1)
    w.fail("the money columns did not come on view with the Right key (%r)"
           % [extents(grid.cell(row, "未收金额")), extents(grid.node)])


def main():
    tasks = install_large_file()
    totals = expected_totals()
    last_date, last_plate, last_ids = last_tasks()
    w.log("the file's totals: count %d, 收费金额 %.2f, 已收金额 %.2f, 未收金额 %.2f" % totals)
    w.log("the last task in date, plate order: %s %s, one of %d tasks" % (last_date, last_plate, len(last_ids)))
    try:
        w.launch()
        screen, grid, opened = open_screen()
        until(lambda: grid.rows() == tasks, 120, "every row counted")
        w.log("time %-40s %.2f s (%d rows)" % ("全部数据 to the rows counted", time.time() - opened, grid.rows()))
        memory("with the first rows")
        show_money_columns(grid)
        time.sleep(0.5)
        shot("04-money-columns", grid.footer_area())

        # The last task.
        started = time.time()
        w.xdo("key", "ctrl+End")
        last = tasks - 1
        try:
            timed("Ctrl+End to the last task shown",
                  until(lambda: grid.on_view(last) and grid.text(last, "工作编号") != "", 20, "the last task", started))
        except TimeoutError:
            w.log("the list %r, its last row %r, %r, selected %r" % (extents(grid.node), extents(grid.cell(last, "工作编号")),
                  grid.text(last, "工作编号"), grid.selected_rows()))
            raise
        shown = grid.row_text(last)
        w.log("the last row shows %r; selected rows %r" % (shown, grid.selected_rows()))
        if shown["工作编号"] not in last_ids or shown["车辆牌号"] != last_plate:
            w.fail("the last row %r is not one of the last tasks %r" % (shown, sorted(last_ids)[:5]))
        time.sleep(1.0)
        memory("at the last task")
        shot("05-last-task", grid.footer_area())

        # One task's amount changed and saved.
        save = showing_node(screen, "push button", "保存F8")
        if enabled(save):
            w.fail("保存F8 is enabled before editing")
        w.key("F6")
        w.wait_for(lambda: enabled(save), what="the edit to start")
        money = w.wait_for(lambda: next(b for b in nodes(screen, "text") if b.name == "收费金额" and w.showing(b)),
                           what="the box 收费金额")
        work_id = w.wait_for(lambda: next(b for b in nodes(screen, "text") if b.name == "工作编号" and w.showing(b)),
                             what="the box 工作编号").queryText().getText(0, -1)
        old = Decimal(money.queryText().getText(0, -1) or "0")
        new = old + Decimal("123.45")
        w.type_into(money, str(new))
        w.key("Tab")
        shot("06-amount-typed")
        started = time.time()
        w.xdo("key", "F8")
        # Saved: the save key is off again and the row shows the new amount.
        timed("F8 to the saved row shown",
              until(lambda: not enabled(save) and Decimal(grid.text(last, "收费金额") or "0") == new,
                    30, "the save", started))
        alerts = [x for x in w.windows() if x.getRoleName() == "alert"]
        for alert in alerts:
            w.fail("saving said: " + w.close_window(alert))
        w.log("saved task %s: 收费金额 %s -> %s; the row shows %r" % (work_id, old, new, grid.row_text(last)))
        time.sleep(1.0)
        shot("07-saved", grid.footer_area())

        # Home, PgDn and the scroll bar, from the list (the keyboard is in the boxes after
        # the save).
        x, y, width, height = extents(grid.cell(last, "收费金额"))
        w.xdo("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
        w.xdo("click", "1")
        time.sleep(0.3)
        back_to_top(grid)
        shot("08-home")
        for page in range(3):
            started = time.time()
            before = grid.selected_rows()
            w.xdo("key", "Next")
            timed("PgDn %d" % (page + 1), until(lambda: grid.selected_rows() != before, 30, "PgDn", started))
        w.log("after three PgDn the current row is %r" % grid.selected_rows())
        shot("09-pgdn")
        drag_thumb(grid, tasks, 0.5, 10, "10-dragged-in-steps")
        memory("after a drag to the middle")
        back_to_top(grid)
        drag_thumb(grid, tasks, 0.4, 1, "11-dragged-at-once")
        memory("after a drag to 40%")
        w.key("F12")
        w.wait_for(lambda: window_named(lambda name: name == SCREEN) is None, what="the screen to close")
        w.leave()
    except Exception:
        shot("failure")
        raise
    finally:
        w.stop_program()

    with database() as db:
        saved = db.execute("SELECT WORK_MONEY, WORK_OWE_MONEY, WORK_PAY_MONEY FROM QX_CAR_WORK_TABLE "
                           "WHERE WORK_ID = ?", (work_id,)).fetchone()
    after = expected_totals()
    w.log("in the data file: task %s 收费金额 %r 未收金额 %r 已收金额 %r" % ((work_id,) + tuple(saved)))
    w.log("the file's totals now: count %d, 收费金额 %.2f, 已收金额 %.2f, 未收金额 %.2f" % after)
    if Decimal(str(saved[0])) != new:
        w.fail("the data file holds %r for the saved amount %s" % (saved[0], new))
    if Decimal(str(saved[1])) != new - Decimal(str(saved[2])):
        w.fail("the outstanding amount %r is not %s less the received %r" % (saved[1], new, saved[2]))
    moved = Decimal("%.2f" % after[1]) - Decimal("%.2f" % totals[1])
    if moved != new - old:
        w.fail("the file's 收费金额 total moved by %s, not %s" % (moved, new - old))
    for row, date, plate in seen_rows:
        places = positions(date, plate)
        if not places[0] <= row < places[1]:
            w.fail("row %d shows a task of %s %s, which the order puts at rows %d to %d"
                   % (row, date, plate, places[0], places[1] - 1))
    w.log("footer to check in the screenshots: 收费金额 %.2f before, %.2f after; 未收金额 %.2f, %.2f"
          % (totals[1], after[1], totals[3], after[3]))
    for what, seconds in timings:
        w.log("timing %-40s %.2f s" % (what, seconds))
    if w.failures:
        w.log("%d failure(s)" % len(w.failures))
        sys.exit(1)
    w.log("large list walkthrough passed")


def drag_thumb(grid, tasks, fraction, steps, name):
    """Drags the list's scroll bar thumb from the top to `fraction` of its track in `steps`
    moves; logs when the program answers again and when the rows there are shown."""
    x, y, width, height = extents(grid.node)
    # The vertical scroll bar runs down the right edge, between the headings and the
    # footer with the horizontal scroll bar; the thumb of a million rows is at its top.
    bar_x = x + width - 8
    top = y + 28
    bottom = y + height - 30
    w.xdo("mousemove", "--sync", str(bar_x), str(top))
    w.xdo("mousedown", "1")
    started = time.time()
    for step in range(1, steps + 1):
        w.xdo("mousemove", "--sync", str(bar_x), str(top + int((bottom - top) * fraction * step / steps)))
        time.sleep(0.05)
    w.xdo("mouseup", "1")
    released = time.time()
    # What the clerk sees just after letting go, taken without holding up the timing.
    picture = subprocess.Popen(["import", "-window", "root", os.path.join(SHOTS, name + "-released.png")])
    centre = (x + width // 3, y + height // 2)
    w.log("the drag in %d moves took %.2f s; the program answered %.2f s after the release" % (
        steps, released - started, until(lambda: grid.rows() > 0, 30, "an answer", released)))
    timed("scroll bar drag in %d moves, released to rows shown" % steps,
          until(lambda: grid.text(grid.row_at(*centre), "工作编号") != "", 30, "rows at the middle", released))
    picture.wait()
    w.log("screenshot " + os.path.join(SHOTS, name + "-released.png"))
    row = grid.row_at(*centre)
    shown = grid.row_text(row)
    seen_rows.append((row, shown["起始日期"], shown["车辆牌号"]))
    w.log("after the drag the list shows row %d of %d: %r" % (row, tasks, shown))
    if abs(row - tasks * fraction) > tasks // 10:
        w.fail("the scroll bar dragged to %.0f%% of its track shows row %d" % (fraction * 100, row))
    shot(name, grid.footer_area())


def back_to_top(grid):
    started = time.time()
    w.xdo("key", "ctrl+Home")
    timed("Ctrl+Home to the first task shown", until(lambda: grid.on_view(0), 30, "the first task", started))


def remove_copy():
    """The copy is as large as the source: it goes with the run (the work folder stays)."""
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(DATA_FILE + suffix):
            os.remove(DATA_FILE + suffix)


if __name__ == "__main__":
    try:
        main()
    except Exception as error:
        w.log("FAIL: %s (windows: %s)" % (error, w.window_names() if w.process else []))
        sys.exit(1)
    finally:
        remove_copy()
