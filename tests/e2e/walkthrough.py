#!/usr/bin/python3
"""A clerk's first session with the real program, driven through the desktop's
accessibility interface and the X server's input: enrol the first user, sign on,
choose every command of every menu once (each must open a window or say something),
add one department on the department screen, leave by the menu, and read the data
file afterwards. Fails on a crash, a hang or a command that does nothing."""
import os
import sqlite3
import subprocess
import sys
import time

import pyatspi

PROGRAM, INSTALL, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
DATA = os.path.join(WORK, "data")
STEP_TIMEOUT = 10
failures = []


def log(text):
    print(text, flush=True)


def fail(text):
    log("FAIL: " + text)
    failures.append(text)


def xdo(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def wait_for(condition, timeout=STEP_TIMEOUT, what="a window"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        check_alive()
        try:
            result = condition()
        except Exception:  # an object that went away while it was read
            result = None
        if result:
            return result
        time.sleep(0.2)
    raise TimeoutError("timed out waiting for " + what)


process = None


def check_alive():
    if process is not None and process.poll() is not None:
        raise RuntimeError("the program ended (status %s)" % process.returncode)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        child = desktop.getChildAtIndex(index)
        if child is not None and child.name == "ruvelo":
            return child
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def windows():
    app = application()
    if app is None:
        return []
    return [w for w in app if w is not None and showing(w)]


def descendants(root, role=None, name=None, limit=2000, leaves=()):
    """The nodes below root of the role and name asked for; nodes whose role is in leaves
    are listed but not walked into (a table of a million rows has more cells than the
    accessibility bus can list); limit caps the nodes walked (None: no cap)."""
    found, stack = [], [root]
    while stack and (limit is None or limit > 0):
        if limit is not None:
            limit -= 1
        node = stack.pop()
        try:
            children = list(node)
        except Exception:
            continue
        for child in children:
            if child is None:
                continue
            child_role = child.getRoleName()
            if (role is None or child_role == role) and (name is None or child.name == name):
                found.append(child)
            if child_role not in leaves:
                stack.append(child)
    return found


def first(root, role=None, name=None):
    matches = [m for m in descendants(root, role, name) if showing(m)]
    return matches[0] if matches else None


def click(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", "--sync", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))
    xdo("click", "1")
    time.sleep(0.3)


def type_into(box, text):
    click(box)
    xdo("key", "ctrl+a")
    type_text(text)


def type_text(text):
    # One character at a time: xdotool maps each non-ASCII character to a spare key,
    # and a burst of them can lose one.
    for character in text:
        xdo("type", "--delay", "60", character)


def key(*keys):
    xdo("key", "--delay", "80", *keys)
    time.sleep(0.3)


def window_names():
    return [(w.getRoleName(), w.name) for w in windows()]


def main_frame():
    for w in windows():
        if w.getRoleName() == "frame" and any(c is not None and c.getRoleName() == "menu bar" for c in w):
            return w
    return None


def menu_bar():
    return next(c for c in main_frame() if c is not None and c.getRoleName() == "menu bar")


def click_inside(window):
    # A label or the window's own area gives it the keyboard without pressing anything.
    label = first(window, "label")
    extents = (label or window).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", "--sync", str(extents.x + 2), str(extents.y + 2))
    xdo("click", "1")
    time.sleep(0.2)


def button(window, *names):
    for name in names:
        found = first(window, "push button", name)
        if found is not None:
            return found
    return None


def close_window(window, attempt=0):
    """Closes one window the way a clerk would: a message box by its safe answer, a
    screen by its close key F12, a dialog by its close button; Escape when that fails."""
    role, name = window.getRoleName(), window.name
    if role == "alert":
        answer = button(window, "否", "取消", "确定", "关闭", "No", "Cancel", "OK")
        if answer is not None:
            text = " ".join(l.name for l in descendants(window, "label") if l.name)
            click(answer)
            return "message: " + text.replace("\n", " ")
    kind = ("screen: " if role == "filler" else "dialog: ") + name
    if role == "filler" and attempt == 0:
        click_inside(window)
        key("F12")
        return kind
    close = None
    if attempt < 2:
        close = next((b for b in descendants(window, "push button")
                      if showing(b) and b.name.startswith(("关闭", "取消", "退出", "Cancel", "Close"))), None)
    if close is not None:
        click(close)
    else:
        click_inside(window)
        key("Escape")
    return kind


def settle(baseline, opened):
    """Closes what a command opened until only the baseline windows are left."""
    attempts = {}
    for _ in range(12):
        extra = [w for w in windows() if (w.getRoleName(), w.name) not in baseline]
        if not extra:
            return
        window = extra[-1]
        identity = (window.getRoleName(), window.name)
        outcome = close_window(window, attempts.get(identity, 0))
        attempts[identity] = attempts.get(identity, 0) + 1
        if attempts[identity] == 1:
            opened.append(outcome)
        time.sleep(0.6)
    raise RuntimeError("windows would not close: %s" % window_names())


def help_requests():
    path = os.path.join(WORK, "opened.txt")
    return open(path, encoding="utf-8").read().splitlines() if os.path.exists(path) else []


def choose(menu_name, item_name):
    title = [c for c in menu_bar() if c.name == menu_name][0]
    click(title)
    item = wait_for(lambda: next((c for c in descendants(title, "menu item")
                                  if c.name == item_name and showing(c)), None), what="menu item " + item_name)
    click(item)


def run_command(menu_name, item_name):
    baseline = {("frame", main_frame().name)}
    requests_before = len(help_requests())
    choose(menu_name, item_name)
    try:
        wait_for(lambda: [w for w in windows() if (w.getRoleName(), w.name) not in baseline]
                 or len(help_requests()) > requests_before, what="a response to " + item_name)
    except TimeoutError:
        fail("%s / %s: opens nothing and says nothing" % (menu_name, item_name))
        return
    opened = []
    if len(help_requests()) > requests_before:
        opened.append("opened with the desktop: " + help_requests()[-1])
    settle(baseline, opened)
    log("%s / %s -> %s" % (menu_name, item_name, "; ".join(opened)))


def enrol():
    dialog = wait_for(lambda: next((w for w in windows() if w.name == "注册窗口"), None),
                      timeout=60, what="the enrolment window")
    for caption, text in [("单位名称", "E2E运输公司"), ("电话", "010-12345678"), ("单位地址", "北京"),
                          ("用户编号", "E2E"), ("用户姓名", "阿依古丽·买买提"), ("口令", "pw1"), ("口令确认", "pw1")]:
        box = next(b for b in descendants(dialog) if b.name == caption and b.getRoleName() in ("text", "password text"))
        type_into(box, text)
    click(button(dialog, "确认F3"))
    # The greeting with the new user's name and number, then the numbering settings.
    greeting = wait_for(lambda: next((w for w in windows() if w.getRoleName() == "alert"), None), what="the greeting")
    text = " ".join(l.name for l in descendants(greeting, "label"))
    if "阿依古丽·买买提" not in text:
        fail("greeting does not name the user: " + text)
    click(button(greeting, "确定"))


def start_up_questions():
    """Answers the start-up offers (backup, reminders) with no, until the main window is alone."""
    deadline = time.time() + 30
    while time.time() < deadline:
        main = main_frame()
        others = [w for w in windows() if w.getRoleName() != "frame"]
        if main is not None and not others:
            time.sleep(1.0)
            if not [w for w in windows() if w.getRoleName() != "frame"]:
                return
            continue
        for window in others:
            if window.name == "编号方式设置窗口":
                click(button(window, "确定"))
            else:
                log("start-up: " + close_window(window))
        time.sleep(0.5)
    raise RuntimeError("the main window did not come up alone: %s" % window_names())


def add_department():
    choose("基本数据录入编辑", "单位部门资料录入编辑")
    screen = wait_for(lambda: next((w for w in windows() if w.name == "单位部门资料录入编辑窗口"), None),
                      what="the department screen")
    click_inside(screen)
    key("F5")
    type_text("运输一队")
    key("F8")
    time.sleep(1)
    extra = [w for w in windows() if w.getRoleName() == "alert"]
    if extra:
        fail("saving a department said: " + close_window(extra[0]))
    key("F12")
    wait_for(lambda: not [w for w in windows() if w.name == "单位部门资料录入编辑窗口"], what="the screen to close")


def leave():
    choose("系统管理", "退出[T]")
    deadline = time.time() + 20
    while process.poll() is None and time.time() < deadline:
        for window in [w for w in windows() if w.getRoleName() == "alert"]:
            answer = button(window, "是", "确定", "Yes", "OK")
            if answer is not None:
                click(answer)
        time.sleep(0.5)
    if process.poll() is None:
        raise RuntimeError("the program did not end after 退出[T]")
    if process.returncode != 0:
        fail("the program ended with status %d" % process.returncode)


def install_data():
    """Installs a fresh data folder with the install tool."""
    subprocess.run([INSTALL, DATA], check=True, stdout=subprocess.DEVNULL)


def launch():
    """Starts the program over the installed data folder (files it opens with the desktop's
    default application are recorded in opened.txt, not opened), enrols and answers the
    start-up questions."""
    global process
    bin_dir = os.path.join(WORK, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    with open(os.path.join(bin_dir, "xdg-open"), "w") as fake:
        fake.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % os.path.join(WORK, "opened.txt"))
    os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
    environment = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])
    process = subprocess.Popen([PROGRAM], env=environment)
    wait_for(application, timeout=60, what="the program on the accessibility bus")
    enrol()
    start_up_questions()


def start_program():
    install_data()
    launch()


def stop_program():
    if process is not None and process.poll() is None:
        process.kill()


def main():
    try:
        start_program()
        menus = []
        for title in [t for t in menu_bar() if t.name]:
            click(title)
            items = wait_for(lambda: [i.name for i in descendants(title, "menu item") if showing(i)],
                             what="the items of " + title.name)
            key("Escape")
            menus.append((title.name, items))
        for menu_name, items in menus:
            for item_name in items:
                if item_name != "退出[T]":
                    run_command(menu_name, item_name)
        add_department()
        leave()
    finally:
        stop_program()

    connection = sqlite3.connect(os.path.join(DATA, "RuveloDataBase.sqlite"))
    rows = connection.execute("SELECT COMPANY_NAME, CREATE_NAME FROM SYS_COMPANY_TABLE "
                              "WHERE COMPANY_NAME = '运输一队'").fetchall()
    if rows != [("运输一队", "阿依古丽·买买提")]:
        fail("the saved department is not in the data file: %r" % rows)
    user = connection.execute("SELECT USE_NAME FROM SYS_USER_TABLE WHERE USE_ID = 'E2E'").fetchall()
    if user != [("阿依古丽·买买提",)]:
        fail("the enrolled user is not in the data file: %r" % user)
    if failures:
        log("%d failure(s)" % len(failures))
        sys.exit(1)
    log("walkthrough passed")


if __name__ == "__main__":
    try:
        main()
    except Exception as error:
        try:  # a picture of the screen at the failure, where ImageMagick is installed
            subprocess.run(["import", "-window", "root", os.path.abspath("walkthrough-failure.png")], check=False)
        except OSError:
            pass
        log("FAIL: %s (windows: %s)" % (error, window_names() if process else []))
        sys.exit(1)
